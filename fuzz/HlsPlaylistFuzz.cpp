// Arbitrary playlists through the CDN playlist reader.
#include "planning/HlsManifest.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace orvelle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto listing = HlsManifest::listing(text);
    if (listing && listing->parts < 0)
        std::abort();
    // Line endings never change what a playlist lists.
    QString unix = text;
    unix.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString crlf = unix;
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (HlsManifest::listing(unix) != HlsManifest::listing(crlf))
        std::abort();
    return 0;
}
