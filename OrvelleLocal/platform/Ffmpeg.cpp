#include "Ffmpeg.h"

#include <QCoreApplication>

extern "C" {
#include <libavcodec/version_major.h>
#include <libavformat/version_major.h>
#include <libavutil/version.h>
#include <libswscale/version_major.h>
}

#include "LateBinding.h"

namespace orvelle {

namespace {

// Two steps are needed: `#` does not expand its argument, so the outer macro first turns the
// version macro into its number. A major of 61 gives "libavformat.so.61".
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
#define ORVELLE_FFMPEG_SYMBOL(name) LateBinding::Symbol{#name, reinterpret_cast<void**>(&loaded.functions.name)},
    const auto failed =
        LateBinding::bind({ORVELLE_SONAME(libavformat, LIBAVFORMAT_VERSION_MAJOR), ORVELLE_SONAME(libavcodec, LIBAVCODEC_VERSION_MAJOR),
                           ORVELLE_SONAME(libswscale, LIBSWSCALE_VERSION_MAJOR), ORVELLE_SONAME(libavutil, LIBAVUTIL_VERSION_MAJOR)},
                          {ORVELLE_FFMPEG_FUNCTIONS(ORVELLE_FFMPEG_SYMBOL)});
#undef ORVELLE_FFMPEG_SYMBOL
    loaded.ok = !failed;
    loaded.error = failed ? QCoreApplication::translate("orvelle::Ffmpeg", "FFmpeg is not usable: %1.").arg(*failed) : QString();
    return loaded;
}

const Loaded& loadedOnce()
{
    // A failure is kept too: later calls report the same error without trying again.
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
