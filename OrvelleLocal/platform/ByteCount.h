#pragma once

#include <QString>

namespace orvelle {

// File-style (decimal) byte counts: "950 bytes", "1.2 MB", "3.45 GB".
struct ByteCount
{
    [[nodiscard]] static QString format(qint64 bytes);
    // Only megabytes or gigabytes: "0.05 MB", "412 MB", "1.4 GB".
    [[nodiscard]] static QString megabytesOrGigabytes(qint64 bytes);
    // Only kilobytes or megabytes, a size above a gigabyte too: "950 KB", "2,500 MB".
    [[nodiscard]] static QString kilobytesOrMegabytes(qint64 bytes);
};

} // namespace orvelle
