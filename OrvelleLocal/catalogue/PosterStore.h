#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <chrono>
#include <future>
#include <mutex>
#include <optional>

namespace orvelle {

// Posters of lesson files: one frame of the lesson's own video, made once per file, modification
// time and width, kept as JPEG on disk and decoded in memory. Callable from any thread; the
// calls block, so the screens ask from their image threads.
class PosterStore
{
public:
    explicit PosterStore(QString directory);
    static PosterStore& shared();

    // The poster of `file` at `width` points, or none (unreadable, no video, no frame in time).
    [[nodiscard]] std::optional<QImage> poster(const QString& file, int width);
    // Drops the memory cache and every poster file.
    void forget();

    [[nodiscard]] static QString cacheKey(const QString& file, int width);
    [[nodiscard]] QString fileFor(const QString& key) const { return folder + QLatin1Char('/') + key + QStringLiteral(".jpg"); }
    // The moment a frame is taken from: 12 % in, between 1 and 20 s; 3 s when the duration is
    // unknown, short, or the 3600 s some muxers write for "unknown".
    [[nodiscard]] static double frameSecond(std::optional<double> duration);
    // One frame of `file` near `second`, at most `width` wide (at least 320), decoded from the key
    // frame before it; none after `limit`.
    [[nodiscard]] static std::optional<QImage> frame(const QString& file, int width, std::optional<double> second = std::nullopt,
                                                     std::chrono::milliseconds limit = frameLimit);

    static constexpr std::chrono::milliseconds frameLimit{10'000};
    static constexpr int jpegQuality = 80;
    // Decoded posters kept in memory; past it the memory cache starts again from empty.
    static constexpr qsizetype memoryLimit = 400;
    // How many frames were made (tests: one job per key).
    [[nodiscard]] int framesMade() const { return made; }

private:
    QString folder;
    std::mutex lock;
    QHash<QString, QImage> memory;
    QHash<QString, std::shared_future<std::optional<QImage>>> running;
    std::atomic<int> made{0};
    std::optional<QImage> make(const QString& file, int width, const QString& key);
};

} // namespace orvelle
