#include "QueueOwner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orvelle {

QString QueueOwner::lockPath(const QString& queueFile)
{
    return queueFile + QStringLiteral(".lock");
}

// The lock goes with the descriptor, when the owner goes.
QueueOwner::~QueueOwner() = default;

std::variant<std::unique_ptr<QueueOwner>, QString> QueueOwner::claim(const QString& queueFile, const QString& who)
{
    const QString path = lockPath(queueFile);
    QDir().mkpath(QFileInfo(path).absolutePath());
    UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd)
        return QCoreApplication::translate("orvelle::QueueOwner", "The download queue cannot be opened (%1).").arg(path);
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        QByteArray holder(256, '\0');
        const ssize_t n = ::pread(fd.get(), holder.data(), std::size_t(holder.size()), 0);
        const QString name = QString::fromUtf8(holder.left(n > 0 ? qsizetype(n) : 0)).trimmed();
        return QCoreApplication::translate("orvelle::QueueOwner",
                                           "The download queue is run by %1; stop it (Ctrl-C pauses a download) or wait for it to finish.")
            .arg(name.isEmpty() ? QCoreApplication::translate("orvelle::QueueOwner", "another process") : name);
    }
    const QByteArray me = (who + QStringLiteral(" (process %1)").arg(QCoreApplication::applicationPid())).toUtf8();
    if (::ftruncate(fd.get(), 0) == 0) [[maybe_unused]]
        const ssize_t written = ::pwrite(fd.get(), me.constData(), std::size_t(me.size()), 0);
    return std::unique_ptr<QueueOwner>(new QueueOwner(std::move(fd)));
}

} // namespace orvelle
