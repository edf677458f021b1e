/*
 * Decides from a file's cloud properties whether its content still has to arrive, and polls until
 * it has. The reader and the sleeper are passed in, so the waiting loop works with whatever source
 * and timing the caller supplies.
 */
#include "CloudFile.h"

#include "platform/InterruptibleSleep.h"

#include <QFileInfo>

namespace orvelle {

bool CloudFile::needsDownload(std::optional<bool> isUbiquitous, std::optional<Status> status)
{
    if (!isUbiquitous.value_or(false))
        return false;
    // An unknown status counts as missing, and so does Downloaded: for a cloud file only Current
    // is enough.
    return !status || *status != Status::Current;
}

bool CloudFile::needsDownload(const QString& path, const Reader& read)
{
    const auto properties = read(path);
    return properties && needsDownload(properties->isUbiquitous, properties->status);
}

bool CloudFile::request(const QString& path, const Reader& read)
{
    // No drive to ask here: the request counts as accepted exactly when nothing is missing.
    return !needsDownload(path, read);
}

bool CloudFile::waitUntilLocal(const QString& path, std::stop_token stop, std::chrono::milliseconds interval, const Reader& read,
                               const Sleeper& sleep)
{
    if (!needsDownload(path, read))
        return true;
    request(path, read);
    while (!stop.stop_requested()) {
        const auto properties = read(path);
        // Unreadable properties end the wait as success, in line with needsDownload, which asks
        // for nothing then.
        if (!properties || !properties->isUbiquitous.value_or(false))
            return true;
        if (properties->status == Status::Current)
            return true;
        sleep(interval, stop);
    }
    // The content may have arrived during the last sleep, so a stop still gets a fresh answer.
    return !needsDownload(path, read);
}

CloudFile::Reader CloudFile::localFiles()
{
    return [](const QString& path) -> std::optional<Properties> {
        if (!QFileInfo::exists(path))
            return std::nullopt;
        return Properties{false, std::nullopt};
    };
}

Sleeper CloudFile::realSleep()
{
    return interruptibleSleep;
}

} // namespace orvelle
