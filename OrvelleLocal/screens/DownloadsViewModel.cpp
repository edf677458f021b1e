#include "DownloadsViewModel.h"

#include "app/DeleteUndo.h"
#include "background/DownloadError.h"
#include "downloads/DownloadManager.h"
#include "Format.h"
#include "library/Lesson.h"
#include "platform/ByteCount.h"
#include "playback/PlayerCoordinator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace orvelle {

// The fraction of a byte is cut off before formatting, since the formatter is given a whole count.
QString DownloadRow::speedText(double bytesPerSecond)
{
    return ByteCount::kilobytesOrMegabytes(qint64(std::trunc(bytesPerSecond))) + QStringLiteral("/s");
}

QString DownloadRow::status() const
{
    switch (task.state) {
    case DownloadState::Queued:
        return tr("Queued");
    case DownloadState::Paused:
        return tr("Paused");
    case DownloadState::Downloading:
        return tr("%1%").arg(qint64(std::trunc(task.fraction() * 100)));
    case DownloadState::Remuxing:
        return tr("Finishing");
    case DownloadState::Ready:
        return task.actualQuality.value_or(tr("On disk"));
    case DownloadState::Failed:
        return tr("Failed");
    case DownloadState::Cancelled:
        return tr("Cancelled");
    }
    return {};
}

QString DownloadRow::detail() const
{
    switch (task.state) {
    case DownloadState::Queued:
    case DownloadState::Paused:
        return task.quality ? tr("%1 requested").arg(*task.quality) : tr("waiting for a slot");
    case DownloadState::Downloading: {
        QString text = tr("%1/%2 parts").arg(task.segmentsDone).arg(task.segmentsTotal);
        if (speed > 0)
            text += QStringLiteral(" \u00b7 ") + speedText(speed);
        return text;
    }
    case DownloadState::Remuxing:
        return tr("wrapping the stream into an MP4");
    case DownloadState::Ready:
        return ByteCount::kilobytesOrMegabytes(task.bytes);
    case DownloadState::Failed:
        return task.error ? DownloadError::plain(*task.error) : tr("the download failed");
    case DownloadState::Cancelled:
        return tr("cancelled");
    }
    return {};
}

QString DownloadRow::tone() const
{
    return task.state == DownloadState::Ready    ? QStringLiteral("brand")
           : task.state == DownloadState::Failed ? QStringLiteral("warn")
                                                 : QStringLiteral("dim");
}

// How a button of the queue's table is drawn and read.
DownloadRow::Button DownloadRow::buttonOf(QueueAction action, const QString& title)
{
    switch (action) {
    case QueueAction::Pause:
        return {QStringLiteral("pause-circle"), tr("Pause %1").arg(title), action};
    case QueueAction::Resume:
        return {QStringLiteral("play-circle-outline"), tr("Resume %1").arg(title), action};
    case QueueAction::Play:
        return {QStringLiteral("play-circle-outline"), tr("Play %1").arg(title), action};
    case QueueAction::Retry:
        return {QStringLiteral("retry-circle"), tr("Retry %1").arg(title), action};
    case QueueAction::Remove:
        return {QStringLiteral("trash"), tr("Delete %1").arg(title), action};
    case QueueAction::Cancel:
        break;
    }
    return {QStringLiteral("xmark-circle"), tr("Cancel %1").arg(title), QueueAction::Cancel};
}

std::optional<DownloadRow::Button> DownloadRow::first() const
{
    const auto action = QueueActions::buttons(task.state).first;
    return action ? std::optional<Button>(buttonOf(*action, task.title)) : std::nullopt;
}

std::optional<DownloadRow::Button> DownloadRow::second() const
{
    const auto action = QueueActions::buttons(task.state).second;
    return action ? std::optional<Button>(buttonOf(*action, task.title)) : std::nullopt;
}

// Builds the sections in a fixed order: queue, failed, on disk. An empty section adds no header,
// so no tasks at all gives an empty list. Task rows are keyed by uuid and the others by fixed
// strings with a "header:" or "footer:" prefix, so a row keeps its key from one rebuild to the
// next and the model can match old rows to new ones.
QList<DownloadRow> DownloadRow::rowsOf(const QList<DownloadTask>& tasks, double bytesPerSecond, const std::optional<QString>& trouble)
{
    QList<DownloadRow> rows;
    auto section = [&rows](Section which, const QList<DownloadTask>& list, double speed) {
        for (const DownloadTask& task : list)
            rows << DownloadRow{.key = task.uuid,
                                .kind = Kind::Task,
                                .section = which,
                                .task = task,
                                .speed = speed,
                                .text = {},
                                .speedLine = {},
                                .trouble = std::nullopt};
    };
    const QList<DownloadTask> queue = DownloadManager::queue(tasks);
    if (!queue.isEmpty()) {
        DownloadRow header{.key = QStringLiteral("header:queue"),
                           .kind = Kind::Header,
                           .section = Section::Queue,
                           .task = {},
                           .speed = 0,
                           .text = tr("Queue"),
                           .speedLine = {},
                           .trouble = trouble};
        // Just the first queued task is looked at, so this line relies on the order
        // DownloadManager::queue returns. With a paused task in front, the header has no speed.
        if (queue.first().state == DownloadState::Downloading && bytesPerSecond > 0)
            header.speedLine = speedText(bytesPerSecond);
        rows << header;
        // Queue rows carry the manager's single speed figure, and detail() shows it only for those
        // that are downloading. The other two sections pass 0.
        section(Section::Queue, queue, bytesPerSecond);
    }
    const QList<DownloadTask> failed = DownloadManager::failed(tasks);
    if (!failed.isEmpty()) {
        rows << DownloadRow{.key = QStringLiteral("header:failed"),
                            .kind = Kind::Header,
                            .section = Section::Failed,
                            .task = {},
                            .speed = 0,
                            .text = tr("Failed"),
                            .speedLine = {},
                            .trouble = std::nullopt};
        section(Section::Failed, failed, 0);
    }
    const QList<DownloadTask> finished = DownloadManager::finished(tasks);
    if (!finished.isEmpty()) {
        rows << DownloadRow{.key = QStringLiteral("header:finished"),
                            .kind = Kind::Header,
                            .section = Section::OnDisk,
                            .task = {},
                            .speed = 0,
                            .text = tr("On disk"),
                            .speedLine = {},
                            .trouble = std::nullopt};
        section(Section::OnDisk, finished, 0);
        // For three finished lessons the footer starts "3 lessons", followed by the dot and the
        // size that readyBytes reports for the full task list.
        const QString line = Format::count(finished.size(), tr("%1 lesson"), tr("%1 lessons")) + QStringLiteral(" \u00b7 ") +
                             ByteCount::kilobytesOrMegabytes(DownloadManager::readyBytes(tasks));
        rows << DownloadRow{.key = QStringLiteral("footer:finished"),
                            .kind = Kind::Footer,
                            .section = Section::OnDisk,
                            .task = {},
                            .speed = 0,
                            .text = line,
                            .speedLine = {},
                            .trouble = std::nullopt};
    }
    return rows;
}

QVariant DownloadRowsModel::data(const QModelIndex& index, int role) const
{
    const DownloadRow* row = at(index.row());
    if (!row)
        return {};
    const bool task = row->kind == DownloadRow::Kind::Task;
    switch (role) {
    case KindRole:
        return row->kind == DownloadRow::Kind::Header ? QStringLiteral("header") : task ? QStringLiteral("task") : QStringLiteral("footer");
    case UuidRole:
        return row->task.uuid;
    case Qt::DisplayRole:
    case TitleRole:
        return task ? row->task.title : row->text;
    case StatusRole:
        return task ? row->status() : QString();
    case ToneRole:
        return row->tone();
    case DetailRole:
        return task ? row->detail() : QString();
    case ShowsProgressRole:
        return task && (row->task.state == DownloadState::Downloading || row->task.state == DownloadState::Remuxing);
    case FractionRole:
        return row->task.state == DownloadState::Remuxing ? 1.0 : row->task.fraction();
    case ButtonsRole: {
        QVariantList buttons;
        if (!task)
            return buttons;
        for (const auto& button : {row->first(), row->second()}) {
            if (button)
                buttons << QVariantMap{{QStringLiteral("icon"), button->icon},
                                       {QStringLiteral("label"), button->label},
                                       {QStringLiteral("action"), QueueActions::name(button->action)},
                                       {QStringLiteral("destructive"), QueueActions::destructive(button->action)}};
        }
        return buttons;
    }
    case SpeedLineRole:
        return row->speedLine;
    case TroubleRole:
        return row->trouble.value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> DownloadRowsModel::roleNames() const
{
    return {{KindRole, "kind"},
            {UuidRole, "uuid"},
            {TitleRole, "title"},
            {StatusRole, "status"},
            {ToneRole, "tone"},
            {DetailRole, "detail"},
            {ShowsProgressRole, "showsProgress"},
            {FractionRole, "fraction"},
            {ButtonsRole, "buttons"},
            {SpeedLineRole, "speedLine"},
            {TroubleRole, "trouble"}};
}

DownloadsViewModel::DownloadsViewModel(QObject* parent)
    : QObject(parent), file(DownloadManager::defaultStorePath()), model(new DownloadRowsModel(this))
{
    // The owner replaces its queue file on each save: the folder is watched too, so the new file
    // is noticed and followed again.
    connect(&watcher, &QFileSystemWatcher::fileChanged, this, [this] { readFile(); });
    connect(&watcher, &QFileSystemWatcher::directoryChanged, this, [this] { readFile(); });
    // Together with the check in soon() this makes one rebuild out of a burst of reports.
    pending.setSingleShot(true);
    pending.setInterval(progressEvery);
    connect(&pending, &QTimer::timeout, this, &DownloadsViewModel::rebuild);
}

void DownloadsViewModel::setDownloads(DownloadManager* downloads)
{
    if (manager == downloads)
        return;
    if (manager)
        disconnect(manager, nullptr, this, nullptr);
    manager = downloads;
    if (manager) {
        // Every change goes through the keyed list: a progress report updates its one row. Tasks
        // that come, go or change state show at once; progress and speed at most every 100 ms
        // (hundreds of reports a second on a fast link would each cost a frame).
        connect(manager, &DownloadManager::tasksChanged, this, &DownloadsViewModel::rebuild);
        connect(manager, &DownloadManager::taskChanged, this, &DownloadsViewModel::soon);
        connect(manager, &DownloadManager::bytesPerSecondChanged, this, &DownloadsViewModel::soon);
    }
    emit downloadsChanged();
    readFile();
}

void DownloadsViewModel::setQueueFile(const QString& path)
{
    if (file == path)
        return;
    file = path;
    emit queueFileChanged();
    readFile();
}

QList<DownloadTask> DownloadsViewModel::tasks() const
{
    return manager ? manager->tasks() : fromFile;
}

bool DownloadsViewModel::canClear() const
{
    return !readOnly() && !DownloadManager::finished(tasks()).isEmpty();
}

// Starts from nothing on every call: old watches and old tasks go first, then the file is followed
// and read if no manager is set. A missing, unreadable or undecodable file leaves an empty list.
void DownloadsViewModel::readFile()
{
    if (building)
        return;
    // Qt's watcher stops following a file that was removed or renamed over, so the paths are added
    // afresh each time. The emptiness checks avoid the warning Qt prints when asked to remove an
    // empty list.
    if (!watcher.files().isEmpty())
        watcher.removePaths(watcher.files());
    if (!watcher.directories().isEmpty())
        watcher.removePaths(watcher.directories());
    fromFile.clear();
    if (!manager && !file.isEmpty()) {
        const QFileInfo info(file);
        // The folder is watched even when the file does not exist yet, so its first save is
        // noticed.
        if (info.dir().exists())
            watcher.addPath(info.absolutePath());
        QFile queue(file);
        if (queue.open(QIODevice::ReadOnly)) {
            // Watched before it is read, so a write that lands during the read still brings
            // another signal.
            watcher.addPath(file);
            fromFile = DownloadTask::decode(queue.readAll()).value_or(QList<DownloadTask>());
        }
    }
    // Runs even when nothing was read, so rows from an earlier source do not linger.
    rebuild();
}

void DownloadsViewModel::soon()
{
    // A running timer is left alone. Restarting it on each report would push the rebuild back for
    // as long as reports kept coming; as it is, reports at 0, 30 and 60 ms share the one rebuild
    // due at 100 ms.
    if (!pending.isActive())
        pending.start();
}

void DownloadsViewModel::setCard(DownloadCard* card)
{
    if (downloadCard == card)
        return;
    if (downloadCard)
        disconnect(downloadCard, nullptr, this, nullptr);
    downloadCard = card;
    if (downloadCard)
        connect(downloadCard, &DownloadCard::troubleChanged, this, &DownloadsViewModel::rebuild);
    emit downloadsChanged();
    rebuild();
}

void DownloadsViewModel::rebuild()
{
    pending.stop();
    const double speed = manager ? manager->bytesPerSecond() : 0;
    const std::optional<QString> trouble = downloadCard ? downloadCard->trouble() : std::nullopt;
    model->replace(DownloadRow::rowsOf(tasks(), speed, trouble));
    emit rowsChanged();
}

void DownloadsViewModel::perform(const QString& action, const QString& uuid)
{
    const auto chosen = QueueActions::named(action);
    const auto task = manager ? manager->task(uuid) : std::nullopt;
    if (!chosen || !task)
        return;
    if (*chosen == QueueAction::Play) {
        if (const auto lesson = QueueActions::allows(task->state, *chosen) ? lessonOf(*task) : std::nullopt; lesson && playerCoordinator) {
            playerCoordinator->setQueue({*lesson});
            playerCoordinator->setLesson(*lesson);
        }
        return;
    }
    const DownloadManager::Performed done = manager->perform(*chosen, uuid);
    // A placed lesson deleted from here comes back with Undo, its line in Downloads too.
    if (*chosen == QueueAction::Remove && undoer && done.trashed && task->path)
        undoer->offer({{*done.trashed, *task->path, task->title, {}, std::nullopt, {*task}}});
}

// Makes a playable lesson from a task, or nothing if the task has no path. The absolute file path
// serves as both id and url, while the task's uuid is kept as itemId.
std::optional<Lesson> DownloadsViewModel::lessonOf(const DownloadTask& task)
{
    if (!task.path)
        return std::nullopt;
    const QFileInfo info(*task.path);
    Lesson lesson;
    lesson.id = info.absoluteFilePath();
    lesson.url = info.absoluteFilePath();
    lesson.title = task.title;
    lesson.role = task.role;
    lesson.quality = task.actualQuality;
    lesson.seconds = task.durationSec;
    // The size is taken from the disk, not from the task, and is 0 when the file is no longer
    // there.
    lesson.bytes = info.exists() ? info.size() : 0;
    lesson.itemId = task.uuid;
    return lesson;
}

void DownloadsViewModel::clearFinished()
{
    if (manager)
        manager->clearFinished();
}

} // namespace orvelle
