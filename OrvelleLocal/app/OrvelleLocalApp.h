#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

Q_MOC_INCLUDE("card/DownloadCard.h")
Q_MOC_INCLUDE("catalogue/CatalogueStore.h")
Q_MOC_INCLUDE("downloads/DownloadManager.h")
Q_MOC_INCLUDE("library/LibraryStore.h")
Q_MOC_INCLUDE("planning/PreferencesStore.h")
Q_MOC_INCLUDE("playback/PlayerCoordinator.h")
Q_MOC_INCLUDE("playback/ProgressStore.h")
Q_MOC_INCLUDE("app/DeleteUndo.h")
Q_MOC_INCLUDE("app/ShareDialog.h")

namespace orvelle {

class LibraryStore;
class CatalogueStore;
class DemoSite;
class PlayerCoordinator;
class PreferencesStore;
class ProgressStore;
class DownloadManager;
class LauncherEntry;
class DesktopNotifier;
class QueueRun;
class CardHostLink;
class QueueOwner;
class SegmentDownloader;
class ShareDialog;
class DeleteUndo;
class RendererDirectory;
class DownloadCard;

// The application object: owns the long-lived stores, created once in start-up order, wires them
// to each other, and is the one root object the screens are given.
class OrvelleLocalApp : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the program makes the one app object")
    Q_PROPERTY(orvelle::LibraryStore* store READ store CONSTANT)
    Q_PROPERTY(orvelle::PlayerCoordinator* player READ player CONSTANT)
    Q_PROPERTY(orvelle::PreferencesStore* prefs READ prefs CONSTANT)
    Q_PROPERTY(orvelle::CatalogueStore* catalogue READ catalogue CONSTANT)
    Q_PROPERTY(orvelle::ProgressStore* progress READ progress CONSTANT)
    // Absent while another process (orvelle download) runs the queue.
    Q_PROPERTY(orvelle::DownloadManager* downloads READ downloads NOTIFY downloadsChanged)
    Q_PROPERTY(orvelle::DownloadCard* card READ card NOTIFY downloadsChanged)
    Q_PROPERTY(orvelle::ShareDialog* shareDialog READ shareDialog CONSTANT)
    // The last delete, offered for undoing.
    Q_PROPERTY(orvelle::DeleteUndo* deletions READ deletions CONSTANT)
    // Why this app does not run the download queue (another process does), or empty.
    Q_PROPERTY(QString downloadsNote READ downloadsNote NOTIFY downloadsNoteChanged)
public:
    // `demo` starts the embedded demo site and uses it; without a configured site it is used anyway.
    explicit OrvelleLocalApp(bool demo = false, QObject* parent = nullptr);
    ~OrvelleLocalApp() override;

    [[nodiscard]] LibraryStore* store() const { return libraryStore; }
    [[nodiscard]] PlayerCoordinator* player() const { return playerCoordinator; }
    [[nodiscard]] PreferencesStore* prefs() const { return preferences; }
    [[nodiscard]] CatalogueStore* catalogue() const { return catalogueStore; }
    [[nodiscard]] ProgressStore* progress() const { return progressStore; }
    [[nodiscard]] DownloadManager* downloads() const { return manager.get(); }
    // The download card of the queue this process runs (none while another process runs it).
    [[nodiscard]] DownloadCard* card() const { return downloadCard.get(); }
    [[nodiscard]] ShareDialog* shareDialog() const { return sharing; }
    [[nodiscard]] DeleteUndo* deletions() const { return undo; }
    [[nodiscard]] QString downloadsNote() const { return queueRefusal; }
    // The TVs and media players on the network, looked for once the output menu first opens.
    [[nodiscard]] RendererDirectory* renderers();
    // The embedded demo site when the app runs on it (tests and the tour steer its faults).
    [[nodiscard]] DemoSite* demo() const { return demoSite.get(); }
    // The window was shown, hidden or restored (not a mere change of focus): the queue is woken.
    void windowShownChanged(bool shown);
    // The user closed the window. While lessons download the app goes on without it (true): the
    // player stops, the desktop says so, and the app ends with the queue (windowlessRunEnded).
    // False when nothing downloads: the app may end now.
    bool windowClosed();

    // A folder handed over by another program (or on the command line) becomes the library; the
    // previous library's lessons move only if the user says so (acceptMove).
    Q_INVOKABLE void open(const QString& folder);
    // What was dropped on the window: a folder opens as the library (asking before it moves
    // anything, as from the command line), lesson files play as a queue; anything else is left.
    Q_INVOKABLE void openDropped(const QList<QUrl>& urls);
    // What a launch was given (a path or a file:// URL, from a file manager too) as the folder to
    // open: a folder as it is; a lesson file opens the library holding it, else its own folder.
    [[nodiscard]] static QString folderFor(const QString& argument);
    // The arguments of a launch that are lesson files (paths or file:// URLs), as absolute paths.
    [[nodiscard]] static QStringList lessonFiles(const QStringList& arguments);
    // The user is in one of the app's windows: it is active and holds the keyboard. Qt on Wayland
    // can report the app active after its last window lost the focus (or was hidden).
    [[nodiscard]] static bool inFront();
    // Lesson files handed over ("Open with" of a file manager): the player opens on the first,
    // with all of them as its queue. A file the library lists plays as the library lists it (its
    // title, the key its progress is kept under): before the library's first reading, once read.
    void playFiles(const QStringList& files);
    // Moves the previous library's lessons into the opened one, when this process can hold the
    // download queue for the move.
    Q_INVOKABLE void acceptMove();
    // A folder chosen in the location sheet becomes the library and its lessons follow: refused
    // (the store's message says why) while another process runs the queue.
    Q_INVOKABLE bool choose(const QString& folder);

signals:
    void downloadsChanged();
    // The user asked to see the app (a notification's "Open").
    void openRequested();
    void downloadsNoteChanged();
    // The queue ran out while the window was closed.
    void windowlessRunEnded();

private:
    // The window was closed while lessons downloaded, and not shown since.
    bool windowless = false;
    // The lessons left in a queue that runs (0 when it is paused or empty).
    [[nodiscard]] qint64 lessonsDownloading() const;
    void followWindowlessRun();
    // Lesson files handed over before the library was first read: played once it is.
    QStringList waitingFiles;
    QSettings defaults;
    LibraryStore* libraryStore = nullptr;
    PlayerCoordinator* playerCoordinator = nullptr;
    PreferencesStore* preferences = nullptr;
    CatalogueStore* catalogueStore = nullptr;
    std::unique_ptr<DemoSite> demoSite;
    std::unique_ptr<RendererDirectory> rendererDirectory;
    ProgressStore* progressStore = nullptr;
    ShareDialog* sharing = nullptr;
    DeleteUndo* undo = nullptr;
    std::unique_ptr<QueueOwner> queueOwner;
    QString queueRefusal;
    std::unique_ptr<CardHostLink> activities;
    // Before the manager: the card hears the manager's last summary as it ends.
    std::unique_ptr<DownloadCard> downloadCard;
    std::unique_ptr<SegmentDownloader> downloader;
    std::unique_ptr<DownloadManager> manager;
    std::unique_ptr<LauncherEntry> launcher;
    std::unique_ptr<QueueRun> queueRun;
    DesktopNotifier* notifier = nullptr;
    // When a run of the queue ends, the desktop is told (unless the app is in front).
    void tellQueueEnd();
    // The queue's progress and lessons left on the app's task-bar entry.
    void showOnLauncher();
    QString cdnBase;
    std::optional<bool> windowShown;
    // Runs the download queue if no other process does; false (and the owner's sentence as
    // downloadsNote) otherwise. Asked again before a move, as the other process may have ended.
    bool takeQueue();
    static constexpr std::chrono::seconds queueRetry{1};
    void installMoveHooks();
    void holdQueueForMove(std::function<void()> ready);
    void sync();
};

} // namespace orvelle
