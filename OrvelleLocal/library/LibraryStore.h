#pragma once

#include "catalogue/CatalogIndex.h"
#include "LibraryMigration.h"
#include "LibraryPick.h"
#include "LibraryScan.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stop_token>

class QSettings;

namespace orvelle {

// Where the library is and what is in it: restores and remembers the chosen folder, examines new
// choices and scans off the main thread, and applies results only while they still belong to the
// current root (scans) or the current examination (token).
class LibraryStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString rootURL READ rootURL NOTIFY rootURLChanged)
    Q_PROPERTY(QString rootName READ rootName NOTIFY rootURLChanged)
    Q_PROPERTY(bool isCloudRoot READ isCloudRoot NOTIFY rootURLChanged)
    Q_PROPERTY(QString filesLocation READ filesLocation NOTIFY rootURLChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(QString message READ messageText NOTIFY messageChanged)
    Q_PROPERTY(QString preparing READ preparingText NOTIFY preparingChanged)
    Q_PROPERTY(QStringList candidates READ candidates NOTIFY candidatesChanged)
    Q_PROPERTY(QString lastPickSummary READ lastPickSummary NOTIFY lastPickChanged)
    Q_PROPERTY(bool moving READ isMoving NOTIFY movingChanged)
    Q_PROPERTY(bool unavailable READ isUnavailable NOTIFY rootURLChanged)

public:
    // Runs restore() at once: the saved folder, else the documents folder or a library found in it.
    LibraryStore(QSettings& defaults, const QString& documents, QObject* parent = nullptr);
    ~LibraryStore() override;

    static QString relativePathKey() { return QStringLiteral("library.relativePath"); }
    static QString bookmarkKey() { return QStringLiteral("library.bookmark"); }
    // The folder a move was carrying lessons out of, while it runs: a move cut short by the end of
    // the process goes on at the next start.
    static QString movingFromKey() { return QStringLiteral("library.movingFrom"); }
    static QString ownFolderName() { return QStringLiteral("Orvelle Local"); }
    static QString busyOpeningText();
    static QString busyMovingText();
    static QString cannotRememberText();
    static QString waitingText(qsizetype n);
    // Waits for the folder work started so far (scans, searches, moves) to end; for tests and a
    // clean quit.
    static bool waitForFolderWork(int msecs = -1);
    static QString emptyOwnFolderText();
    static QString emptyFolderText();
    static QString stoppedText();
    static QString unavailableText(const QString& folder);

    [[nodiscard]] const std::optional<LibraryScan>& scan() const { return current; }
    [[nodiscard]] bool scanning() const { return isScanning; }
    [[nodiscard]] const std::optional<QString>& message() const { return note; }
    [[nodiscard]] QString messageText() const { return note.value_or(QString()); }
    [[nodiscard]] QString rootName() const { return name.value_or(QString()); }
    [[nodiscard]] bool isCloudRoot() const { return cloudRoot; }
    [[nodiscard]] QStringList candidates() const { return found; }
    // The library folders the location sheet found in the documents folder.
    void setCandidates(const QStringList& folders);
    [[nodiscard]] QString rootURL() const { return chosenRoot.value_or(QString()); }
    [[nodiscard]] const std::optional<QString>& preparing() const { return preparingName; }
    [[nodiscard]] QString preparingText() const { return preparingName.value_or(QString()); }
    [[nodiscard]] const std::optional<LibraryPick>& lastPick() const { return lastPicked; }
    [[nodiscard]] QString lastPickSummary() const { return lastPicked ? lastPicked->summary() : QString(); }
    [[nodiscard]] bool isMoving() const { return moving.has_value(); }
    [[nodiscard]] const std::optional<LibraryMigration::Progress>& movingProgress() const { return moving; }
    [[nodiscard]] const CatalogIndex& catalogue() const { return adopted; }
    [[nodiscard]] const CatalogIndex& resolved() const { return resolvedIndex; }
    [[nodiscard]] const QString& documents() const { return documentsFolder; }
    [[nodiscard]] const std::optional<QString>& scoped() const { return scopedFolder; }
    // The folder scans read: `scoped` when present, else the documents folder.
    [[nodiscard]] QString libraryRoot() const { return scopedFolder.value_or(documentsFolder); }
    [[nodiscard]] bool hasFolder() const { return scopedFolder.has_value(); }
    [[nodiscard]] bool isCurrent(const QString& url) const;
    [[nodiscard]] QString filesLocation() const;
    [[nodiscard]] bool isInsideDocuments(const QString& url) const;
    [[nodiscard]] QString relativePath(const QString& url) const;

    // Makes `url` the library and moves the previous library's lessons into it. Returns false when
    // refused (the reason becomes the message).
    Q_INVOKABLE bool choose(const QString& url);
    // Makes `url` the library without moving anything (a folder opened from the command line or the
    // file manager). When the previous library holds lessons a move would carry, the store asks
    // (`pendingMove`) and moves them only on acceptMove().
    Q_INVOKABLE bool open(const QString& url);
    // The move asked about: how many lessons, from which folder into which (their names).
    struct PendingMove
    {
        qint64 lessons = 0;
        QString from;
        QString to;
    };
    [[nodiscard]] std::optional<PendingMove> pendingMove() const;
    Q_INVOKABLE void acceptMove();
    Q_INVOKABLE void declineMove();
    // A refusal from outside the store (the download queue is another process's), as the message.
    void refuse(const QString& why) { setMessage(why); }
    // The saved library folder is not there (a drive not mounted): the own folder is shown meanwhile,
    // the saved choice is kept.
    [[nodiscard]] bool isUnavailable() const { return missingFolder.has_value(); }
    Q_INVOKABLE void forget();
    Q_INVOKABLE void stopPreparing();
    Q_INVOKABLE void rescan();
    void adopt(const CatalogIndex& catalog);

    // Carries the previous root's lessons into the new one off the main thread, publishing progress
    // as `moving`, then releases `releasing` and reports the outcome as the message.
    void moveLibrary(const QString& from, const QString& to, const std::optional<QString>& releasing);
    // A move awaits the guard (it calls `ready` once nothing writes into the library any more)
    // before the first file is touched; libraryMoved tells when the files have moved. Only a
    // process with a guard (the queue's owner) moves, or goes on with a move an earlier run left.
    using MoveGuard = std::function<void(std::function<void()> ready)>;
    void setMoveGuard(MoveGuard guard) { moveGuard = std::move(guard); }
    // How files move (tests put a failing or cross-device mover here).
    LibraryMigration::FileMover fileMover = LibraryMigration::moveFile;

signals:
    // The lessons moved from `from` to `to`; told before the move is forgotten, so the queue
    // follows them first.
    void libraryMoved(const QString& from, const QString& to);
    void rootURLChanged();
    void scanningChanged();
    void scanChanged();
    void messageChanged();
    void preparingChanged();
    void candidatesChanged();
    void lastPickChanged();
    void movingChanged();
    void moveQuestionChanged();

private:
    struct MoveQuestion
    {
        QString from;
        QString to;
        std::optional<QString> releasing;
        qint64 lessons = 0;
    };
    void restore();
    bool attachSavedPath();
    void attach(const QString& url, bool persist, bool scopeStarted, std::optional<bool> isCloud);
    void adoptOwnFolder();
    enum class Carry
    {
        Move,
        Ask
    };
    bool pick(const QString& url, Carry carry);
    void apply(const LibraryPick& pick, const QString& previous, const std::optional<QString>& previousScoped, Carry carry);
    void ask(const QString& previous, const QString& target, const std::optional<QString>& previousScoped);
    void setQuestion(std::optional<MoveQuestion> value);
    void adoptOwnFolderWhileMissing(const QString& folder);
    void setMessage(std::optional<QString> text);
    void setMoving(std::optional<LibraryMigration::Progress> value);
    void setRoot(std::optional<QString> scoped, const QString& root, const QString& displayName, bool cloud);
    void publish(const QString& scannedRoot, quint64 generation, CatalogIndex merged, LibraryScan result);

    QSettings& defaults;
    const QString documentsFolder;
    std::optional<LibraryScan> current;
    bool isScanning = false;
    std::optional<QString> note;
    std::optional<QString> name;
    bool cloudRoot = false;
    QStringList found;
    std::optional<QString> chosenRoot;
    std::optional<LibraryMigration::Progress> moving;
    std::optional<QString> preparingName;
    std::optional<LibraryPick> lastPicked;
    std::optional<quint64> preparingToken;
    quint64 nextToken = 1;
    CatalogIndex adopted;
    CatalogIndex resolvedIndex;
    std::optional<QString> scopedFolder;
    std::optional<QString> missingFolder;
    MoveGuard moveGuard;
    std::stop_source moveStop;
    std::optional<MoveQuestion> question;
    quint64 questionToken = 0;
    quint64 scanGeneration = 0;
    quint64 publishedGeneration = 0;
};

} // namespace orvelle
