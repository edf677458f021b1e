/*
 * Resolves the site settings in load(), where each source takes the value of the one before as its
 * fallback, and builds from them the URL of one document in the site's database.
 */
#include "SiteSettings.h"

#include <QSettings>
#include <QStandardPaths>

#ifndef ORVELLE_DEFAULT_FIRESTORE_ENDPOINT
#define ORVELLE_DEFAULT_FIRESTORE_ENDPOINT ""
#endif
#ifndef ORVELLE_DEFAULT_API_KEY
#define ORVELLE_DEFAULT_API_KEY ""
#endif
#ifndef ORVELLE_DEFAULT_CDN_BASE
#define ORVELLE_DEFAULT_CDN_BASE ""
#endif

namespace orvelle {

QString SiteSettings::iniPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/orvelle-local/site.ini");
}

QString SiteSettings::contentLocationUrl() const
{
    QString endpoint = firestoreEndpoint;
    // Strips every trailing slash, so that "x//" and "x" both give "x/databases/...".
    while (endpoint.endsWith(QLatin1Char('/')))
        endpoint.chop(1);
    return endpoint + QStringLiteral("/databases/(default)/documents/content-location/lol-content-location?key=") + apiKey;
}

SiteSettings SiteSettings::load()
{
    SiteSettings s{QStringLiteral(ORVELLE_DEFAULT_FIRESTORE_ENDPOINT), QStringLiteral(ORVELLE_DEFAULT_API_KEY),
                   QStringLiteral(ORVELLE_DEFAULT_CDN_BASE)};
    QSettings ini(iniPath(), QSettings::IniFormat);
    // A key absent from the file leaves the build default in place.
    s.firestoreEndpoint = ini.value(QStringLiteral("site/endpoint"), s.firestoreEndpoint).toString();
    s.apiKey = ini.value(QStringLiteral("site/key"), s.apiKey).toString();
    s.cdnBase = ini.value(QStringLiteral("site/cdn"), s.cdnBase).toString();
    auto env = [](const char* name, QString& value) {
        // Presence decides, not content: a variable set to empty text still replaces the value.
        if (qEnvironmentVariableIsSet(name))
            value = qEnvironmentVariable(name);
    };
    env("ORVELLE_FIRESTORE_ENDPOINT", s.firestoreEndpoint);
    env("ORVELLE_API_KEY", s.apiKey);
    env("ORVELLE_CDN_BASE", s.cdnBase);
    // Runs after all sources, so the slash is added whichever one supplied the base; an empty base
    // stays empty instead of becoming "/".
    if (!s.cdnBase.isEmpty() && !s.cdnBase.endsWith(QLatin1Char('/')))
        s.cdnBase += QLatin1Char('/');
    return s;
}

} // namespace orvelle
