#include "LessonJoin.h"

#include "background/BackgroundSegment.h"
#include "platform/FileMove.h"
#include "platform/JSONFile.h"
#include "platform/JsonWriter.h"
#include "platform/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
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
    keepHeld();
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

QString LessonJoin::bootPath() const
{
    return jobDir + QStringLiteral("/boot");
}

QByteArray LessonJoin::currentBoot()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

QString LessonJoin::logPath() const
{
    return jobDir + QStringLiteral("/merged-%1.ts.log").arg(total);
}

bool LessonJoin::present(qint64 n) const
{
    std::lock_guard guard(lock);
    return n <= joinedParts() || waiting.count(n) > 0 || held.count(n) > 0;
}

qint64 LessonJoin::presentParts() const
{
    std::lock_guard guard(lock);
    return joinedParts() + qint64(waiting.size() + held.size());
}

qint64 LessonJoin::presentBytes() const
{
    std::lock_guard guard(lock);
    qint64 bytes = length + heldSize;
    for (const auto& [n, size] : waiting)
        bytes += size;
    return bytes;
}

qint64 LessonJoin::joined() const
{
    std::lock_guard guard(lock);
    return joinedParts();
}

qint64 LessonJoin::joinedBytes() const
{
    std::lock_guard guard(lock);
    return length;
}

std::optional<qint64> LessonJoin::rebuiltFrom() const
{
    std::lock_guard guard(lock);
    return rebuilt;
}

void LessonJoin::drop(qint64 fromPart)
{
    while (joinedParts() >= fromPart) {
        length -= sizes.back();
        sizes.pop_back();
    }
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

void LessonJoin::readLog(qint64 fileLength)
{
    QFile file(logPath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Lines "part size", in the order the parts were appended; parts the record lists come first
    // when a kill came between a record and the log's truncation. Only whole lines count: what
    // follows the last newline is a write cut short ("17 18" of "17 188000" would read as a size).
    // The first line that does not continue the join (out of order, past the file's end) ends what
    // is believed.
    QByteArray text = file.read(qint64(total + 1) * 48);
    text.truncate(text.lastIndexOf('\n') + 1);
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        bool okPart = false, okSize = false;
        const qint64 n = fields.size() == 2 ? fields[0].toLongLong(&okPart) : 0;
        const qint64 size = fields.size() == 2 ? fields[1].toLongLong(&okSize) : 0;
        if (!okPart || !okSize || size < 1)
            return;
        if (n <= joinedParts())
            continue;
        if (n != joinedParts() + 1 || length + size > fileLength)
            return;
        sizes.push_back(size);
        length += size;
    }
}

std::optional<LessonJoin::Failure> LessonJoin::open(std::stop_token stop)
{
    std::lock_guard guard(lock);
    // Joined files, records and logs for another part count belong to an earlier listing of the lesson.
    const QDir folder(jobDir);
    for (const QString& name : folder.entryList(
             {QStringLiteral("merged-*.ts.part"), QStringLiteral("merged-*.ts.joined"), QStringLiteral("merged-*.ts.log")}, QDir::Files)) {
        const QString path = folder.filePath(name);
        if (path != joinedPath() && path != recordPath() && path != logPath())
            QFile::remove(path);
    }
    {
        // Created under the job folders' lock, as parts are placed: a cancel that removes the
        // folder meanwhile is not undone by a file made in it.
        std::lock_guard folders(BackgroundSegment::jobFolderLock());
        if (stop.stop_requested())
            return error(DownloadError::Kind::Cancelled);
        joinedFile.reset(::open(QFile::encodeName(joinedPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
        if (joinedFile)
            logFile.reset(::open(QFile::encodeName(logPath()).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    }
    if (!joinedFile || !logFile)
        return error(DownloadError::Kind::Storage);
    struct stat st
    {
    };
    if (::fstat(joinedFile.get(), &st) != 0)
        return Failure{std::nullopt, systemError()};
    const qint64 fileLength = qint64(st.st_size);
    // Written since the machine last started (a kill leaves the page cache whole), or before: a
    // power cut may have lost what was never flushed. Then only the record is believed, and part
    // files waiting on disk are fetched again.
    const QByteArray boot = currentBoot();
    const QByteArray wroteIn = JSONFile::read(bootPath()).trimmed();
    const bool cacheWhole = wroteIn.isEmpty() || wroteIn == boot;
    readRecord();
    const qint64 recordSaid = joinedParts();
    // A joined file shorter than its record lost its end (a power cut before the disk had it):
    // the whole parts it still holds stay.
    while (!sizes.empty() && length > fileLength) {
        length -= sizes.back();
        sizes.pop_back();
    }
    const qint64 recordKept = joinedParts();
    if (cacheWhole)
        readLog(fileLength);
    // A joined part whose file is still there (a kill before it was removed) must have the size it
    // was appended with. The first that does not is fetched again, and the lesson is joined again
    // from it: which of the two is wrong cannot be told.
    for (qint64 n = 1; n <= joinedParts(); ++n) {
        const QString path = partPath(jobDir, n);
        const qint64 onDisk = sizeOf(path);
        if (onDisk == 0)
            continue;
        QFile::remove(path);
        if (onDisk != sizes[std::size_t(n - 1)]) {
            rebuilt = n;
            drop(n);
            break;
        }
    }
    if (::ftruncate(joinedFile.get(), off_t(length)) != 0)
        return Failure{std::nullopt, systemError()};
    writtenBack = length;
    recordedLength = length;
    recordedAt = clock.monotonic();
    // The record and the log now say exactly what is kept, so what is appended from here on is
    // never read with boundaries of an earlier attempt.
    recordParts = recordSaid;
    if (joinedParts() == 0) {
        if (!QFile::remove(recordPath()) && QFileInfo::exists(recordPath()))
            return Failure{std::nullopt,
                           QString::fromUtf8(QT_TRANSLATE_NOOP("orvelle::DownloadError", "The download's record could not be removed."))};
        recordParts = 0;
        if (::ftruncate(logFile.get(), 0) != 0)
            return Failure{std::nullopt, systemError()};
    } else if (joinedParts() != recordSaid || joinedParts() != recordKept) {
        if (const auto f = record())
            return f;
    } else if (::ftruncate(logFile.get(), 0) != 0) {
        return Failure{std::nullopt, systemError()};
    }
    for (const QString& name : folder.entryList({QStringLiteral("*.ts")}, QDir::Files)) {
        bool ok = false;
        const qint64 n = QStringView(name).chopped(3).toLongLong(&ok);
        if (!ok || n <= joinedParts() || n > total || name != QFileInfo(partPath(jobDir, n)).fileName())
            continue;
        if (!cacheWhole)
            QFile::remove(folder.filePath(name));
        else if (const qint64 size = sizeOf(folder.filePath(name)); size >= 1)
            waiting.emplace(n, size);
    }
    // Before any part of this start of the machine is trusted, the folder says which start it is.
    if (wroteIn != boot && !boot.isEmpty()) {
        // Never in a folder a cancel has removed meanwhile (a save would make it again).
        std::lock_guard folders(BackgroundSegment::jobFolderLock());
        if (!QFileInfo(jobDir).isDir())
            return error(DownloadError::Kind::Cancelled);
        if (!JSONFile::save(boot + '\n', bootPath()))
            return error(DownloadError::Kind::Storage);
    }
    return appendWaiting(stop);
}

std::optional<LessonJoin::Failure> LessonJoin::arrived(qint64 n, std::stop_token stop)
{
    std::lock_guard guard(lock);
    if (n > joinedParts() && !held.count(n))
        waiting[n] = sizeOf(partPath(jobDir, n));
    return appendWaiting(stop);
}

bool LessonJoin::take(qint64 n, const QByteArray& bytes)
{
    std::lock_guard guard(lock);
    if (!joinedFile || n <= joinedParts() || bytes.isEmpty())
        return false;
    if (n > joinedParts() + 1) {
        if (qsizetype(held.size()) >= heldParts || heldSize + bytes.size() > heldBytes || held.count(n))
            return false;
        held.emplace(n, bytes); // shares the bytes, no copy
        heldSize += bytes.size();
        return true;
    }
    held.emplace(n, bytes);
    heldSize += bytes.size();
    // The part and those held after it; a part that waits as a file is the fetch thread's.
    for (auto next = held.find(joinedParts() + 1); next != held.end(); next = held.find(joinedParts() + 1)) {
        if (appendHeld(next->first)) {
            if (next->first != n)
                return true; // stays held: the fetch thread meets the failure
            heldSize -= next->second.size();
            held.erase(next);
            return false; // the part file's way reports it
        }
    }
    return true;
}

std::optional<LessonJoin::Failure> LessonJoin::appendHeld(qint64 n)
{
    const auto it = held.find(n);
    const QByteArray bytes = it->second;
    if (beforeAppend)
        beforeAppend(n);
    qint64 put = 0;
    while (put < bytes.size()) {
        const ssize_t w = ::pwrite(joinedFile.get(), bytes.constData() + put, std::size_t(bytes.size() - put), off_t(length + put));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            const QString why = systemError();
            (void)::ftruncate(joinedFile.get(), off_t(length));
            return Failure{std::nullopt, why};
        }
        put += w;
    }
    if (auto f = appended(bytes.size()))
        return f; // still held: written as a part file when the attempt ends
    held.erase(it);
    heldSize -= bytes.size();
    // A copy of the part that came another way (a transfer of an earlier process) is not needed.
    if (waiting.erase(n) > 0)
        QFile::remove(partPath(jobDir, n));
    return std::nullopt;
}

void LessonJoin::keepHeld()
{
    std::lock_guard guard(lock);
    // Parts fetched but not joined are not lost with this attempt.
    for (const auto& [n, bytes] : held) {
        std::lock_guard folders(BackgroundSegment::jobFolderLock());
        if (!QFileInfo(jobDir).isDir())
            break;
        JSONFile::save(bytes, partPath(jobDir, n), JSONFile::Durability::Replaced);
    }
    held.clear();
    heldSize = 0;
}

std::optional<LessonJoin::Failure> LessonJoin::appendWaiting(std::stop_token stop)
{
    for (;;) {
        const qint64 next = joinedParts() + 1;
        const bool inMemory = held.count(next) > 0;
        if (!inMemory && !waiting.count(next))
            break;
        if (stop.stop_requested())
            return error(DownloadError::Kind::Cancelled);
        if (const auto f = inMemory ? appendHeld(next) : append(next))
            return f;
    }
    const auto since = clock.monotonic() - recordedAt;
    if (length > recordedLength && (length - recordedLength >= recordEvery || since >= recordAfter))
        return record();
    return std::nullopt;
}

std::optional<LessonJoin::Failure> LessonJoin::append(qint64 n)
{
    if (beforeAppend)
        beforeAppend(n);
    const QString path = partPath(jobDir, n);
    UniqueFd in(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!in) {
        waiting.erase(n);
        return error(DownloadError::Kind::Segment, n, 0);
    }
    struct stat st
    {
    };
    const bool copied = ::fstat(in.get(), &st) == 0 && st.st_size >= 1 && copy(in.get(), joinedFile.get(), length, qint64(st.st_size));
    const QString why = copied ? QString() : systemError();
    in.reset();
    if (!copied) {
        // Nothing of a part half appended stays.
        (void)::ftruncate(joinedFile.get(), off_t(length));
        if (st.st_size < 1) {
            waiting.erase(n);
            return error(DownloadError::Kind::Segment, n, 0);
        }
        return Failure{std::nullopt, why};
    }
    if (auto f = appended(qint64(st.st_size)))
        return f; // the part file stays for the next attempt
    waiting.erase(n);
    // The log now answers for the part: its file goes before the system would write it back.
    QFile::remove(path);
    return std::nullopt;
}

std::optional<LessonJoin::Failure> LessonJoin::appended(qint64 size)
{
    const off_t logEnd = ::lseek(logFile.get(), 0, SEEK_END);
    const QByteArray line = QByteArray::number(joinedParts() + 1) + ' ' + QByteArray::number(size) + '\n';
    // Not flushed: it answers for a kill, the record for a power cut. A line that could not be
    // written whole (a full disk) fails the attempt, and the part is taken back off the joined file:
    // nothing is joined that the log does not answer for.
    const ssize_t written = logEnd < 0 ? -1 : ::write(logFile.get(), line.constData(), std::size_t(line.size()));
    if (written != line.size()) {
        const bool full = written >= 0 || errno == ENOSPC || errno == EDQUOT; // a short write: the disk filled
        const QString why = systemError();
        if (logEnd >= 0)
            (void)::ftruncate(logFile.get(), logEnd);
        (void)::ftruncate(joinedFile.get(), off_t(length));
        return full ? error(DownloadError::Kind::Storage) : Failure{std::nullopt, why};
    }
    sizes.push_back(size);
    length += size;
    // Start writing back what is joined so far: the flush of the next record, and the final one,
    // then wait only for what came since.
    if (length - writtenBack >= writeBackEvery) {
        ::sync_file_range(joinedFile.get(), off_t(writtenBack), off_t(length - writtenBack), SYNC_FILE_RANGE_WRITE);
        writtenBack = length;
    }
    return std::nullopt;
}

std::optional<LessonJoin::Failure> LessonJoin::record()
{
    // The record vouches only for what is on the disk.
    if (::fdatasync(joinedFile.get()) != 0)
        return Failure{std::nullopt, systemError()};
    JsonWriter json;
    json.beginObject().field("parts", joinedParts()).field("length", length).key("sizes").beginArray();
    for (const qint64 size : sizes)
        json.value(size);
    json.endArray().endObject();
    recordedAt = clock.monotonic();
    {
        // Never in a folder a cancel has removed meanwhile (a save would make it again).
        std::lock_guard guard(BackgroundSegment::jobFolderLock());
        if (!QFileInfo(jobDir).isDir())
            return error(DownloadError::Kind::Cancelled);
        if (!JSONFile::save(json.take(), recordPath())) {
            // An earlier record that lists parts no longer joined (the join lost or rebuilt them)
            // would be believed next time: it goes, and the attempt fails (nearly always a full disk).
            if (recordParts > joinedParts() && QFile::remove(recordPath()))
                recordParts = 0;
            if (recordParts > joinedParts())
                return Failure{std::nullopt, QString::fromUtf8(QT_TRANSLATE_NOOP("orvelle::DownloadError",
                                                                                 "The download's record could not be removed."))};
            return error(DownloadError::Kind::Storage);
        }
    }
    recordParts = joinedParts();
    // What the log said is in the record now.
    if (::ftruncate(logFile.get(), 0) != 0)
        return Failure{std::nullopt, systemError()};
    recordedLength = length;
    return std::nullopt;
}

void LessonJoin::reported(qint64 n, qint64 bytes)
{
    std::lock_guard guard(lock);
    received[n] = bytes;
}

std::optional<LessonJoin::Failure> LessonJoin::finish(const QString& merged, std::stop_token stop)
{
    std::lock_guard guard(lock);
    if (joinedParts() < total) // the next part was never on disk
        return error(DownloadError::Kind::Segment, joinedParts() + 1, 0);
    if (beforeFlush)
        beforeFlush();
    if (stop.stop_requested())
        return error(DownloadError::Kind::Cancelled);
    if (::fdatasync(joinedFile.get()) != 0)
        return Failure{std::nullopt, systemError()};
    struct stat st
    {
    };
    if (::fstat(joinedFile.get(), &st) != 0)
        return Failure{std::nullopt, systemError()};
    // Each part as its transfer delivered it, not only as the log says it was appended.
    const bool asReceived = std::all_of(received.begin(), received.end(), [this](const auto& part) {
        return part.first >= 1 && part.first <= joinedParts() && sizes[std::size_t(part.first - 1)] == part.second;
    });
    if (qint64(st.st_size) != length || !asReceived) {
        // Changed from outside: never placed; the next attempt joins the lesson again.
        joinedFile.reset();
        QFile::remove(joinedPath());
        QFile::remove(recordPath());
        QFile::remove(logPath());
        return Failure{std::nullopt,
                       QString::fromUtf8(QT_TRANSLATE_NOOP("orvelle::DownloadError", "The joined lesson did not match its parts."))};
    }
    joinedFile.reset();
    if (length == 0)
        return error(DownloadError::Kind::NoSegments);
    if (!FileMove::move(joinedPath(), merged, FileMove::Existing::Replace))
        return Failure{std::nullopt,
                       QString::fromUtf8(QT_TRANSLATE_NOOP("orvelle::DownloadError", "The joined lesson could not be kept."))};
    QFile::remove(recordPath());
    QFile::remove(logPath());
    QFile::remove(bootPath());
    return std::nullopt;
}

} // namespace orvelle
