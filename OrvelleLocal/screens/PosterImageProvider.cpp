/*
 * Answers QML's image requests by turning an id into a picture on a small thread pool. A request
 * returns its response at once; a worker then resolves the id through the poster and remote
 * functions, hands the result to the response, and the response signals that it is finished. Those
 * two functions can be called from two workers at the same time.
 */
#include "PosterImageProvider.h"

#include "catalogue/PosterStore.h"
#include "catalogue/RemoteArtStore.h"
#include "platform/BackgroundPriority.h"

#include <QQuickTextureFactory>
#include <QRunnable>
#include <QUrl>

namespace orvelle {

namespace {

class PosterResponse : public QQuickImageResponse
{
public:
    // Nothing found is one transparent pixel, not an error: the element keeps its placeholder,
    // and the log is not filled with a line for every lesson without a picture.
    void finish(std::optional<QImage> result)
    {
        if (result) {
            image = *result;
        } else {
            // The signal below is sent in this case too, as the element waits for it.
            image = QImage(1, 1, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
        }
        emit finished();
    }
    QQuickTextureFactory* textureFactory() const override { return QQuickTextureFactory::textureFactoryForImage(image); }

private:
    QImage image;
};

// Goes by the file name's ending alone, in upper or lower case; the file is not opened.
bool isTransportStream(const QString& file)
{
    for (const char* extension : {".ts", ".mts", ".m2ts"}) {
        if (file.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

PosterImageProvider::PosterImageProvider()
    : PosterImageProvider([](const QString& file, int width) { return PosterStore::shared().poster(file, width); },
                          [](const QUrl& url) { return RemoteArtStore::shared().image(url); })
{
}

PosterImageProvider::PosterImageProvider(Poster poster, Remote remote) : poster(std::move(poster)), remote(std::move(remote))
{
    // Frames decode on two threads of lower priority: the grid fills while the window stays
    // responsive.
    pool.setMaxThreadCount(2);
}

std::optional<QImage> PosterImageProvider::resolve(const QString& id) const
{
    // Split before decoding, so a slash inside an address, encoded as %2F, does not count as a
    // separator. An empty last address still gives three parts.
    const QStringList parts = id.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return std::nullopt;
    // Text that is not a number reads as 0 and becomes 1; 9000 becomes 4096.
    const int width = std::clamp(parts[0].toInt(), 1, 4096);
    const QUrl url(QUrl::fromPercentEncoding(parts[1].toUtf8()));
    const QUrl fallback(QUrl::fromPercentEncoding(parts[2].toUtf8()));
    auto fromRemote = [this](const QUrl& address) -> std::optional<QImage> {
        // The remote function is never given an empty address or a local file.
        if (address.isEmpty() || address.isLocalFile())
            return std::nullopt;
        return remote(address);
    };
    if (url.isLocalFile()) {
        const QString file = url.toLocalFile();
        if (isTransportStream(file)) {
            if (auto image = fromRemote(fallback))
                return image;
            return poster(file, width);
        }
        if (auto image = poster(file, width))
            return image;
        return fromRemote(fallback);
    }
    if (auto image = fromRemote(url))
        return image;
    return fromRemote(fallback);
}

QQuickImageResponse* PosterImageProvider::requestImageResponse(const QString& id, const QSize&)
{
    auto* response = new PosterResponse;
    // The pool is the last member, so it is destroyed first and waits for running work while the
    // two functions still exist.
    pool.start([this, id, response] {
        lowerThreadPriority();
        response->finish(resolve(id));
    });
    return response;
}

} // namespace orvelle
