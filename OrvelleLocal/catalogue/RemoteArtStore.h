#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QUrl>

#include <chrono>
#include <mutex>
#include <optional>

namespace orvelle {

class HttpClient;

// Catalogue images by address: fetched once, kept on disk (96 MiB, oldest evicted first) and in
// memory (240 images). Callable from any thread; the calls block.
class RemoteArtStore
{
public:
    RemoteArtStore(HttpClient& http, QString directory);
    static RemoteArtStore& shared();

    // The image at `url`, or none: a transport failure, a status outside 200–299, or a body that
    // is not an image (none of which is cached).
    [[nodiscard]] std::optional<QImage> image(const QUrl& url);

    static constexpr qsizetype memoryLimit = 240;
    static constexpr qint64 diskLimit = 96ll * 1024 * 1024;
    static constexpr std::chrono::milliseconds timeout{40'000};
    // Bodies above this are not images the screens can use.
    static constexpr qint64 largestImage = 16ll * 1024 * 1024;
    [[nodiscard]] QString fileFor(const QUrl& url) const;
    // Oldest files first until the folder holds at most `limit` bytes.
    void trim(qint64 limit = diskLimit);

private:
    HttpClient& http;
    QString folder;
    std::mutex lock;
    QHash<QUrl, QImage> memory;
};

} // namespace orvelle
