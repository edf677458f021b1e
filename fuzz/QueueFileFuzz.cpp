// Arbitrary download queue files: a file the reader accepts writes back as itself, and one it
// refuses is left as it was.
#include "downloads/DownloadTask.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>

using namespace orvelle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto tasks = DownloadTask::decode(bytes)) {
        const auto again = DownloadTask::decode(DownloadTask::encode(*tasks));
        if (!again || *again != *tasks)
            std::abort();
        return 0;
    }
    static const QString path = QDir::tempPath() + QStringLiteral("/orvelle-fuzz-queue.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(bytes);
    file.close();
    if (!DownloadTask::readQueue(path).isEmpty())
        std::abort();
    QFile back(path);
    if (!back.open(QIODevice::ReadOnly) || back.readAll() != bytes)
        std::abort();
    return 0;
}
