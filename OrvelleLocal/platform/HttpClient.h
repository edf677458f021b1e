#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <stop_token>
#include <variant>

namespace orvelle {

struct HttpRequest
{
    QString url;
    QByteArray method = "GET"; // GET or HEAD
    QList<QPair<QByteArray, QByteArray>> headers;
    std::chrono::milliseconds timeout{45'000};

    [[nodiscard]] static HttpRequest get(const QString& url) { return {url, "GET", {}, std::chrono::milliseconds{45'000}}; }
    [[nodiscard]] static HttpRequest head(const QString& url) { return {url, "HEAD", {}, std::chrono::milliseconds{45'000}}; }
};

struct HttpResponse
{
    long status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    [[nodiscard]] QByteArray header(const QByteArray& name) const;
};

// A transport failure (no HTTP answer), with a sentence for the user.
struct HttpError
{
    QString message;
    bool cancelled = false;
};

// The app's one HTTP client (libcurl). Blocking; call it off the main thread. A stop request ends
// a transfer within a fraction of a second.
class HttpClient
{
public:
    virtual ~HttpClient() = default;
    virtual std::variant<HttpResponse, HttpError> send(const HttpRequest& request, std::stop_token stop = {});
    static HttpClient& shared();
    // The header the site's requests carry.
    static QPair<QByteArray, QByteArray> userAgent() { return {"User-Agent", "OrvelleLocal/2.0 (iOS)"}; }
};

} // namespace orvelle
