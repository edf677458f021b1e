#pragma once

#include <QQuickAsyncImageProvider>
#include <QThreadPool>

#include <functional>
#include <optional>

namespace orvelle {

// The pictures of PosterArt: "image://poster/{width}/{url}/{remote}" with both addresses
// percent-encoded. A lesson file gets a frame poster, a web address a remote image; the remote
// address is tried when the first gives nothing. For a transport stream the catalogue's image is
// tried before its frame, as most lessons are transport streams and their frames cost the most.
// Nothing found is a single transparent pixel, which the element answers with its placeholder.
class PosterImageProvider : public QQuickAsyncImageProvider
{
public:
    using Poster = std::function<std::optional<QImage>(const QString& file, int width)>;
    using Remote = std::function<std::optional<QImage>(const QUrl& url)>;
    // The shared stores by default.
    PosterImageProvider();
    PosterImageProvider(Poster poster, Remote remote);

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

    // What one id resolves to, on the calling thread.
    [[nodiscard]] std::optional<QImage> resolve(const QString& id) const;

private:
    Poster poster;
    Remote remote;
    QThreadPool pool;
};

} // namespace orvelle
