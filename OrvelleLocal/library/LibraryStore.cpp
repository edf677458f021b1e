#include "LibraryStore.h"

#include "catalogue/PosterStore.h"
#include "platform/BackgroundPriority.h"
#include "platform/ByteCount.h"

#include "FilesPlace.h"
#include "LibraryBootstrap.h"
#include "LibraryLocator.h"
#include "LibraryScanner.h"
#include "platform/FolderBookmark.h"
#include "platform/JSONFile.h"
#include "platform/Logging.h"
#include "platform/OffThread.h"
#include "platform/PlatformWords.h"

#include <mutex>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QThreadPool>

namespace orvelle {

namespace {

// Limits for the search in restore(), which runs on the constructing thread and so holds up
// startup for as long as it takes.
constexpr int startupSearchDepth = 4;
constexpr qint64 startupSearchBudget = 400;

// Folder work runs on the folder pool: a scan of tens of thousands of files takes the cores for a
// while, and the window must keep its frames. Its value reaches the store even when the store
// went meanwhile, so what the work holds is released even so.
template <typename Work, typename Done> void offMainThread(LibraryStore* receiver, Work work, Done done)
{
    offThreadEvenIfGone(WorkPool::Folders, receiver, std::move(work), std::move(done));
}

} // namespace

bool LibraryStore::waitForFolderWork(int msecs)
{
    return poolFor(WorkPool::Folders).waitForDone(msecs);
}

QString LibraryStore::busyOpeningText()
{
    return tr("Still opening the last folder \u2014 try again in a moment.");
}
QString LibraryStore::busyMovingText()
{
    return tr("Still moving the library to the last folder \u2014 try again in a moment.");
}
QString LibraryStore::cannotRememberText()
{
    return tr("That folder could not be remembered. Copy it into the app's own folder instead: %1.").arg(PlatformWords::ownFolderPlace());
}
QString LibraryStore::waitingText(qsizetype n)
{
    return tr("%1 library folders are waiting \u2014 choose one.").arg(n);
}
QString LibraryStore::emptyOwnFolderText()
{
    return tr("Nothing here yet. A lesson fetched in Discover lands in this folder, and one copied into "
              "it from Files is read in place.");
}
QString LibraryStore::emptyFolderText()
{
    return tr("No lessons found. Point the app at the folder that holds Courses, Videos and Commentaries.");
}
QString LibraryStore::stoppedText()
{
    return tr("Left the library where it was.");
}

QString LibraryStore::unavailableText(const QString& folder)
{
    return tr("%1 is not available \u2014 connect the drive, or choose another folder.").arg(folder);
}
std::optional<LibraryStore::PendingMove> LibraryStore::pendingMove() const
{
    if (!question)
        return std::nullopt;
    return PendingMove{question->lessons, QFileInfo(question->from).fileName(), QFileInfo(question->to).fileName()};
}

LibraryStore::LibraryStore(QSettings& defaults, const QString& documents, QObject* parent)
    : QObject(parent), defaults(defaults), documentsFolder(LibraryPick::standardised(documents))
{
    restore();
    // A move the last process did not finish carries on into the library it was going to, in a
    // process that guards moves (its owner sets the move guard at once); others leave it be.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QString unfinished = this->defaults.value(movingFromKey()).toString();
            if (!unfinished.isEmpty() && !missingFolder && !moving && !preparingName && moveGuard)
                moveLibrary(unfinished, libraryRoot(), std::nullopt);
        },
        Qt::QueuedConnection);
}

LibraryStore::~LibraryStore()
{
    // The destructor does not wait for the worker. The completion step then finds no store and
    // leaves the movingFromKey() entry in the settings, which is what lets the next start carry
    // on.
    moveStop.request_stop(); // a move in progress ends after the file in hand
    if (scopedFolder)
        FolderBookmark::stopAccess(*scopedFolder);
}

void LibraryStore::setCandidates(const QStringList& folders)
{
    if (found == folders)
        return;
    found = folders;
    emit candidatesChanged();
}

// Both sides are standardised first, so two spellings of one path count as the same folder.
bool LibraryStore::isCurrent(const QString& url) const
{
    return LibraryPick::standardised(url) == LibraryPick::standardised(libraryRoot());
}

bool LibraryStore::isInsideDocuments(const QString& url) const
{
    return LibraryPick::isInside(url, documentsFolder);
}

QString LibraryStore::relativePath(const QString& url) const
{
    return LibraryPick::relativePath(url, documentsFolder);
}

QString LibraryStore::filesLocation() const
{
    if (!scopedFolder || LibraryPick::standardised(*scopedFolder) == documentsFolder)
        return FilesPlace::ownFolder();
    if (isInsideDocuments(*scopedFolder)) {
        const QString relative = relativePath(*scopedFolder);
        return relative.isEmpty() ? FilesPlace::ownFolder() : FilesPlace::ownFolder() + QStringLiteral(" \u203a ") + relative;
    }
    return FilesPlace::describe(*scopedFolder, cloudRoot);
}

// An unchanged text emits nothing, so callers may set the same message repeatedly without making
// the window update.
void LibraryStore::setMessage(std::optional<QString> text)
{
    if (note == text)
        return;
    note = std::move(text);
    emit messageChanged();
}

void LibraryStore::setMoving(std::optional<LibraryMigration::Progress> value)
{
    if (moving == value)
        return;
    moving = value;
    emit movingChanged();
}

void LibraryStore::moveLibrary(const QString& previous, const QString& target, const std::optional<QString>& previousScoped)
{
    std::optional<QString> release = previousScoped;
    if (release && scopedFolder && LibraryPick::standardised(*scopedFolder) == LibraryPick::standardised(*release))
        release.reset(); // still in use
    if (!LibraryMigration::canMove(previous, target) || !QFileInfo::exists(previous)) {
        if (release)
            FolderBookmark::stopAccess(*release);
        if (defaults.contains(movingFromKey()))
            defaults.remove(movingFromKey());
        setMoving(std::nullopt);
        return;
    }
    setMoving(LibraryMigration::Progress{0, 0, 0, true});
    defaults.setValue(movingFromKey(), previous);
    defaults.sync();
    QPointer<LibraryStore> self(this);
    auto start = [self, previous, target, release] {
        if (!self)
            return;
        const LibraryMigration::FileMover mover = self->fileMover;
        // A move of thousands of quick renames makes thousands of progress values: one task at a
        // time carries the newest to the main thread, so they never pile up in its queue.
        struct NewestProgress
        {
            std::mutex lock;
            std::optional<LibraryMigration::Progress> value;
        };
        auto latest = std::make_shared<NewestProgress>();
        offMainThread(
            self.data(),
            [self, previous, target, mover, latest, stop = self->moveStop.get_token()] {
                return LibraryMigration::run(
                    previous, target,
                    [self, latest](const LibraryMigration::Progress& p) {
                        {
                            std::lock_guard guard(latest->lock);
                            const bool posted = latest->value.has_value();
                            latest->value = p;
                            if (posted)
                                return;
                        }
                        QMetaObject::invokeMethod(
                            QCoreApplication::instance(),
                            [self, latest] {
                                std::optional<LibraryMigration::Progress> newest;
                                {
                                    std::lock_guard guard(latest->lock);
                                    newest = std::exchange(latest->value, std::nullopt);
                                }
                                if (newest && self && self->moving)
                                    self->setMoving(*newest);
                            },
                            Qt::QueuedConnection);
                    },
                    mover, stop);
            },
            [previous, target, release](QPointer<LibraryStore> store, LibraryMigration::Report report) {
                if (!store)
                    return;
                // The queue follows the lessons first: were the move forgotten before, a process ended
                // in between would drop the records of every lesson it carried.
                emit store->libraryMoved(previous, target);
                store->defaults.remove(movingFromKey());
                store->defaults.sync();
                if (release)
                    FolderBookmark::stopAccess(*release);
                store->setMoving(std::nullopt);
                store->rescan();
                const QString note = report.note();
                store->setMessage(note.isEmpty() ? std::nullopt : std::optional<QString>(note));
            });
    };
    // The rest runs as its own main-thread task, after the hook says nothing writes any more.
    QMetaObject::invokeMethod(
        this,
        [self, start] {
            if (!self)
                return;
            if (self->moveGuard)
                self->moveGuard(start);
            else
                start();
        },
        Qt::QueuedConnection);
}

// Replaces all facts about the root before the one signal, so listeners never see a mix of old and
// new. It does not release the old folder's access, which its callers handle, and it clears the
// missing folder, so that has to be set afterwards.
void LibraryStore::setRoot(std::optional<QString> scoped, const QString& root, const QString& displayName, bool cloud)
{
    missingFolder.reset();
    scopedFolder = std::move(scoped);
    chosenRoot = root;
    name = displayName;
    cloudRoot = cloud;
    emit rootURLChanged();
}

// Tries the saved relative path, then the bookmark, then a search of the documents folder, and
// ends at the own folder. A saved choice that cannot be reached now still ends the search, so
// another folder does not quietly take its place.
void LibraryStore::restore()
{
    if (attachSavedPath())
        return;
    const QVariant bookmark = defaults.value(bookmarkKey());
    if (bookmark.isValid()) {
        if (const auto resolved = FolderBookmark::resolve(bookmark.toByteArray())) {
            // A stale bookmark still leads to the folder; passing the flag as `persist` makes
            // attach() store a fresh one.
            attach(resolved->folder, resolved->stale, false, std::nullopt);
            return;
        }
        // A folder on a drive that is not mounted now is still the user's library: kept, not forgotten.
        if (const auto folder = FolderBookmark::folderOf(bookmark.toByteArray())) {
            adoptOwnFolderWhileMissing(*folder);
            return;
        }
        // Neither a folder nor a path can be read from this bookmark, so it is dropped and the
        // next start does not try it again.
        defaults.remove(bookmarkKey());
    }
    found = LibraryLocator::walk(documentsFolder, startupSearchDepth, startupSearchBudget).found;
    emit candidatesChanged();
    // A single find is taken without asking. choose() returns true as soon as the examination has
    // begun, and until that ends libraryRoot() falls back to the documents folder.
    if (found.size() == 1 && choose(found.first()))
        return;
    adoptOwnFolder();
    // Comes after adoptOwnFolder(), whose rescan clears the message.
    if (found.size() > 1)
        setMessage(waitingText(found.size()));
}

// Returns true when a path was saved at all, even if its folder is missing, so that restore() goes
// no further. No saved value and an empty one differ: the first means no choice of this kind, the
// second means the own folder.
bool LibraryStore::attachSavedPath()
{
    const QVariant saved = defaults.value(relativePathKey());
    if (!saved.isValid())
        return false;
    const QString relative = saved.toString();
    if (relative.isEmpty()) {
        adoptOwnFolder();
        return true;
    }
    // The path is kept relative to the documents folder, so it still resolves if that folder has
    // another location at the next start.
    const QString url = QDir::cleanPath(documentsFolder + QLatin1Char('/') + relative);
    const QFileInfo info(url);
    if (!info.isDir() || !info.isReadable()) {
        adoptOwnFolderWhileMissing(url);
        return true;
    }
    attach(url, false, false, std::nullopt);
    return true;
}

void LibraryStore::attach(const QString& url, bool persist, bool scopeStarted, std::optional<bool> isCloud)
{
    // The examination may have begun access already. Starting it here only when it has not keeps
    // one start for the one stopAccess() that follows later.
    if (!scopeStarted)
        FolderBookmark::startAccess(url);
    const QString display =
        LibraryPick::standardised(url) == documentsFolder ? ownFolderName() : QFileInfo(LibraryPick::standardised(url)).fileName();
    // No cloud drive on this platform: a folder is a cloud folder only when the examination said so.
    setRoot(url, url, display, isCloud.value_or(false));
    if (persist) {
        // If no new bookmark can be made, the stored one is left as it was.
        if (const auto bookmark = FolderBookmark::make(url))
            defaults.setValue(bookmarkKey(), *bookmark);
    }
    rescan();
}

void LibraryStore::adoptOwnFolderWhileMissing(const QString& folder)
{
    adoptOwnFolder();
    // Has to follow adoptOwnFolder(), since setRoot() clears this field. The signal is sent a
    // second time because `unavailable` is announced through it and was still false the first
    // time.
    missingFolder = folder;
    emit rootURLChanged();
    setMessage(unavailableText(folder));
}

void LibraryStore::adoptOwnFolder()
{
    // The folders are created before the root is announced and scanned, so both find them in
    // place.
    LibraryBootstrap::createBuckets(documentsFolder);
    setRoot(std::nullopt, documentsFolder, ownFolderName(), false);
    // The old scan is dropped at once here, so its lessons do not appear under the own folder.
    // attach() differs: it leaves the previous scan visible until the new one is published.
    if (current) {
        current.reset();
        emit scanChanged();
    }
    rescan();
}

bool LibraryStore::choose(const QString& url)
{
    return pick(url, Carry::Move);
}

bool LibraryStore::open(const QString& url)
{
    return pick(url, Carry::Ask);
}

bool LibraryStore::pick(const QString& url, Carry carry)
{
    if (moving || preparingName) {
        setMessage(busyOpeningText());
        return false;
    }
    setQuestion(std::nullopt); // a new choice answers an open question: the lessons stay
    const std::optional<QString> previousScoped = scopedFolder;
    const QString previous = LibraryPick::standardised(libraryRoot());
    if (LibraryPick::standardised(url) == documentsFolder) {
        apply(LibraryPick::prepare(url, documentsFolder), previous, previousScoped, carry);
        return true;
    }

    const quint64 token = nextToken++;
    preparingToken = token;
    preparingName = QFileInfo(LibraryPick::standardised(url)).fileName();
    emit preparingChanged();
    offMainThread(
        this, [url, documents = documentsFolder] { return LibraryPick::prepare(url, documents); },
        [token, previous, previousScoped, carry](QPointer<LibraryStore> self, LibraryPick pick) {
            if (!self || self->preparingToken != token) {
                // Gone, stopped or superseded: release what the examination holds.
                if (pick.scopeStarted)
                    FolderBookmark::stopAccess(pick.target);
                return;
            }
            self->preparingToken.reset();
            self->preparingName.reset();
            self->lastPicked = pick;
            emit self->preparingChanged();
            emit self->lastPickChanged();
            self->apply(pick, previous, previousScoped, carry);
        });
    return true;
}

void LibraryStore::apply(const LibraryPick& pick, const QString& previous, const std::optional<QString>& previousScoped, Carry carry)
{
    // The move is under way before the new root is announced, so whoever follows the root (the
    // download queue) sees it and waits for the move instead of starting into the new folder.
    const bool moves = carry == Carry::Move && LibraryMigration::canMove(previous, pick.target) && QFileInfo::exists(previous);
    const bool refused = !pick.ownFolder && !pick.insideDocuments && !pick.bookmark;
    if (moves && !refused)
        setMoving(LibraryMigration::Progress{0, 0, 0, true});
    if (pick.ownFolder) {
        defaults.setValue(relativePathKey(), QString());
        defaults.remove(bookmarkKey());
        adoptOwnFolder();
    } else {
        if (pick.insideDocuments) {
            defaults.setValue(relativePathKey(), relativePath(pick.target));
            defaults.remove(bookmarkKey());
        } else if (pick.bookmark) {
            defaults.setValue(bookmarkKey(), *pick.bookmark);
            defaults.remove(relativePathKey());
        } else {
            if (pick.scopeStarted)
                FolderBookmark::stopAccess(pick.target);
            setMessage(pick.problem.value_or(cannotRememberText()));
            return;
        }
        attach(pick.target, false, pick.scopeStarted, pick.isCloud);
    }
    // The new folder and the move into it are saved in one write: a process ended between two
    // writes left the library pointing at a folder the lessons never reached, with no move to resume.
    if (moves)
        defaults.setValue(movingFromKey(), previous);
    defaults.sync();
    if (carry == Carry::Move)
        moveLibrary(previous, pick.target, previousScoped);
    else
        ask(previous, pick.target, previousScoped);
}

void LibraryStore::ask(const QString& previous, const QString& target, const std::optional<QString>& previousScoped)
{
    const quint64 token = ++questionToken;
    offMainThread(
        this, [previous, target] { return LibraryMigration::lessonsToCarry(previous, target); },
        [token, previous, target, previousScoped](QPointer<LibraryStore> self, qint64 lessons) {
            if (!self || self->questionToken != token || !self->isCurrent(target))
                return;
            if (lessons < 1) {
                if (previousScoped && !self->isCurrent(*previousScoped))
                    FolderBookmark::stopAccess(*previousScoped);
                return;
            }
            self->setQuestion(MoveQuestion{previous, target, previousScoped, lessons});
        });
}

void LibraryStore::setQuestion(std::optional<MoveQuestion> value)
{
    if (!value)
        ++questionToken; // a count still on its way asks nothing
    if (!question && !value)
        return;
    question = std::move(value);
    emit moveQuestionChanged();
}

void LibraryStore::acceptMove()
{
    if (!question || moving)
        return;
    // Copied first, because closing the question destroys the original.
    const MoveQuestion asked = *question;
    setQuestion(std::nullopt);
    // The lessons go only into the folder the question named, not into whatever has become the
    // root since.
    if (!isCurrent(asked.to))
        return;
    setMoving(LibraryMigration::Progress{0, 0, 0, true});
    moveLibrary(asked.from, asked.to, asked.releasing);
}

// The lessons stay where they are, so access to the old folder can end, unless it is the current
// folder again.
void LibraryStore::declineMove()
{
    if (!question)
        return;
    const MoveQuestion asked = *question;
    setQuestion(std::nullopt);
    if (asked.releasing && !isCurrent(*asked.releasing))
        FolderBookmark::stopAccess(*asked.releasing);
}

void LibraryStore::forget()
{
    // A running move still needs its folders and its record in the settings, so forgetting has to
    // wait.
    if (moving) {
        setMessage(busyMovingText());
        return;
    }
    setQuestion(std::nullopt);
    // The posters belonged to the old library's files.
    PosterStore::shared().forget();
    // An examination still running is not interrupted; without a matching token its result is
    // released instead of applied.
    preparingToken.reset();
    if (preparingName) {
        preparingName.reset();
        emit preparingChanged();
    }
    defaults.remove(bookmarkKey());
    defaults.remove(relativePathKey());
    defaults.sync();
    // Released before adoptOwnFolder(), which clears the root without ending access to it.
    if (scopedFolder)
        FolderBookmark::stopAccess(*scopedFolder);
    scopedFolder.reset();
    setMessage(std::nullopt);
    adoptOwnFolder();
}

// The examination runs on to its end on the pool, and only its result is ignored. The library in
// use was not touched yet, so nothing has to be put back.
void LibraryStore::stopPreparing()
{
    if (!preparingName)
        return;
    preparingToken.reset();
    preparingName.reset();
    emit preparingChanged();
    setMessage(stoppedText());
}

void LibraryStore::rescan()
{
    const QString root = libraryRoot();
    const CatalogIndex snapshot = adopted;
    const quint64 generation = ++scanGeneration;
    if (!isScanning) {
        isScanning = true;
        emit scanningChanged();
    }
    if (!missingFolder) // that sentence stands until the folder is back or another is chosen
        setMessage(std::nullopt);
    offMainThread(
        this,
        [root, snapshot] {
            CatalogIndex own =
                CatalogIndex::decode(JSONFile::read(root + QStringLiteral("/.orvelle/catalog.json"))).value_or(CatalogIndex::empty());
            CatalogIndex merged = CatalogIndex::merged(own, snapshot);
            LibraryScan scan = LibraryScanner::scan(root, merged);
            return std::pair{std::move(merged), std::move(scan)};
        },
        [root, generation](QPointer<LibraryStore> self, std::pair<CatalogIndex, LibraryScan> result) {
            if (self)
                self->publish(root, generation, std::move(result.first), std::move(result.second));
        });
}

void LibraryStore::publish(const QString& scannedRoot, quint64 generation, CatalogIndex merged, LibraryScan result)
{
    if (LibraryPick::standardised(libraryRoot()) != LibraryPick::standardised(scannedRoot)) {
        qCDebug(lcLibrary) << "dropped a scan of" << scannedRoot << "after the root became" << libraryRoot();
        return;
    }
    // Scans of one root may finish out of order; an older one never replaces a newer result.
    if (generation < publishedGeneration)
        return;
    publishedGeneration = generation;
    resolvedIndex = std::move(merged);
    // The scan replaced may hold tens of thousands of lessons: it is freed off the main thread.
    if (current)
        runOn(WorkPool::Folders, [old = std::make_shared<LibraryScan>(std::move(*current))] {});
    current = std::move(result);
    const bool empty = current->isEmpty();
    isScanning = false;
    emit scanChanged();
    emit scanningChanged();
    if (empty && !moving && !missingFolder) // the missing folder's sentence says more
        setMessage(scopedFolder && LibraryPick::standardised(*scopedFolder) != documentsFolder ? emptyFolderText() : emptyOwnFolderText());
}

// An empty catalogue never replaces a filled one. Equal generation time and entry count are taken
// to mean the same catalogue, which spares a full rescan: 120 entries after 120 with the same time
// does nothing, while 121 scans again.
void LibraryStore::adopt(const CatalogIndex& catalog)
{
    if (catalog.byId().isEmpty())
        return;
    if (catalog.generatedAt() == adopted.generatedAt() && catalog.byId().size() == adopted.byId().size())
        return;
    // Stored before rescan(), which takes its copy of the catalogue from this member.
    adopted = catalog;
    rescan();
}

} // namespace orvelle

#include "moc_LibraryStore.cpp"
