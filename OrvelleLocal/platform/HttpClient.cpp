#include "HttpClient.h"

#include "Curl.h"

namespace orvelle {

namespace {

const Curl& cu()
{
    return Curl::api();
}

} // namespace

namespace {

struct Transfer
{
    HttpResponse response;
    std::stop_token stop;
};

// libcurl takes a return value other than the full byte count as a write error and ends the
// transfer.
size_t onBody(char* data, size_t size, size_t count, void* user)
{
    static_cast<Transfer*>(user)->response.body.append(data, qsizetype(size * count));
    return size * count;
}

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    // Splits at the first colon, so a value such as 10:30 keeps its own. The blank line that ends
    // the headers has no colon and is ignored.
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    const qsizetype colon = line.indexOf(':');
    if (colon > 0)
        static_cast<Transfer*>(user)->response.headers.append(
            QPair<QByteArray, QByteArray>(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
    else if (line.startsWith("HTTP/"))
        static_cast<Transfer*>(user)->response.headers.clear(); // a new response (after a redirect)
    return size * count;
}

// A nonzero result makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which send turns into the
// cancelled error.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(user)->stop.stop_requested() ? 1 : 0;
}

} // namespace

// When a header occurs more than once the first one wins; a missing header and an empty one both
// give an empty array.
QByteArray HttpResponse::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

HttpClient& HttpClient::shared()
{
    static HttpClient client;
    return client;
}

std::variant<HttpResponse, HttpError> HttpClient::send(const HttpRequest& request, std::stop_token stop)
{

    CurlList headers;
    const CurlEasy handle(cu().curl_easy_init());
    CURL* curl = handle.get();
    if (!curl)
        return HttpError{QStringLiteral("The network could not be used.")};
    Transfer transfer{{}, stop};
    const QByteArray url = request.url.toUtf8();
    for (const auto& [name, value] : request.headers)
        append(headers, (name + ": " + value).constData());
    cu().curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    cu().curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    cu().curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    cu().curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    cu().curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    cu().curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    cu().curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    cu().curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.timeout.count()));
    cu().curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(std::min<qint64>(request.timeout.count(), 15'000)));
    cu().curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    cu().curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    cu().curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    cu().curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    cu().curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    cu().curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    cu().curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    cu().curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    if (request.method == "HEAD")
        cu().curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);

    const CURLcode code = cu().curl_easy_perform(curl);
    long status = 0;
    cu().curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return HttpError{QStringLiteral("The request was cancelled."), true};
    if (code != CURLE_OK) {
        // libcurl's own words; they never carry the address (which may hold a key).
        return HttpError{QString::fromUtf8(cu().curl_easy_strerror(code)) + QLatin1Char('.')};
    }
    transfer.response.status = status;
    return std::move(transfer.response);
}

} // namespace orvelle
