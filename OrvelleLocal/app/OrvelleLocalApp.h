#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvelle {

class LibraryStore;
class CatalogueStore;
class DemoSite;
class PreferencesStore;
class ProgressStore;
class FolderPickerPresenter;
class DownloadManager;
class InProcessActivityService;
class QueueOwner;
class SegmentDownloader;

// Owns the long-lived stores, created once in start-up order, and wires them to each other.
class OrvelleLocalApp : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl documentsURL READ documentsURL CONSTANT)
    Q_PROPERTY(QString pickerNote READ pickerNote NOTIFY pickerNoteChanged)
    // Why this app does not run the download queue (another process does), or empty.
    Q_PROPERTY(QString downloadsNote READ downloadsNote NOTIFY downloadsNoteChanged)
public:
    // `demo` starts the embedded demo site and uses it; without a configured site it is used anyway.
    explicit OrvelleLocalApp(bool demo = false, QObject* parent = nullptr);
    ~OrvelleLocalApp() override;

    [[nodiscard]] LibraryStore* store() const { return libraryStore; }
    [[nodiscard]] PreferencesStore* prefs() const { return preferences; }
    [[nodiscard]] CatalogueStore* catalogue() const { return catalogueStore; }
    [[nodiscard]] ProgressStore* progress() const { return progressStore; }
    [[nodiscard]] QUrl documentsURL() const;
    [[nodiscard]] QString pickerNote() const { return note; }
    [[nodiscard]] DownloadManager* downloads() const { return manager.get(); }
    [[nodiscard]] QString downloadsNote() const { return queueRefusal; }
    // The window was shown, hidden or restored (not a mere change of focus): the queue is woken.
    void windowShownChanged(bool shown);

    // A folder handed over by another program (or on the command line) becomes the library; the
    // previous library's lessons move only if the user says so (acceptMove).
    void open(const QString& folder);
    // Moves the previous library's lessons into the opened one, when this process can hold the
    // download queue for the move.
    Q_INVOKABLE void acceptMove();
    // The folder dialog's answers.
    Q_INVOKABLE void beginPicking();
    Q_INVOKABLE void folderPicked(const QList<QUrl>& urls);
    Q_INVOKABLE void pickingCancelled();

signals:
    void pickerNoteChanged();
    void downloadsNoteChanged();

private:
    QSettings defaults;
    LibraryStore* libraryStore = nullptr;
    PreferencesStore* preferences = nullptr;
    CatalogueStore* catalogueStore = nullptr;
    std::unique_ptr<DemoSite> demoSite;
    ProgressStore* progressStore = nullptr;
    FolderPickerPresenter* presenter = nullptr;
    QString note;
    std::unique_ptr<QueueOwner> queueOwner;
    QString queueRefusal;
    std::unique_ptr<InProcessActivityService> activities;
    std::unique_ptr<SegmentDownloader> downloader;
    std::unique_ptr<DownloadManager> manager;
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
