/*
 * Mounts a size-limited tmpfs over a temporary folder; the mounted flag decides what path() yields
 * and whether to unmount.
 */
#include "SmallDisk.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace orvelle::testing {

SmallDisk::SmallDisk(qint64 bytes)
{
    const QByteArray target = QFile::encodeName(dir.path());
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, options.constData()) == 0)
        mounted = true;
    else
        reason = QStringLiteral("no file system of our own could be mounted (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
}

SmallDisk::~SmallDisk()
{
    // Runs before dir removes the folder; detaching works even with files still open.
    if (mounted)
        ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
}

} // namespace orvelle::testing
