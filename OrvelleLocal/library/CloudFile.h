#pragma once

#include "platform/InterruptibleSleep.h"
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>

namespace orvelle {

// Whether a lesson's content is on this computer, and waiting for a cloud drive to bring it.
// Files on this platform are local, so the default properties report every file as present; the
// waiting logic is kept for libraries mounted from a cloud drive.
struct CloudFile
{
    enum class Status
    {
        NotDownloaded,
        Downloaded,
        Current
    };
    struct Properties
    {
        std::optional<bool> isUbiquitous;
        std::optional<Status> status;
    };
    // Reads a file's cloud properties; absent when they cannot be read.
    using Reader = std::function<std::optional<Properties>(const QString& path)>;
    // Sleeps for the interval or until the stop token fires.

    static constexpr std::chrono::milliseconds pollInterval{400};

    [[nodiscard]] static bool needsDownload(std::optional<bool> isUbiquitous, std::optional<Status> status);
    [[nodiscard]] static bool needsDownload(const QString& path, const Reader& read = localFiles());
    // Asks the drive for the content; true when accepted or already present.
    static bool request(const QString& path, const Reader& read = localFiles());
    // Blocks until the content is present (true) or the stop token fires while it is still
    // missing (false). Call off the main thread.
    static bool waitUntilLocal(const QString& path, std::stop_token stop, std::chrono::milliseconds interval = pollInterval,
                               const Reader& read = localFiles(), const Sleeper& sleep = realSleep());

    [[nodiscard]] static Reader localFiles();
    [[nodiscard]] static Sleeper realSleep();
};

} // namespace orvelle
