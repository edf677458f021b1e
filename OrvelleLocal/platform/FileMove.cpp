#include "FileMove.h"

#include "UniqueFd.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvelle {

namespace {

constexpr char temporarySuffix[] = ".orvelle-moving";

// The folder's entry for a renamed file reaches the disk too.
void flushFolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? path.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    if (const UniqueFd fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); fd)
        ::fsync(fd.get());
}

bool renameInto(const QByteArray& from, const QByteArray& to, FileMove::Existing existing)
{
    if (existing == FileMove::Existing::Replace)
        return ::rename(from.constData(), to.constData()) == 0;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL means the flag is not supported here. Other errors, EEXIST and EXDEV among them, are
    // final, and errno must reach move() unchanged.
    if (errno != EINVAL)
        return false;
    // A file system without no-replace renames: a hard link fails on an existing name too.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    // These two say that hard links are not possible here; an existing name or another file system
    // ends the attempt.
    if (errno != EPERM && errno != EOPNOTSUPP)
        return false;
    struct stat there
    {
    };
    if (::lstat(to.constData(), &there) == 0 || errno != ENOENT)
        return false;
    return ::rename(from.constData(), to.constData()) == 0;
}

bool copyAll(int in, int out)
{
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write may take less than asked: of 1048576 bytes with 700000 written, the next round
        // sends the remaining 348576.
        for (ssize_t sent = 0; sent < got;) {
            const ssize_t n = ::write(out, buffer.data() + sent, std::size_t(got - sent));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            sent += n;
        }
    }
}

// A complete, flushed copy under a hidden name, then renamed into place.
bool copyInto(const QByteArray& from, const QByteArray& to, FileMove::Existing existing, bool removeSource, bool flush)
{
    const UniqueFd in(::open(from.constData(), O_RDONLY | O_CLOEXEC));
    if (!in)
        return false;
    struct stat info
    {
    };
    if (::fstat(in.get(), &info) != 0)
        return false;
    const qsizetype slash = to.lastIndexOf('/');
    const QByteArray temporary = to.left(slash + 1) + '.' + to.mid(slash + 1) + '.' +
                                 QByteArray::number(QRandomGenerator::global()->generate(), 16) + temporarySuffix;
    UniqueFd out(::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0777));
    if (!out)
        return false;
    bool ok = copyAll(in.get(), out.get());
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    ok = ok && ::futimens(out.get(), times) == 0;
    ok = ok && (!flush || ::fsync(out.get()) == 0);
    ok = out.reset() && ok;
    ok = ok && renameInto(temporary, to, existing);
    if (!ok) {
        ::unlink(temporary.constData()); // ours: created above with O_EXCL
        return false;
    }
    if (flush)
        flushFolderOf(to);
    if (removeSource)
        ::unlink(from.constData());
    return true;
}

} // namespace

bool FileMove::move(const QString& source, const QString& destination, Existing existing, Durability durability)
{
    const bool flush = durability == Durability::Flushed;
    // The absolute path guarantees the slash that copyInto splits at.
    const QByteArray from = QFile::encodeName(source), to = QFile::encodeName(QFileInfo(destination).absoluteFilePath());
    if (renameInto(from, to, existing)) {
        if (flush)
            flushFolderOf(to);
        return true;
    }
    if (errno != EXDEV)
        return false;
    return copyInto(from, to, existing, true, flush);
}

bool FileMove::copy(const QString& source, const QString& destination, Existing existing)
{
    return copyInto(QFile::encodeName(source), QFile::encodeName(QFileInfo(destination).absoluteFilePath()), existing, false, true);
}

bool FileMove::isTemporary(const QString& fileName)
{
    return fileName.startsWith(QLatin1Char('.')) && fileName.endsWith(QLatin1String(temporarySuffix));
}

} // namespace orvelle
