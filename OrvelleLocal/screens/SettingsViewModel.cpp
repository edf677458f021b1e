#include "SettingsViewModel.h"

#include "app/OrvelleLocalApp.h"
#include "background/BackgroundJournal.h"
#include "card/DownloadCard.h"
#include "downloads/DownloadManager.h"
#include "Format.h"
#include "library/LibraryStore.h"
#include "planning/PreferencesStore.h"
#include "planning/QualityPlan.h"
#include "planning/QualityTier.h"
#include "platform/OffThread.h"
#include "platform/PlatformWords.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>

namespace orvelle {

SettingsViewModel::SettingsViewModel(QObject* parent) : QObject(parent) {}

void SettingsViewModel::setApp(OrvelleLocalApp* app)
{
    if (shell == app)
        return;
    for (const auto& connection : std::as_const(follows))
        disconnect(connection);
    follows.clear();
    shell = app;
    if (app) {
        LibraryStore* store = app->store();
        for (auto signal :
             {&LibraryStore::rootURLChanged, &LibraryStore::messageChanged, &LibraryStore::preparingChanged, &LibraryStore::movingChanged})
            follows << connect(store, signal, this, &SettingsViewModel::folderChanged);
        follows << connect(store, &LibraryStore::scanChanged, this, &SettingsViewModel::scanChanged);
        follows << connect(app->prefs(), &PreferencesStore::qualityPriorityChanged, this, &SettingsViewModel::downloadsChanged);
        auto followQueue = [this] {
            if (DownloadManager* manager = shell ? shell->downloads() : nullptr)
                connect(manager, &DownloadManager::tasksChanged, this, &SettingsViewModel::downloadsChanged, Qt::UniqueConnection);
            if (DownloadCard* card = shell ? shell->card() : nullptr)
                connect(card, &DownloadCard::troubleChanged, this, &SettingsViewModel::refreshCard, Qt::UniqueConnection);
            emit downloadsChanged();
        };
        follows << connect(app, &OrvelleLocalApp::downloadsChanged, this, followQueue);
        followQueue();
        lines = BackgroundJournal::shared().recent(shown);
    }
    emit appChanged();
    emit folderChanged();
    emit downloadsChanged();
    emit journalChanged();
    emit reportChanged();
    emit scanChanged();
    // What the sheet shows of the card once it appears.
    if (app)
        refreshCard();
}

void SettingsViewModel::setPicking(bool picking)
{
    if (isPicking == picking)
        return;
    isPicking = picking;
    emit pickingChanged();
}

QString SettingsViewModel::folderName() const
{
    const QString name = shell ? shell->store()->rootName() : QString();
    return name.isEmpty() ? QStringLiteral("\u2014") : name;
}

QString SettingsViewModel::filesLocation() const
{
    return shell ? shell->store()->filesLocation() : QString();
}

QString SettingsViewModel::source() const
{
    return shell && shell->store()->isCloudRoot() ? PlatformWords::cloudDrive() : tr("On %1").arg(PlatformWords::thisDevice());
}

QString SettingsViewModel::statusLabel() const
{
    if (!shell)
        return {};
    if (shell->store()->isMoving())
        return tr("Moving");
    if (shell->store()->preparing())
        return tr("Reading");
    return {};
}

// Looks at the move before the reading, the same order as statusLabel, so that the value belongs
// to the label beside it.
QString SettingsViewModel::statusValue() const
{
    if (!shell)
        return {};
    if (const auto& moving = shell->store()->movingProgress())
        return moving->label();
    return shell->store()->preparingText();
}

QString SettingsViewModel::message() const
{
    return shell && statusLabel().isEmpty() ? shell->store()->messageText() : QString();
}

bool SettingsViewModel::canChoose() const
{
    return shell && !shell->store()->isMoving() && !shell->store()->preparing();
}

bool SettingsViewModel::showForget() const
{
    return shell && shell->store()->hasFolder();
}

// Looser than canChoose: a folder still being read can be forgotten, one being moved cannot.
bool SettingsViewModel::canForget() const
{
    return shell && !shell->store()->isMoving();
}

QString SettingsViewModel::folderFooter()
{
    return PlatformWords::settingsFolderFooter();
}

// The order runs from most to least preferred, so its first label stands for the whole setting; a
// dash shows when there is no app or no order.
QString SettingsViewModel::quality() const
{
    const QStringList order = shell ? shell->prefs()->qualityPriority() : QStringList();
    return order.isEmpty() ? QStringLiteral("\u2014") : order.first();
}

qint64 SettingsViewModel::queued() const
{
    DownloadManager* manager = shell ? shell->downloads() : nullptr;
    return manager ? manager->activeCount() : 0;
}

QString SettingsViewModel::inQueue() const
{
    return QString::number(queued());
}

QString SettingsViewModel::onDisk() const
{
    DownloadManager* manager = shell ? shell->downloads() : nullptr;
    return Format::size(manager ? manager->readyBytes() : 0);
}

QString SettingsViewModel::downloadsFooter()
{
    return PlatformWords::settingsDownloadsFooter();
}

QVariantList SettingsViewModel::qualities() const
{
    QVariantList out;
    if (!shell)
        return out;
    for (const QString& label : shell->prefs()->qualityPriority()) {
        // A label without a known tier keeps its row with an empty tier text, so the result stays
        // index for index with the stored order.
        const auto tier = QualityTier::byLabel(label);
        out << QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("tier"), tier ? tr("tier %1").arg(tier->id) : QString()}};
    }
    return out;
}

QString SettingsViewModel::journalFooter()
{
    return tr("What the queue did while the window was closed: the system hands over a part, the app writes one line here. A "
              "download that stops in the background stops on one of these lines.") +
           QStringLiteral("\n\n") +
           tr("Only the last %1 lines are listed; Copy logs above puts all %2 on the clipboard, with the "
              "queue's current state and the download card's facts below, so nothing has to be read off a scrolling screen.")
               .arg(shown)
               .arg(kept);
}

QString SettingsViewModel::cardFooter()
{
    return PlatformWords::settingsCardFooter();
}

// The figures below dereference both the app and the optional scan without a test of their own, so
// each must ask this first.
bool SettingsViewModel::hasScan() const
{
    return shell && shell->store()->scan().has_value();
}

QString SettingsViewModel::lessons() const
{
    return hasScan() ? QString::number(shell->store()->scan()->lessonCount()) : QString();
}

QString SettingsViewModel::courses() const
{
    return hasScan() ? QString::number(shell->store()->scan()->courses.size()) : QString();
}

QString SettingsViewModel::size() const
{
    return hasScan() ? Format::size(shell->store()->scan()->totalBytes) : QString();
}

QString SettingsViewModel::catalogue() const
{
    if (!hasScan())
        return {};
    // Two kinds of absence differ here: no scan gives empty text, a scan without a usable
    // catalogue date gives "not found".
    return Format::date(shell->store()->scan()->catalogDate).value_or(tr("not found"));
}

QString SettingsViewModel::version()
{
    // ORVELLE_BUILD has to be defined as a quoted string literal, or QStringLiteral will not
    // compile.
    return DebugReport::versionText(QCoreApplication::applicationVersion(), QStringLiteral(ORVELLE_BUILD));
}

QString SettingsViewModel::about()
{
    return PlatformWords::settingsAbout();
}

QString SettingsViewModel::copied() const
{
    return copiedLines ? tr("Copied %1 lines to the clipboard.").arg(*copiedLines) : QString();
}

void SettingsViewModel::forget()
{
    // Tested again at the moment of the call, since a move may have begun after QML last read
    // canForget.
    if (shell && canForget())
        shell->store()->forget();
}

void SettingsViewModel::rescan()
{
    if (shell)
        shell->store()->rescan();
}

// Nothing here listens to the journal, so the listed lines stay as they were until this call, a
// clear, Copy logs or a new app.
void SettingsViewModel::refreshJournal()
{
    lines = BackgroundJournal::shared().recent(shown);
    emit journalChanged();
}

void SettingsViewModel::clearJournal()
{
    // Empties the shared journal itself, not just the lines on the sheet; a later Copy logs finds
    // only what was written since.
    BackgroundJournal::shared().clear();
    lines.clear();
    emit journalChanged();
}

void SettingsViewModel::readCard(std::function<void(const LiveActivityReport&)> then, bool newestOnly)
{
    DownloadCard* card = shell ? shell->card() : nullptr;
    const std::optional<QString> trouble = card ? card->trouble() : std::nullopt;
    const QString app = QGuiApplication::desktopFileName();
    // The host's facts: what it draws, whichever process keeps the queue.
    auto work = [trouble, app] { return LiveActivityInspector::readHost(trouble, app); };
    auto deliver = [then = std::move(then)](SettingsViewModel&, const LiveActivityReport& found) { then(found); };
    if (newestOnly)
        offThread(WorkPool::Waits, this, &SettingsViewModel::cardReads, std::move(work), std::move(deliver));
    else
        offThread(WorkPool::Waits, this, std::move(work), std::move(deliver));
}

void SettingsViewModel::refreshCard()
{
    readCard([this](const LiveActivityReport& found) {
        report = found;
        emit reportChanged();
    });
}

void SettingsViewModel::startCardNow()
{
    if (DownloadCard* card = shell ? shell->card() : nullptr)
        card->startNow();
    refreshCard();
}

DebugReport SettingsViewModel::debugReport(const QStringList& journalLines, const LiveActivityReport& activity) const
{
    return DebugReport{.app = version(),
                       .folder = filesLocation(),
                       .source = source(),
                       .queued = queued(),
                       .onDisk = onDisk(),
                       .activity = activity,
                       .journal = journalLines,
                       .limit = kept};
}

void SettingsViewModel::copyLogs()
{
    const QStringList all = BackgroundJournal::shared().recent(kept);
    readCard(
        [this, all](const LiveActivityReport& found) {
            QGuiApplication::clipboard()->setText(debugReport(all, found).text());
            report = found;
            lines = all.mid(std::max<qsizetype>(0, all.size() - shown));
            copiedLines = all.size();
            emit reportChanged();
            emit journalChanged();
            emit copiedChanged();
        },
        false);
}

void SettingsViewModel::moveQuality(int from, int to)
{
    // Emits nothing itself: the list refreshes when the preferences' qualityPriorityChanged comes
    // back through the connection made in setApp.
    if (shell)
        shell->prefs()->moveQuality(from, to);
}

void SettingsViewModel::resetQuality()
{
    if (shell)
        shell->prefs()->resetQualityPriority();
}

} // namespace orvelle
