#pragma once

#include <QCoreApplication>

#include "card/DownloadCard.h"
#include "downloads/DownloadManager.h"
#include "downloads/DownloadTask.h"
#include "KeyedListModel.h"
#include "library/Lesson.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

Q_MOC_INCLUDE("playback/PlayerCoordinator.h")
Q_MOC_INCLUDE("app/DeleteUndo.h")

namespace orvelle {

class DeleteUndo;
class DownloadManager;
class PlayerCoordinator;

// One line of the Downloads list: a section's header, a task, or the finished section's footer.
struct DownloadRow
{
    Q_DECLARE_TR_FUNCTIONS(orvelle::DownloadRow)

public:
    enum class Kind
    {
        Header,
        Task,
        Footer
    };
    enum class Section
    {
        Queue,
        Failed,
        OnDisk
    };
    QString key;
    Kind kind = Kind::Task;
    Section section = Section::Queue;
    DownloadTask task;
    double speed = 0;               // the queue's speed on queue rows, else 0
    QString text;                   // header: its title; footer: its line
    QString speedLine;              // queue header: "{speed}/s" while the first task downloads
    std::optional<QString> trouble; // queue header: the download card's problem
    friend bool operator==(const DownloadRow&, const DownloadRow&) = default;

    // The row's texts and buttons as the screen shows them.
    [[nodiscard]] QString status() const;
    [[nodiscard]] QString detail() const;
    // "brand", "warn" or "dim".
    [[nodiscard]] QString tone() const;
    struct Button
    {
        QString icon;
        QString label;
        QueueAction action;
    };
    [[nodiscard]] std::optional<Button> first() const;
    [[nodiscard]] std::optional<Button> second() const;
    static Button buttonOf(QueueAction action, const QString& title);

    // "12.3 MB/s": the speed truncated to whole bytes, as a byte count.
    [[nodiscard]] static QString speedText(double bytesPerSecond);
    // The whole list for a queue: sections in order, each present only when it holds a task.
    [[nodiscard]] static QList<DownloadRow> rowsOf(const QList<DownloadTask>& tasks, double bytesPerSecond,
                                                   const std::optional<QString>& trouble);
};

class DownloadRowsModel : public KeyedListModel<DownloadRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Downloads model")
public:
    enum Role
    {
        KindRole = Qt::UserRole + 1,
        UuidRole,
        TitleRole,
        StatusRole,
        ToneRole,
        DetailRole,
        ShowsProgressRole,
        FractionRole,
        ButtonsRole,
        SpeedLineRole,
        TroubleRole,
    };
    using KeyedListModel::KeyedListModel;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

protected:
    [[nodiscard]] QString keyOf(const DownloadRow& row) const override { return row.key; }
};

// The Downloads tab: the queue, what failed and what is on disk, live from the download manager,
// with each row's actions. While another process runs the queue, its queue file is shown as it
// changes, and nothing can be acted on.
class DownloadsViewModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(orvelle::DownloadManager* downloads READ downloads WRITE setDownloads NOTIFY downloadsChanged)
    Q_PROPERTY(orvelle::DownloadCard* card READ card WRITE setCard NOTIFY downloadsChanged)
    Q_PROPERTY(orvelle::PlayerCoordinator* player MEMBER playerCoordinator NOTIFY playerChanged)
    // Where a deleted lesson is offered for undoing.
    Q_PROPERTY(orvelle::DeleteUndo* undo MEMBER undoer NOTIFY undoChanged)
    // The queue file followed while the manager is absent (default: the app's queue file).
    Q_PROPERTY(QString queueFile READ queueFile WRITE setQueueFile NOTIFY queueFileChanged)
    Q_PROPERTY(QString queueNote MEMBER note NOTIFY queueNoteChanged)
    Q_PROPERTY(bool readOnly READ readOnly NOTIFY downloadsChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY rowsChanged)
    Q_PROPERTY(bool canClear READ canClear NOTIFY rowsChanged)
    // The active lessons, this process's or the queue file's (the tab's badge).
    Q_PROPERTY(int activeCount READ activeCount NOTIFY rowsChanged)
    Q_PROPERTY(orvelle::DownloadRowsModel* rows READ rows CONSTANT)
public:
    explicit DownloadsViewModel(QObject* parent = nullptr);

    [[nodiscard]] DownloadManager* downloads() const { return manager; }
    void setDownloads(DownloadManager* downloads);
    // The card of the queue (why it cannot show is said on the running row).
    [[nodiscard]] DownloadCard* card() const { return downloadCard; }
    void setCard(DownloadCard* card);
    [[nodiscard]] QString queueFile() const { return file; }
    void setQueueFile(const QString& path);
    [[nodiscard]] bool readOnly() const { return manager == nullptr; }
    [[nodiscard]] bool empty() const { return tasks().isEmpty(); }
    [[nodiscard]] bool canClear() const;
    [[nodiscard]] int activeCount() const { return int(DownloadManager::activeCount(tasks())); }
    [[nodiscard]] DownloadRowsModel* rows() const { return model; }

    // A row's button: pause, resume, retry, cancel, play or delete of the task `uuid`.
    Q_INVOKABLE void perform(const QString& action, const QString& uuid);
    Q_INVOKABLE void clearFinished();

    // Made by QML: the queue file is read once, when it is known whether this process runs the
    // queue (then the file is not read at all).
    void classBegin() override { building = true; }
    void componentComplete() override
    {
        building = false;
        readFile();
    }
    // The library lesson a finished task plays as: its file (read for its size, 0 when it is gone)
    // with the task's title, role, quality and duration; none without a path.
    [[nodiscard]] static std::optional<Lesson> lessonOf(const DownloadTask& task);

signals:
    void downloadsChanged();
    void playerChanged();
    void undoChanged();
    void queueFileChanged();
    void queueNoteChanged();
    void rowsChanged();

private:
    [[nodiscard]] QList<DownloadTask> tasks() const;
    void rebuild();
    void soon();
    void readFile();

    QPointer<DownloadManager> manager;

    QPointer<DownloadCard> downloadCard;
    QPointer<PlayerCoordinator> playerCoordinator;
    QPointer<DeleteUndo> undoer;
    QString file;
    QString note;
    bool building = false;
    QList<DownloadTask> fromFile;
    QFileSystemWatcher watcher;
    static constexpr std::chrono::milliseconds progressEvery{100};
    QTimer pending;
    DownloadRowsModel* model;
};

} // namespace orvelle
