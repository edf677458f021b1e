#pragma once

#include "CatalogError.h"
#include "Dump.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/InterruptibleSleep.h"
#include "RemoteCatalog.h"

#include <chrono>
#include <functional>
#include <stop_token>
#include <variant>

namespace orvelle {

// Brings the site's catalogue here: the content-location document, then the course dump, built
// into a RemoteCatalog and cached in "remote-catalog.json"; the cache answers when it is fresh
// and, whatever its age, when the network fails.
class CatalogService
{
public:
    static constexpr int attempts = 3;
    static constexpr std::chrono::milliseconds retryStep{400};
    static constexpr double maxAge = 1800;
    static constexpr std::chrono::milliseconds timeout{45'000};

    // `contentLocation` holds the API key: it is never logged or shown.
    CatalogService(HttpClient& http, const Clock& clock, Sleeper sleep, QString contentLocation, QString cachePath);

    [[nodiscard]] std::variant<QByteArray, CatalogError> get(const QString& url, std::stop_token stop = {});
    [[nodiscard]] std::variant<std::pair<Dump, QString>, CatalogError> fetchDump(std::stop_token stop = {});
    // `fellBack` (when given) receives why the fetch failed when the cached catalogue came instead.
    [[nodiscard]] std::variant<RemoteCatalog, CatalogError> load(bool force, double maxAgeSeconds = maxAge, std::stop_token stop = {},
                                                                 std::optional<CatalogError>* fellBack = nullptr);
    [[nodiscard]] static RemoteCatalog build(const Dump& dump, const QString& dumpUrl, const QDateTime& now);
    [[nodiscard]] static QString displayTitle(QString text);
    [[nodiscard]] static QString defaultCachePath();
    [[nodiscard]] const QString& cachePath() const { return cache; }
    [[nodiscard]] static Sleeper realSleep();

private:
    HttpClient& http;
    const Clock& clock;
    Sleeper sleep;
    QString contentLocation;
    QString cache;
};

} // namespace orvelle
