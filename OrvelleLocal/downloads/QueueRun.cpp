#include "QueueRun.h"

#include "background/DownloadError.h"

#include <QCoreApplication>

namespace orvelle {

std::optional<QueueRun::Ending> QueueRun::update(const QList<DownloadTask>& tasks)
{
    bool active = false;
    for (const DownloadTask& task : tasks) {
        if (isActive(task.state)) {
            active = true;
            lessons.insert(task.uuid);
        }
    }
    if (active) {
        running = true;
        return std::nullopt;
    }
    if (!running)
        return std::nullopt;
    running = false;
    QStringList done;
    const DownloadTask* failed = nullptr;
    qsizetype failures = 0;
    for (const DownloadTask& task : tasks) {
        if (!lessons.contains(task.uuid))
            continue;
        if (task.state == DownloadState::Ready)
            done << task.title;
        else if (task.state == DownloadState::Failed && ++failures == 1)
            failed = &task;
    }
    lessons.clear();
    const QString downloaded = done.size() == 1 ? tr("1 lesson downloaded") : tr("%1 lessons downloaded").arg(done.size());
    if (failed) {
        QString body = failed->error ? DownloadError::shown(*failed->error) : tr("The download failed.");
        if (failures == 2)
            body += QLatin1Char(' ') + tr("1 other lesson failed too.");
        else if (failures > 2)
            body += QLatin1Char(' ') + tr("%1 other lessons failed too.").arg(failures - 1);
        if (!done.isEmpty())
            body += QLatin1Char(' ') + downloaded + QLatin1Char('.');
        return Ending{tr("\u201c%1\u201d could not be downloaded").arg(failed->title), body};
    }
    if (done.isEmpty())
        return std::nullopt;
    QStringList shown = done.mid(0, 3);
    QString body = shown.join(QStringLiteral(", "));
    if (done.size() > 3)
        body += tr(" and %1 more").arg(done.size() - 3);
    return Ending{downloaded, body};
}

} // namespace orvelle
