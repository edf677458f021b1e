/*
 * Tries a fixed list of picker configurations against a builder that answers with an error text or
 * nothing. The picker call stops at the first that builds and otherwise joins the refusals into
 * one explanation for the user, while the survey goes through the whole list and records each
 * result. With the desktop builder the first entry is chosen.
 */
#include "FolderAccess.h"

#include "platform/PlatformWords.h"

#include <QCoreApplication>

namespace orvelle {

// The order is the preference: picker takes the first entry that builds, so moving one can change
// what is opened.
const QList<FolderAccess::Configuration>& FolderAccess::recipes()
{
    static const QStringList itemFolder{QStringLiteral("public.item"), QStringLiteral("public.folder")};
    static const QList<Configuration> list{
        {QStringLiteral("item + folder, multiple, in place"), itemFolder, false, true},
        {QStringLiteral("item + folder, in place"), itemFolder, false, false},
        {QStringLiteral("item + data + folder, in place"),
         {QStringLiteral("public.item"), QStringLiteral("public.data"), QStringLiteral("public.folder")},
         false,
         false},
        {QStringLiteral("folder only, in place"), {QStringLiteral("public.folder")}, false, false},
        {QStringLiteral("folder only, copy in"), {QStringLiteral("public.folder")}, true, false},
    };
    return list;
}

FolderAccess::Builder FolderAccess::desktopBuilder()
{
    // An empty optional means no error, so every configuration is accepted.
    return [](const Configuration&, const QString&) -> std::optional<QString> { return std::nullopt; };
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
    // An absent and an empty reason both fall back to the general sentence, so the message does
    // not open with a blank line.
    const QString r = reason && !reason->isEmpty() ? *reason : QStringLiteral("This build cannot open the system folder picker.");
    // The cloud wording is chosen when "icloud" occurs anywhere in the reason, in any case; as
    // picker passes its refusals joined, one mention among them is enough.
    const bool cloud = r.toLower().contains(QLatin1String("icloud"));
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = QStringLiteral("0.0");
    return r + QStringLiteral("\n\n") +
           (cloud ? QStringLiteral("The picker wants an iCloud container only the signing profile can grant.")
                  : QStringLiteral("This %1 refused every folder-picker spelling the build knows.").arg(PlatformWords::systemName())) +
           QStringLiteral(" Your library still works: copy the downloader's folder into ") + PlatformWords::ownFolder() +
           QStringLiteral(" and pick it from the list below.\n\n") + PlatformWords::systemName() + QStringLiteral(" \u00b7 build ") +
           version + QStringLiteral(" (1)");
}

} // namespace orvelle
