#include "BackgroundJournal.h"

#include "platform/AppFolders.h"
#include "platform/JSONFile.h"

#include <QDir>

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

QStringList& BackgroundJournal::load()
{
    if (!cache)
        cache = QString::fromUtf8(JSONFile::read(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return *cache;
}

void BackgroundJournal::write(const QStringList& lines)
{
    // Always a whole list; rewritten for every line, so not flushed to the disk each time.
    JSONFile::save(lines.isEmpty() ? QByteArray() : (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), path,
                   JSONFile::Durability::Replaced);
}

void BackgroundJournal::record(const QString& message)
{
    std::lock_guard guard(lock);
    QStringList& lines = load();
    lines << clock.now().toLocalTime().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + message;
    if (lines.size() > cap)
        lines.remove(0, lines.size() - cap);
    write(lines);
}

QStringList BackgroundJournal::recent(qsizetype limit)
{
    std::lock_guard guard(lock);
    const QStringList& lines = load();
    return lines.mid(std::max<qsizetype>(0, lines.size() - limit));
}

void BackgroundJournal::clear()
{
    std::lock_guard guard(lock);
    cache = QStringList{};
    write({});
}

QString BackgroundJournal::headline(qsizetype lines, qsizetype limit)
{
    if (lines == 0)
        return QStringLiteral("Background queue (nothing recorded)");
    if (lines < limit)
        return QStringLiteral("Background queue (%1 %2)").arg(lines).arg(lines == 1 ? QStringLiteral("line") : QStringLiteral("lines"));
    return QStringLiteral("Background queue (last %1 lines, older ones dropped)").arg(lines);
}

} // namespace orvelle
