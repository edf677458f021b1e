#pragma once

#include "platform/LoopbackHttpServer.h"
#include "platform/SiteSettings.h"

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
    [[nodiscard]] quint16 port() const { return server.port(); }
    [[nodiscard]] SiteSettings settings() const;

private:
    LoopbackHttpServer server;
};

} // namespace orvelle
