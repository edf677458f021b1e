#include "FolderAccess.h"

#include "platform/FolderChooser.h"
#include "platform/PlatformWords.h"

#include <QCoreApplication>

namespace orvelle {

const QString FolderAccess::portalName = QStringLiteral("the desktop's folder chooser (XDG desktop portal)");
const QString FolderAccess::dialogName = QStringLiteral("Qt's folder dialog");

const QList<FolderAccess::Configuration>& FolderAccess::recipes()
{
    // The ways a folder chooser opens on this desktop, in the order they are tried.
    static const QList<Configuration> list{{portalName, {}, false, false}, {dialogName, {}, false, false}};
    return list;
}

FolderAccess::Builder FolderAccess::desktopBuilder()
{
    return [](const Configuration& configuration, const QString&) -> std::optional<QString> {
        if (configuration.name == portalName)
            return FolderChooser().portalUnavailable();
        return FolderChooser::dialogUnavailable();
    };
}

FolderAccess::Outcome FolderAccess::picker(const QString& startingAt, const Builder& build)
{
    QStringList failures;
    for (const Configuration& configuration : recipes()) {
        const auto error = build(configuration, startingAt);
        if (!error)
            return {configuration, startingAt, {}};
        failures << configuration.name + QStringLiteral(" \u2014 ") + *error;
    }
    return {std::nullopt, startingAt, explanation(failures.join(QLatin1Char('\n')))};
}

QList<FolderAccess::Attempt> FolderAccess::survey(const Builder& build)
{
    QList<Attempt> attempts;
    for (const Configuration& configuration : recipes()) {
        const auto error = build(configuration, QString());
        attempts.append({configuration.name, !error, error});
    }
    return attempts;
}

QString FolderAccess::explanation(const std::optional<QString>& reason)
{
    const QString r = reason && !reason->isEmpty()
                          ? *reason
                          : QCoreApplication::translate("orvelle::FolderAccess", "This build cannot open the system folder picker.");
    const bool cloud = r.toLower().contains(QLatin1String("icloud"));
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = QStringLiteral("0.0");
    return r + QStringLiteral("\n\n") +
           (cloud ? QCoreApplication::translate("orvelle::FolderAccess",
                                                "The picker wants an iCloud container only the signing profile can grant.")
                  : QCoreApplication::translate("orvelle::FolderAccess",
                                                "Neither the desktop's folder chooser nor Qt's folder dialog can open on %1.")
                        .arg(PlatformWords::systemName())) +
           QLatin1Char(' ') +
           QCoreApplication::translate("orvelle::FolderAccess",
                                       "Your library still works: copy the downloader's folder into %1 and pick it from the list below.")
               .arg(PlatformWords::ownFolder()) +
           QStringLiteral("\n\n") +
           QCoreApplication::translate("orvelle::FolderAccess", "%1 \u00b7 build %2 (1)").arg(PlatformWords::systemName(), version);
}

} // namespace orvelle
