#include "DebugReport.h"

#include <QCoreApplication>

#include "platform/CardFrame.h"
#include "platform/WidgetManifest.h"

#include "background/BackgroundJournal.h"
#include "platform/ActivityService.h"
#include "platform/HostActivityService.h"
#include "platform/PlatformWords.h"

namespace orvelle {

LiveActivityReport::Verdict LiveActivityReport::verdict() const
{
    if (!enabled)
        return Verdict::Off;
    if (!extensionPresent)
        return Verdict::Missing;
    if (!extensionVerified)
        return Verdict::Unverified;
    if (extensionIdentifier && appIdentifier && !extensionIdentifier->startsWith(*appIdentifier))
        return Verdict::ForeignWidget;
    if (error && !error->isEmpty())
        return Verdict::Refused;
    if (hostSilent)
        return Verdict::Silent;
    if (!cards.isEmpty())
        return Verdict::Live;
    return Verdict::Ready;
}

QString LiveActivityReport::sentence() const
{
    const QString system = PlatformWords::systemName();
    switch (verdict()) {
    case Verdict::Off:
        return PlatformWords::cardsOff();
    case Verdict::Missing:
        return QCoreApplication::translate("orvelle::LiveActivityReport",
                                           "The widget that draws the card is missing from this build \u2014 reinstall the app.");
    case Verdict::Unverified:
        // Its manifest is a checksum list against accidental damage, not a signature.
        return QCoreApplication::translate("orvelle::LiveActivityReport",
                                           "The card's widget does not match the checksums of its manifest, so %1 will not load it \u2014 "
                                           "reinstall the app.")
            .arg(system);
    case Verdict::ForeignWidget:
        return QCoreApplication::translate("orvelle::LiveActivityReport",
                                           "The card's widget calls itself %1, which is not this app's \u2014 %2 ignores it.")
            .arg(extensionIdentifier.value_or(QString()), system);
    case Verdict::Refused:
        return QCoreApplication::translate("orvelle::LiveActivityReport", "%1 refused the card: %2").arg(system, error.value_or(QString()));
    case Verdict::Silent:
        return QCoreApplication::translate("orvelle::LiveActivityReport",
                                           "The card host does not answer (it may be stopped), so no card can be drawn now.");
    case Verdict::Live:
        return PlatformWords::cardsLive(cards.size());
    case Verdict::Ready:
        return QCoreApplication::translate("orvelle::LiveActivityReport",
                                           "Everything the card needs is in place \u2014 it appears when a download starts.");
    }
    return {};
}

QStringList LiveActivityReport::facts() const
{
    const QString none = QStringLiteral("\u2014");
    return {
        QCoreApplication::translate("orvelle::LiveActivityReport", "Cards allowed: ") +
            (enabled ? QCoreApplication::translate("orvelle::LiveActivityReport", "yes")
                     : QCoreApplication::translate("orvelle::LiveActivityReport", "no")),
        QCoreApplication::translate("orvelle::LiveActivityReport", "Cards live: ") +
            (cards.isEmpty() ? QCoreApplication::translate("orvelle::LiveActivityReport", "none") : cards.join(QStringLiteral(", "))),
        QCoreApplication::translate("orvelle::LiveActivityReport", "Widget: ") +
            (extensionPresent ? QCoreApplication::translate("orvelle::LiveActivityReport", "installed")
                              : QCoreApplication::translate("orvelle::LiveActivityReport", "missing")) +
            (extensionVerified ? QCoreApplication::translate("orvelle::LiveActivityReport", ", verified")
                               : QCoreApplication::translate("orvelle::LiveActivityReport", ", not verified")),
        QCoreApplication::translate("orvelle::LiveActivityReport", "Widget id: ") + extensionIdentifier.value_or(none),
        QCoreApplication::translate("orvelle::LiveActivityReport", "Widget version: ") + extensionVersion.value_or(none),
        QCoreApplication::translate("orvelle::LiveActivityReport", "App id: ") + appIdentifier.value_or(none),
        QCoreApplication::translate("orvelle::LiveActivityReport", "System: ") + systemVersion,
        QCoreApplication::translate("orvelle::LiveActivityReport", "Last refusal: ") +
            error.value_or(QCoreApplication::translate("orvelle::LiveActivityReport", "none")),
    };
}

LiveActivityReport LiveActivityInspector::read(const std::optional<QString>& error, const ActivityService* service,
                                               const QString& appIdentifier, const WidgetManifest* widget)
{
    LiveActivityReport report;
    report.enabled = service && service->areActivitiesEnabled();
    if (service) {
        for (const ActivityService::Id id : service->activities())
            report.cards << activityStateName(service->state(id));
    }
    if (widget) {
        report.extensionPresent = widget->present;
        report.extensionVerified = widget->valid;
        report.extensionIdentifier = widget->identifier;
        report.extensionVersion = widget->version;
    }
    if (!appIdentifier.isEmpty())
        report.appIdentifier = appIdentifier;
    report.systemVersion = PlatformWords::systemName();
    report.error = error;
    return report;
}

LiveActivityReport LiveActivityInspector::readHost(const std::optional<QString>& error, const QString& appIdentifier)
{
    // One short look at a running host (none is started): a stopped one must not hold the caller.
    const HostActivityService host(HostActivityService::defaultProgram(), HostActivityService::defaultSocket());
    const HostActivityService::Glance seen = host.glance();
    const WidgetManifest widget = WidgetManifest::read(WidgetManifest::defaultFolder());
    LiveActivityReport report = read(error, nullptr, appIdentifier, &widget);
    report.enabled = seen.host != HostActivityService::Glance::Host::NotRunning || host.areActivitiesEnabled();
    report.cards = seen.states;
    report.hostSilent = seen.host == HostActivityService::Glance::Host::Silent;
    return report;
}

QString DebugReport::versionText(const QString& version, const QString& build)
{
    // The two parts fall back separately: version "2.3" with an empty build gives "2.3 (1)".
    return QStringLiteral("%1 (%2)").arg(version.isEmpty() ? QStringLiteral("1.0") : version,
                                         build.isEmpty() ? QStringLiteral("1") : build);
}

QString DebugReport::journalHeading() const
{
    return BackgroundJournal::headline(journal.size(), limit);
}

QString DebugReport::text() const
{
    QStringList lines{
        QStringLiteral("Orvelle Local ") + app,
        QStringLiteral("Folder: %1 \u2014 %2").arg(folder, source),
        QStringLiteral("Queue: %1 in the queue \u00b7 %2 on disk").arg(queued).arg(onDisk),
        QStringLiteral("Live Activity: ") + activity.sentence(),
    };
    // The facts are indented by two spaces to stand under the Live Activity line; the journal's
    // own lines are added unchanged.
    for (const QString& fact : activity.facts())
        lines << QStringLiteral("  ") + fact;
    lines << journalHeading() + QLatin1Char(':');
    if (journal.isEmpty())
        lines << QStringLiteral("  (none)");
    else
        lines << journal;
    return lines.join(QLatin1Char('\n'));
}

} // namespace orvelle
