#include "BackgroundJournal.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include "platform/AppFolders.h"
#include "platform/JSONFile.h"
#include "platform/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orvelle {

BackgroundJournal::BackgroundJournal(QString path, const Clock& clock) : path(std::move(path)), clock(clock) {}

BackgroundJournal& BackgroundJournal::shared()
{
    static BackgroundJournal journal;
    return journal;
}

QString BackgroundJournal::defaultPath()
{
    QString folder = AppFolders::appData();
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/background-journal.txt");
}

class BackgroundJournal::Locked
{
public:
    Locked(BackgroundJournal& journal, int operation) : guard(journal.lock)
    {
        const QString lockPath = journal.path + QStringLiteral(".lock");
        QDir().mkpath(QFileInfo(lockPath).absolutePath());
        fd.reset(::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        // Without a lock file (a read-only folder) the journal still works within this process.
        while (fd && ::flock(fd.get(), operation) != 0 && errno == EINTR) {
        }
    }
    // The lock goes with the descriptor.
    ~Locked() = default;
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    std::lock_guard<std::mutex> guard;
    UniqueFd fd;
};

QStringList BackgroundJournal::read() const
{
    return QString::fromUtf8(JSONFile::read(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void BackgroundJournal::write(const QStringList& lines)
{
    // Always a whole list, replaced in one step; not flushed to the disk for every line.
    JSONFile::save(lines.isEmpty() ? QByteArray() : (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), path,
                   JSONFile::Durability::Replaced);
}

void BackgroundJournal::record(const QString& message, const QLoggingCategory& category)
{
    qCDebug(category).noquote() << message;
    record(message);
}

void BackgroundJournal::record(const QString& message)
{
    const QByteArray line =
        (clock.now().toLocalTime().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + message).toUtf8().replace('\n', ' ') + '\n';
    Locked locked(*this, LOCK_EX);
    // What any process wrote since is read back first; a line is appended, and the file is
    // rewritten only when it grows past the cap.
    QStringList lines = read();
    if (lines.size() + 1 > cap) {
        lines << QString::fromUtf8(line.chopped(1));
        lines.remove(0, lines.size() - cap);
        write(lines);
        return;
    }
    QFile file(path);
    if (file.open(QIODevice::Append))
        file.write(line);
}

QStringList BackgroundJournal::recent(qsizetype limit)
{
    Locked locked(*this, LOCK_SH);
    const QStringList lines = read();
    return lines.mid(std::max<qsizetype>(0, lines.size() - limit));
}

void BackgroundJournal::clear()
{
    Locked locked(*this, LOCK_EX);
    write({});
}

QString BackgroundJournal::headline(qsizetype lines, qsizetype limit)
{
    if (lines == 0)
        return QCoreApplication::translate("orvelle::BackgroundJournal", "Background queue (nothing recorded)");
    if (lines < limit)
        return QCoreApplication::translate("orvelle::BackgroundJournal", "Background queue (%1 %2)")
            .arg(lines)
            .arg(lines == 1 ? QCoreApplication::translate("orvelle::BackgroundJournal", "line")
                            : QCoreApplication::translate("orvelle::BackgroundJournal", "lines"));
    return QCoreApplication::translate("orvelle::BackgroundJournal", "Background queue (last %1 lines, older ones dropped)").arg(lines);
}

} // namespace orvelle
