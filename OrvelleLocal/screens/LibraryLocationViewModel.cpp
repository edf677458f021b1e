#include "LibraryLocationViewModel.h"

#include "app/OrvelleLocalApp.h"
#include "library/FilesPlace.h"
#include "library/FolderPickerPresenter.h"
#include "library/LibraryLocator.h"
#include "library/LibraryPick.h"
#include "library/LibraryStore.h"
#include "platform/PlatformWords.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace orvelle {

namespace {

constexpr int candidateDepth = 4;
constexpr qint64 candidateBudget = 400;

} // namespace

LibraryLocationViewModel::LibraryLocationViewModel(QObject* parent) : QObject(parent), presenter(new FolderPickerPresenter(this)) {}

LibraryLocationViewModel::~LibraryLocationViewModel() = default;

void LibraryLocationViewModel::setApp(OrvelleLocalApp* app)
{
    if (shell == app)
        return;
    // The old store has to be let go before shell changes, or its signals would still reach this
    // sheet.
    if (shell)
        disconnect(shell->store(), nullptr, this, nullptr);
    shell = app;
    if (app) {
        LibraryStore* store = app->store();
        for (auto signal : {&LibraryStore::rootURLChanged, &LibraryStore::candidatesChanged, &LibraryStore::lastPickChanged,
                            &LibraryStore::movingChanged})
            connect(store, signal, this, &LibraryLocationViewModel::stateChanged);
    }
    // startFolder is announced through appChanged and the values read from the store through
    // stateChanged, so a change of app has to emit both.
    emit appChanged();
    emit stateChanged();
}

QString LibraryLocationViewModel::ownFolderPlace()
{
    return FilesPlace::ownFolder();
}

bool LibraryLocationViewModel::ownFolderCurrent() const
{
    if (!shell)
        return false;
    const LibraryStore* store = shell->store();
    // No scoped folder counts as the app's own folder, and so does a scoped folder that turns out
    // to be the documents folder.
    return !store->scoped() || isDocuments(*store->scoped());
}

QString LibraryLocationViewModel::ownFolderFooter()
{
    return tr("Always there, and no permission needed: %1. A lesson downloaded here lands in it, and coming back to "
              "it moves the lessons collected elsewhere into it.")
        .arg(PlatformWords::ownFolderPlace());
}

QString LibraryLocationViewModel::anyFolderFooter()
{
    return PlatformWords::anyFolderFooter();
}

QVariantList LibraryLocationViewModel::candidates() const
{
    QVariantList out;
    if (!shell)
        return out;
    for (const QString& folder : shell->store()->candidates()) {
        out << QVariantMap{{QStringLiteral("title"), isDocuments(folder) ? tr("Orvelle Local") : QFileInfo(folder).fileName()},
                           {QStringLiteral("subtitle"), path(folder)},
                           {QStringLiteral("current"), shell->store()->isCurrent(folder)},
                           {QStringLiteral("folder"), folder}};
    }
    return out;
}

QStringList LibraryLocationViewModel::steps()
{
    return {PlatformWords::copySteps(1), PlatformWords::copySteps(2), PlatformWords::copySteps(3), PlatformWords::copySteps(4)};
}

QString LibraryLocationViewModel::stepsFooter()
{
    return PlatformWords::copyStepsFooter();
}

QVariantList LibraryLocationViewModel::lastPick() const
{
    if (!shell || !shell->store()->lastPick())
        return {};
    const LibraryPick& pick = *shell->store()->lastPick();
    auto line = [](const QString& text, bool warning) {
        return QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("warning"), warning}};
    };
    QVariantList out{line(pick.summary(), false)};
    // Exactly one access line is added, and the app's own folder is tested first, so it is
    // reported as such even when scopeStarted is also set.
    if (pick.ownFolder)
        out << line(tr("The app's own folder \u2014 no permission needed."), false);
    else if (pick.scopeStarted)
        out << line(tr("Read through the folder's own security scope."), false);
    else
        out << line(tr("No security scope was granted; only the sandbox's own access."), false);
    // The problem comes last and is the one line marked as a warning, so a pick gives two or three
    // lines.
    if (pick.problem)
        out << line(*pick.problem, true);
    return out;
}

QString LibraryLocationViewModel::lastPickFooter()
{
    return PlatformWords::lastPickFooter();
}

QVariantList LibraryLocationViewModel::attempts() const
{
    QVariantList out;
    for (const FolderAccess::Attempt& attempt : tried)
        out << QVariantMap{{QStringLiteral("ok"), attempt.ok},
                           {QStringLiteral("name"), attempt.name},
                           {QStringLiteral("detail"), attempt.detail.value_or(QString())}};
    return out;
}

QString LibraryLocationViewModel::systemLine()
{
    QString version = QCoreApplication::applicationVersion();
    // An application that sets no version is shown as build 0.0.
    if (version.isEmpty())
        version = QStringLiteral("0.0");
    return tr("%1 \u00b7 build %2").arg(PlatformWords::systemName(), version);
}

QString LibraryLocationViewModel::diagnosticsFooter()
{
    return PlatformWords::diagnosticsFooter();
}

bool LibraryLocationViewModel::hasFolder() const
{
    return shell && shell->store()->hasFolder();
}

bool LibraryLocationViewModel::moving() const
{
    return shell && shell->store()->isMoving();
}

QUrl LibraryLocationViewModel::startFolder() const
{
    return shell ? QUrl::fromLocalFile(shell->store()->documents()) : QUrl();
}

QString LibraryLocationViewModel::path(const QString& folder) const
{
    if (!shell)
        return folder;
    const QString documents = LibraryPick::standardised(shell->store()->documents());
    const QString target = LibraryPick::standardised(folder);
    if (target == documents)
        return FilesPlace::ownFolder();
    // The added slash keeps siblings out: with documents at /home/a/Docs, /home/a/Docs2 is
    // returned as it came. For /home/a/Docs/Go/Week1, mid(13) drops the folder and its slash, and
    // the remaining Go/Week1 is shown after the own folder's place with each slash turned into the
    // arrow.
    if (target.startsWith(documents + QLatin1Char('/')))
        return FilesPlace::ownFolder() + tr(" \u203a ") + target.mid(documents.size() + 1).replace(QLatin1Char('/'), tr(" \u203a "));
    return folder;
}

bool LibraryLocationViewModel::isDocuments(const QString& folder) const
{
    return shell && LibraryPick::standardised(folder) == LibraryPick::standardised(shell->store()->documents());
}

void LibraryLocationViewModel::reload()
{
    if (!shell)
        return;
    LibraryStore* store = shell->store();
    // The folder walk is repeated on each reload, but the survey runs here only while no attempts
    // are recorded; openPicker() runs it again after a failure.
    store->setCandidates(LibraryLocator::walk(store->documents(), candidateDepth, candidateBudget).found);
    if (tried.isEmpty())
        survey();
    emit stateChanged();
}

void LibraryLocationViewModel::survey()
{
    tried = FolderAccess::survey(builder);
    emit stateChanged();
}

void LibraryLocationViewModel::chooseOwnFolder()
{
    if (shell)
        shell->choose(shell->store()->documents());
}

void LibraryLocationViewModel::chooseCandidate(const QString& folder)
{
    if (!shell)
        return;
    shell->choose(folder);
    emit closeRequested();
}

bool LibraryLocationViewModel::openPicker()
{
    if (!shell)
        return false;
    const FolderAccess::Outcome outcome = FolderAccess::picker(shell->store()->documents(), builder);
    if (!outcome.ready) {
        setNote(outcome.unavailable);
        survey();
        return false;
    }
    // A note left by an earlier attempt goes before the new one begins.
    setNote({});
    presenter->begin([this](const FolderPickerPresenter::Result& result) {
        if (result.folder) {
            setNote({});
            // shell is a QPointer and may have become null while the dialog was open. The sheet is
            // asked to close only when choose() returns true, so a refused folder leaves it open.
            if (shell && shell->choose(*result.folder))
                emit closeRequested();
            return;
        }
        // Cancelling is the user's own decision, so it leaves no note and starts no survey; the
        // other failures do both.
        if (!result.failure || *result.failure == FolderPickerPresenter::Failure::Cancelled)
            return;
        setNote(FolderPickerPresenter::text(*result.failure));
        survey();
    });
    return true;
}

void LibraryLocationViewModel::picked(const QUrl& folder)
{
    // A URL that is not a local file reaches the presenter as an empty list, not as a list holding
    // an empty path.
    presenter->picked(folder.isLocalFile() ? QStringList{folder.toLocalFile()} : QStringList{});
}

void LibraryLocationViewModel::pickerCancelled()
{
    presenter->cancelled();
}

void LibraryLocationViewModel::pickerFailed(const QString& reason)
{
    presenter->cancelled(); // the presentation ends; the note below says why
    setNote(FolderAccess::explanation(reason));
    survey();
}

void LibraryLocationViewModel::pickerDidNotAppear()
{
    presenter->didNotAppear();
}

void LibraryLocationViewModel::backToOwnFolder()
{
    // The store's folder is not forgotten in the middle of a move. The reload afterwards walks the
    // documents folder again for candidates.
    if (!shell || shell->store()->isMoving())
        return;
    shell->store()->forget();
    reload();
}

void LibraryLocationViewModel::setNote(const QString& text)
{
    // pickerNote shares stateChanged with many other properties, so an unchanged note must not
    // make bindings read them all again.
    if (note == text)
        return;
    note = text;
    emit stateChanged();
}

} // namespace orvelle
