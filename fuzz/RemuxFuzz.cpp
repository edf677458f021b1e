// Arbitrary transport streams repackaged into an MP4 in a temporary folder: the writer refuses or
// finishes, never crashes; a refusal leaves no file, a finished MP4 is there and starts with an
// MP4 box, and its length is a number of seconds, never negative.
#include "media/TSRemux.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace orvelle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString source = QDir::tempPath() + QStringLiteral("/orvelle-fuzz-remux.ts");
    static const QString destination = QDir::tempPath() + QStringLiteral("/orvelle-fuzz-remux.mp4");
    QFile in(source);
    if (!in.open(QIODevice::WriteOnly))
        return 0;
    in.write(reinterpret_cast<const char*>(data), qint64(size));
    in.close();
    QFile::remove(destination);
    const auto outcome = TSRemux::toMP4(
        source, destination, [](double) {}, [] { return false; });
    if (const auto* seconds = std::get_if<double>(&outcome)) {
        QFile out(destination);
        if (std::isnan(*seconds) || *seconds < 0 || !out.open(QIODevice::ReadOnly) || out.read(8).mid(4, 4) != "ftyp")
            std::abort();
    } else if (QFile::exists(destination)) {
        std::abort();
    }
    return 0;
}
