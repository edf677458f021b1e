/*
 * Runs a loopback HTTP server that answers catalogue and lesson requests from resources under
 * :/demo/. settings() hands out addresses on this server, and a client then follows its usual
 * path: the content-location document names the dump, and the dump's {base} marks are filled with
 * the server's own address. The handler looks at the delays and failure switches on each request,
 * so faults can be turned on and off while it runs. The set of failing lessons is shared with the
 * handler and is touched only under faultsLock.
 */
#include "DemoSite.h"

#include <QFile>
#include <QUrlQuery>

#include <algorithm>
#include <thread>

namespace orvelle {

namespace {

QByteArray resource(const QString& path)
{
    // A resource that cannot be opened reads as empty, which the handler answers with a 404.
    QFile file(QStringLiteral(":/demo/") + path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

LoopbackHttpServer::Reply notFound()
{
    return {404, "text/plain", "not found", {}, false, false, {}};
}

} // namespace

DemoSite::DemoSite(quint16 port)
    : server(
          [this](const LoopbackHttpServer::Request& request) -> LoopbackHttpServer::Reply {
              // Asked for on each request, because the server is still being constructed when this
              // handler is made.
              const QString base = server.base();
              const QString path = request.path;
              if (request.method != "GET" && request.method != "HEAD")
                  return {405, "text/plain", {}, {}, false, false, {}};
              if (path == QStringLiteral("/firestore/v1/projects/%1/databases/(default)/documents/content-location/lol-content-location")
                              .arg(QLatin1String(project))) {
                  if (QUrlQuery(request.query).queryItemValue(QStringLiteral("key")) != QLatin1String(key))
                      return {403, "application/json", R"({"error":{"code":403,"status":"PERMISSION_DENIED"}})", {}, false, false, {}};
                  // Has the nesting that CatalogService::fetchDump() unwraps: fields, then
                  // dumpUrl, then stringValue.
                  const QByteArray body =
                      R"({"name":"projects/orvelle-demo/databases/(default)/documents/content-location/lol-content-location",)"
                      R"("fields":{"dumpUrl":{"stringValue":")" +
                      base.toUtf8() + R"(/dump/orvelle-demo-dump.json"}}})";
                  return {200, "application/json", body, {}, false, false, {}};
              }
              if (path == QLatin1String("/dump/orvelle-demo-dump.json")) {
                  // The delay comes before the failure check, so the two together make a slow
                  // failure.
                  if (const qint64 delay = catalogueDelay.load(); delay > 0)
                      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                  if (catalogueFails)
                      return {503, "text/plain", "down on request", {}, false, false, {}};
                  return {200, "application/json", resource(QStringLiteral("dump.json")).replace("{base}", base.toUtf8()), {}, false, false,
                          {}};
              }
              for (const auto& [prefix, folder, type] :
                   {std::tuple{"/cdn/", "cdn/", "video/mp2t"}, std::tuple{"/art/", "art/", "image/jpeg"}}) {
                  // A path with ".." matches neither prefix and falls through to the 404 at the
                  // end.
                  if (!path.startsWith(QLatin1String(prefix)) || path.contains(QLatin1String("..")))
                      continue;
                  const QString relative = path.mid(qsizetype(std::strlen(prefix)));
                  if (relative.endsWith(QLatin1String(".ts"))) {
                      // The first path component is taken as the lesson id. Part 1 is still
                      // served, so a failing lesson starts and then breaks: "x/a-00001.ts"
                      // arrives, "x/a-00002.ts" gets a 500.
                      if (failing(relative.section(QLatin1Char('/'), 0, 0)) && !relative.endsWith(QLatin1String("-00001.ts")))
                          return {500, "text/plain", "failing on request", {}, false, false, {}};
                      // Part n comes n delays late, so a lesson fetched in parallel still fills part by part.
                      if (const qint64 delay = partDelay.load(); delay > 0) {
                          // The part number is what stands between the last "-" and the next ".":
                          // "x/a-00003.ts" gives 3, so a delay of 200 ms becomes 600 ms. A name
                          // without a number reads as 0 and is raised to 1.
                          const qint64 n =
                              std::max<qint64>(1, relative.section(QLatin1Char('-'), -1).section(QLatin1Char('.'), 0, 0).toLongLong());
                          std::this_thread::sleep_for(std::chrono::milliseconds(delay * n));
                      }
                  }
                  const QByteArray body = resource(QLatin1String(folder) + relative);
                  if (body.isEmpty())
                      return notFound();
                  // Playlists lie beside the parts, so they need their own type in place of the
                  // folder's.
                  const QByteArray contentType = relative.endsWith(QLatin1String(".m3u8")) ? "application/vnd.apple.mpegurl" : type;
                  return {200, contentType, body, {}, true, false, {}};
              }
              return notFound();
          },
          port)
{
}

void DemoSite::failParts(const QString& lessonId)
{
    const std::lock_guard guard(faultsLock);
    failingLessons.insert(lessonId);
}

void DemoSite::heal(const QString& lessonId)
{
    const std::lock_guard guard(faultsLock);
    failingLessons.remove(lessonId);
}

bool DemoSite::failing(const QString& lessonId) const
{
    const std::lock_guard guard(faultsLock);
    return failingLessons.contains(lessonId);
}

// When the demo is chosen, its server lives in holder, which the caller must keep for as long as
// the returned addresses are in use. With a configured site holder is left untouched.
SiteSettings DemoSite::siteOrDemo(std::unique_ptr<DemoSite>& holder, bool forceDemo)
{
    const SiteSettings configured = SiteSettings::load();
    if (configured.isConfigured() && !forceDemo)
        return configured;
    holder = std::make_unique<DemoSite>();
    return holder->settings();
}

SiteSettings DemoSite::settings() const
{
    const QString base = server.base();
    return {base + QStringLiteral("/firestore/v1/projects/") + QLatin1String(project), QLatin1String(key), base + QStringLiteral("/cdn/")};
}

} // namespace orvelle
