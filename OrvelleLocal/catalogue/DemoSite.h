#pragma once

#include "platform/LoopbackHttpServer.h"
#include "platform/SiteSettings.h"

#include <QSet>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

namespace orvelle {

// The embedded demo site on 127.0.0.1: a content-location document, a course dump and CDN
// renditions (playlists and parts) built from the small media in demo/, so the app works with no
// account and no network.
class DemoSite
{
public:
    static constexpr const char* project = "orvelle-demo";
    static constexpr const char* key = "orvelle-demo-key";

    explicit DemoSite(quint16 port = 0);
    // The configured site, or the demo site (started into `holder`) when none is configured or
    // `forceDemo` is set.
    [[nodiscard]] static SiteSettings siteOrDemo(std::unique_ptr<DemoSite>& holder, bool forceDemo = false);
    [[nodiscard]] quint16 port() const { return server.port(); }
    [[nodiscard]] SiteSettings settings() const;

    // What tests and the screenshot tour ask of the site: video part n answered n times this much
    // later (a download that can be watched), and the parts of a lesson after its first answered 500
    // (a download that fails), until `heal`.
    void setPartDelay(std::chrono::milliseconds delay) { partDelay = delay.count(); }
    void failParts(const QString& lessonId);
    void heal(const QString& lessonId);
    // The course dump answered 503 (a site that is down), or this much later (a slow one).
    void setCatalogueFailing(bool failing) { catalogueFails = failing; }
    void setCatalogueDelay(std::chrono::milliseconds delay) { catalogueDelay = delay.count(); }

private:
    [[nodiscard]] bool failing(const QString& lessonId) const;
    std::atomic<qint64> partDelay{0};
    std::atomic<qint64> catalogueDelay{0};
    std::atomic<bool> catalogueFails{false};
    mutable std::mutex faultsLock;
    QSet<QString> failingLessons;
    LoopbackHttpServer server;
};

} // namespace orvelle
