/*
 * Serves images by web address from memory, then from disk, then over HTTP, and fills the faster
 * layers on the way back. The mutex covers just the memory map, so disk and network work don't
 * block other callers; two threads asking for the same new address may both download it. A
 * download is followed by trimming the folder, which relies on file times that disk hits refresh.
 */
#include "RemoteArtStore.h"

#include "platform/AppFolders.h"
#include "platform/HttpClient.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace orvelle {

RemoteArtStore::RemoteArtStore(HttpClient& http, QString directory) : http(http), folder(std::move(directory))
{
    QDir().mkpath(folder);
}

RemoteArtStore& RemoteArtStore::shared()
{
    static RemoteArtStore store(HttpClient::shared(), AppFolders::caches() + QStringLiteral("/remote-art"));
    return store;
}

QString RemoteArtStore::fileFor(const QUrl& url) const
{
    // The name has no extension, so QImage has to recognise the format from the content.
    return folder + QLatin1Char('/') + QString::fromLatin1(QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex());
}

std::optional<QImage> RemoteArtStore::image(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    {
        std::lock_guard guard(lock);
        if (const auto found = memory.constFind(url); found != memory.constEnd())
            return *found;
    }
    const QString path = fileFor(url);
    QImage decoded;
    if (QFileInfo::exists(path)) {
        decoded = QImage(path);
        if (!decoded.isNull()) // touched, so eviction takes the least recently used first
            QFile(path).setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    }
    // Also reached when a cached file exists but does not decode; the download then replaces it.
    if (decoded.isNull()) {
        HttpRequest request = HttpRequest::get(url.toString());
        request.timeout = timeout;
        request.headers << HttpClient::userAgent();
        const auto answer = http.send(request);
        const auto* response = std::get_if<HttpResponse>(&answer);
        if (!response || response->status < 200 || response->status > 299 || response->body.size() > largestImage)
            return std::nullopt;
        decoded = QImage::fromData(response->body);
        if (decoded.isNull())
            return std::nullopt;
        // Stores the bytes as received, without encoding them again. After a short write there is
        // no commit, and QSaveFile discards its temporary file.
        QSaveFile out(path);
        if (out.open(QIODevice::WriteOnly) && out.write(response->body) == response->body.size())
            out.commit();
        trim();
    }
    std::lock_guard guard(lock);
    // Tested before inserting, so up to 241 images can be held.
    if (memory.size() > memoryLimit)
        memory.clear();
    memory.insert(url, decoded);
    return decoded;
}

void RemoteArtStore::trim(qint64 limit)
{
    QList<QFileInfo> files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    qint64 total = 0;
    for (const QFileInfo& file : files)
        total += file.size();
    if (total <= limit)
        return;
    std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() < b.lastModified(); });
    for (const QFileInfo& file : files) {
        if (total <= limit)
            break;
        // The size is deducted only if the removal worked; a file that can't be deleted is passed
        // over and the next oldest goes instead.
        if (QFile::remove(file.absoluteFilePath()))
            total -= file.size();
    }
}

} // namespace orvelle
