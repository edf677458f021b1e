#include "LessonJoin.h"

#include "background/BackgroundSegment.h"
#include "platform/FileMove.h"
#include "platform/JsonWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvelle {

namespace {

LessonJoin::Failure error(DownloadError::Kind kind, qint64 index = 0, qint64 status = 0)
{
    return {DownloadError{kind, index, status}, {}};
}

qint64 sizeOf(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Copies `size` bytes of `in` to `out` at `at`: in the kernel where the file systems allow it,
// else through a buffer. False with errno set on a failure.
bool copy(int in, int out, qint64 at, qint64 size)
{
    off_t to = off_t(at);
    qint64 left = size;
    while (left > 0) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, &to, std::size_t(left), 0);
        if (n > 0) {
            left -= n;
            continue;
        }
        if (n == 0) { // the part ended early (it changed under us)
            errno = EIO;
            return false;
        }
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return false;
        // No in-kernel copy between these files: the plain way, from where it stopped.
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        off_t from = off_t(size - left);
        while (left > 0) {
            const ssize_t got = ::pread(in, chunk.data(), std::size_t(std::min<qint64>(left, chunk.size())), from);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                if (got == 0)
                    errno = EIO;
                return false;
            }
            for (ssize_t put = 0; put < got;) {
                const ssize_t w = ::pwrite(out, chunk.constData() + put, std::size_t(got - put), to);
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0)
                    return false;
                put += w;
                to += w;
            }
            from += got;
            left -= got;
        }
    }
    return true;
}

} // namespace

LessonJoin::LessonJoin(QString jobDir, qint64 total, const Clock& clock) : jobDir(std::move(jobDir)), total(total), clock(clock) {}

LessonJoin::~LessonJoin()
{
    if (fd >= 0)
        ::close(fd);
}

QString LessonJoin::partPath(const QString& jobDir, qint64 n)
{
    return jobDir + QLatin1Char('/') + QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')) + QStringLiteral(".ts");
}

QString LessonJoin::joinedPath() const
{
    return jobDir + QStringLiteral("/merged-%1.ts.part").arg(total);
}

QString LessonJoin::recordPath() const
{
    return jobDir + QStringLiteral("/merged-%1.ts.joined").arg(total);
}

bool LessonJoin::present(qint64 n) const
{
    return n <= joined() || waiting.count(n) > 0;
}

qint64 LessonJoin::presentBytes() const
{
    qint64 bytes = length;
    for (const auto& [n, size] : waiting)
        bytes += size;
    return bytes;
}

LessonJoin::Failure LessonJoin::storageFailure(const QString& what) const
{
    return Failure{std::nullopt, what};
}

void LessonJoin::readRecord()
{
    sizes.clear();
    length = 0;
    QFile file(recordPath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject o = QJsonDocument::fromJson(file.read(1 << 22)).object();
    const QJsonArray list = o.value(QLatin1String("sizes")).toArray();
    const qint64 parts = o.value(QLatin1String("parts")).toInteger(-1);
    const qint64 recorded = o.value(QLatin1String("length")).toInteger(-1);
    // A record that does not add up is no record: the lesson is joined again from its parts.
    if (parts < 0 || parts > total || list.size() != parts)
        return;
    std::vector<qint64> read;
    read.reserve(std::size_t(parts));
    qint64 sum = 0;
    for (const QJsonValue& v : list) {
        const qint64 size = v.toInteger(0);
        if (size < 1)
            return;
        read.push_back(size);
        sum += size;
    }
    if (sum != recorded)
        return;
    sizes = std::move(read);
    length = sum;
}

std::optional<LessonJoin::Failure> LessonJoin::open(std::stop_token stop)
{
    // Joined files and records for another part count belong to an earlier listing of the lesson.
    const QDir folder(jobDir);
    for (const QString& name : folder.entryList({QStringLiteral("merged-*.ts.part"), QStringLiteral("merged-*.ts.joined")}, QDir::Files)) {
        const QString path = folder.filePath(name);
        if (path != joinedPath() && path != recordPath())
            QFile::remove(path);
    }
    readRecord();
    const qint64 recordSaid = joined();
    {
        // Created under the job folders' lock, as parts are placed: a cancel that removes the
        // folder meanwhile is not undone by a file made in it.
        std::lock_guard guard(BackgroundSegment::jobFolderLock());
        if (stop.stop_requested())
            return error(DownloadError::Kind::Cancelled);
        fd = ::open(QFile::encodeName(joinedPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    }
    if (fd < 0)
        return error(DownloadError::Kind::Storage);
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return storageFailure(systemError());
    // A joined file shorter than its record lost its end (a power cut before the disk had it):
    // the whole parts it still holds stay.
    while (!sizes.empty() && length > qint64(st.st_size)) {
        length -= sizes.back();
        sizes.pop_back();
    }
    // A joined part whose file is still there (a kill before it was removed) must have the size it
    // was appended with. The first that does not is fetched again, and the lesson is joined again
    // from it: which of the two is wrong cannot be told.
    for (qint64 n = 1; n <= joined(); ++n) {
        const QString path = partPath(jobDir, n);
        const qint64 onDisk = sizeOf(path);
        if (onDisk == 0)
            continue;
        QFile::remove(path);
        if (onDisk != sizes[std::size_t(n - 1)]) {
            rebuilt = n;
            while (joined() >= n) {
                length -= sizes.back();
                sizes.pop_back();
            }
            break;
        }
    }
    if (::ftruncate(fd, off_t(length)) != 0)
        return storageFailure(systemError());
    writtenBack = length;
    // The record must never vouch for more than the file now holds: what is appended from here on
    // would otherwise be read with the old part boundaries.
    recordedParts = std::min(recordSaid, joined());
    recordedLength = length;
    recordedAt = clock.monotonic();
    if (joined() == 0)
        QFile::remove(recordPath());
    else if (joined() != recordSaid) {
        if (const auto f = record())
            return f;
    }
    for (const QString& name : folder.entryList({QStringLiteral("*.ts")}, QDir::Files)) {
        bool ok = false;
        const qint64 n = QStringView(name).chopped(3).toLongLong(&ok);
        if (!ok || n <= joined() || n > total || name != QFileInfo(partPath(jobDir, n)).fileName())
            continue;
        if (const qint64 size = sizeOf(folder.filePath(name)); size >= 1)
            waiting.emplace(n, size);
    }
    return appendWaiting(stop);
}

std::optional<LessonJoin::Failure> LessonJoin::arrived(qint64 n, std::stop_token stop)
{
    if (n <= joined())
        return std::nullopt;
    waiting[n] = sizeOf(partPath(jobDir, n));
    return appendWaiting(stop);
}

std::optional<LessonJoin::Failure> LessonJoin::appendWaiting(std::stop_token stop)
{
    for (auto next = waiting.find(joined() + 1); next != waiting.end(); next = waiting.find(joined() + 1)) {
        if (stop.stop_requested())
            return error(DownloadError::Kind::Cancelled);
        if (const auto f = append(next->first))
            return f;
    }
    const auto since = clock.monotonic() - recordedAt;
    if (joined() > recordedParts && (length - recordedLength >= recordEvery || since >= recordAfter))
        return record();
    return std::nullopt;
}

std::optional<LessonJoin::Failure> LessonJoin::append(qint64 n)
{
    if (beforeAppend)
        beforeAppend(n);
    const int in = ::open(QFile::encodeName(partPath(jobDir, n)).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        waiting.erase(n);
        return error(DownloadError::Kind::Segment, n, 0);
    }
    struct stat st
    {
    };
    const bool copied = ::fstat(in, &st) == 0 && st.st_size >= 1 && copy(in, fd, length, qint64(st.st_size));
    const QString why = copied ? QString() : systemError();
    ::close(in);
    if (!copied) {
        // Nothing of a part half appended stays.
        (void)::ftruncate(fd, off_t(length));
        if (st.st_size < 1) {
            waiting.erase(n);
            return error(DownloadError::Kind::Segment, n, 0);
        }
        return storageFailure(why);
    }
    waiting.erase(n);
    sizes.push_back(qint64(st.st_size));
    length += qint64(st.st_size);
    // Start writing back what is joined so far: the flush of the next record, and the final one,
    // then wait only for what came since.
    if (length - writtenBack >= writeBackEvery) {
        ::sync_file_range(fd, off_t(writtenBack), off_t(length - writtenBack), SYNC_FILE_RANGE_WRITE);
        writtenBack = length;
    }
    return std::nullopt;
}

std::optional<LessonJoin::Failure> LessonJoin::record()
{
    // The record vouches only for what is on the disk.
    if (::fdatasync(fd) != 0)
        return storageFailure(systemError());
    JsonWriter json;
    json.beginObject().field("parts", joined()).field("length", length).key("sizes").beginArray();
    for (const qint64 size : sizes)
        json.value(size);
    json.endArray().endObject();
    recordedAt = clock.monotonic();
    {
        // Never in a folder a cancel has removed meanwhile (a save would make it again). A record
        // that could not be written keeps the part files it would have covered; the next one
        // tries again.
        std::lock_guard guard(BackgroundSegment::jobFolderLock());
        QSaveFile file(recordPath());
        const QByteArray text = json.take();
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
            return std::nullopt;
    }
    for (qint64 n = recordedParts + 1; n <= joined(); ++n)
        QFile::remove(partPath(jobDir, n));
    recordedParts = joined();
    recordedLength = length;
    return std::nullopt;
}

std::optional<LessonJoin::Failure> LessonJoin::finish(const QString& merged, std::stop_token stop)
{
    if (joined() < total) // the next part was never on disk
        return error(DownloadError::Kind::Segment, joined() + 1, 0);
    if (beforeFlush)
        beforeFlush();
    if (stop.stop_requested())
        return error(DownloadError::Kind::Cancelled);
    if (::fdatasync(fd) != 0)
        return storageFailure(systemError());
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return storageFailure(systemError());
    if (qint64(st.st_size) != length) {
        // Changed from outside: never placed; the next attempt joins the lesson again.
        ::close(fd);
        fd = -1;
        QFile::remove(joinedPath());
        QFile::remove(recordPath());
        return storageFailure(QStringLiteral("The joined lesson did not match its parts."));
    }
    ::close(fd);
    fd = -1;
    if (length == 0)
        return error(DownloadError::Kind::NoSegments);
    if (!FileMove::move(joinedPath(), merged, FileMove::Existing::Replace))
        return storageFailure(QStringLiteral("The joined lesson could not be kept."));
    QFile::remove(recordPath());
    for (qint64 n = recordedParts + 1; n <= total; ++n)
        QFile::remove(partPath(jobDir, n));
    return std::nullopt;
}

} // namespace orvelle
