#include "Ffmpeg.h"

extern "C" {
#include <libavcodec/version_major.h>
#include <libavformat/version_major.h>
#include <libavutil/version.h>
#include <libswscale/version_major.h>
}

#include <dlfcn.h>

#include <mutex>

namespace orvelle {

namespace {

#define ORVELLE_SONAME_TEXT(name, major) #name ".so." #major
#define ORVELLE_SONAME(name, major) ORVELLE_SONAME_TEXT(name, major)

struct Loaded
{
    Ffmpeg functions;
    QString error;
    bool ok = false;
};

Loaded loadAll()
{
    Loaded loaded;
    // Dependencies first, so each library finds what it needs already there.
    static const char* const names[] = {
        ORVELLE_SONAME(libavutil, LIBAVUTIL_VERSION_MAJOR),
        ORVELLE_SONAME(libswscale, LIBSWSCALE_VERSION_MAJOR),
        ORVELLE_SONAME(libavcodec, LIBAVCODEC_VERSION_MAJOR),
        ORVELLE_SONAME(libavformat, LIBAVFORMAT_VERSION_MAJOR),
    };
    void* handles[std::size(names)] = {};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        // Never closed: the functions stay in use for the process's life.
        handles[i] = ::dlopen(names[i], RTLD_NOW | RTLD_GLOBAL);
        if (!handles[i]) {
            loaded.error = QStringLiteral("FFmpeg's library %1 could not be loaded: %2")
                               .arg(QString::fromLatin1(names[i]), QString::fromLocal8Bit(::dlerror()));
            return loaded;
        }
    }
    auto find = [&](const char* name) -> void* {
        for (void* handle : handles)
            if (void* symbol = ::dlsym(handle, name))
                return symbol;
        return nullptr;
    };
#define ORVELLE_FFMPEG_RESOLVE(name)                                                                                                      \
    loaded.functions.name = reinterpret_cast<decltype(&::name)>(find(#name));                                                          \
    if (!loaded.functions.name) {                                                                                                         \
        loaded.error = QStringLiteral("FFmpeg's function %1 is missing from the installed libraries.").arg(QLatin1StringView(#name));   \
        return loaded;                                                                                                                    \
    }
    ORVELLE_FFMPEG_FUNCTIONS(ORVELLE_FFMPEG_RESOLVE)
#undef ORVELLE_FFMPEG_RESOLVE
    loaded.ok = true;
    return loaded;
}

const Loaded& loadedOnce()
{
    static const Loaded loaded = loadAll();
    return loaded;
}

} // namespace

const Ffmpeg* Ffmpeg::load(QString* error)
{
    const Loaded& loaded = loadedOnce();
    if (!loaded.ok && error)
        *error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}

const Ffmpeg& Ffmpeg::api()
{
    return loadedOnce().functions;
}

} // namespace orvelle
