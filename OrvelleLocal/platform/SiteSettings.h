#pragma once

#include <QString>

namespace orvelle {

// Where the course site is: the document database's REST endpoint with its project, the API key
// and the CDN base. Build defaults (CMake), then ~/.config/orvelle-local/site.ini, then the
// environment (ORVELLE_FIRESTORE_ENDPOINT, ORVELLE_API_KEY, ORVELLE_CDN_BASE). The key is a
// secret: nothing prints, logs or journals it.
struct SiteSettings
{
    QString firestoreEndpoint; // ".../v1/projects/{project}"
    QString apiKey;
    QString cdnBase; // with a trailing "/"

    // Without an endpoint the embedded demo site stands in.
    [[nodiscard]] bool isConfigured() const { return !firestoreEndpoint.isEmpty(); }
    [[nodiscard]] QString contentLocationUrl() const;
    [[nodiscard]] static SiteSettings load();
    [[nodiscard]] static QString iniPath();
};

} // namespace orvelle
