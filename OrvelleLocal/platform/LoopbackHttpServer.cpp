#include "LoopbackHttpServer.h"

#include "SocketIo.h"
#include "UniqueFd.h"

#include <QUrl>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace orvelle {

struct LoopbackHttpServer::State
{
    Handler handler;
    UniqueFd listener;
    quint16 port = 0;
    std::thread acceptor;
    std::mutex lock;
    std::condition_variable idle;
    std::set<int> connections;
    bool stopping = false;
};

namespace {

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

void serve(const std::shared_ptr<LoopbackHttpServer::State>& state, int fd)
{
    UniqueFd connection(fd);
    timeval timeout{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (const auto requestHead = SocketIo::readHead(fd, 65536)) {
        const QList<QByteArray> lines = requestHead->split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        LoopbackHttpServer::Request request;
        request.method = first.value(0);
        const QByteArray target = first.value(1);
        const qsizetype q = target.indexOf('?');
        request.path = QUrl::fromPercentEncoding(q < 0 ? target : target.left(q));
        request.query = q < 0 ? QString() : QString::fromUtf8(target.mid(q + 1));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.append(QPair<QByteArray, QByteArray>(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
        }
        LoopbackHttpServer::Reply reply = state->handler(request);
        if (!reply.hangUp) {
            QByteArray body = reply.body;
            QList<QPair<QByteArray, QByteArray>> headers = reply.headers;
            int status = reply.status;
            const QByteArray range = request.header("Range");
            if (reply.ranges) {
                headers.append(QPair<QByteArray, QByteArray>("Accept-Ranges", "bytes"));
                if (status == 200 && range.startsWith("bytes=")) {
                    const QList<QByteArray> parts = range.mid(6).split(',').value(0).split('-');
                    bool ok = false;
                    const qint64 start = parts.value(0).toLongLong(&ok);
                    const qint64 size = body.size();
                    qint64 last = parts.value(1).isEmpty() ? size - 1 : parts.value(1).toLongLong();
                    if (!ok || start >= size) {
                        status = 416;
                        headers = {QPair<QByteArray, QByteArray>("Content-Range", "bytes */" + QByteArray::number(size))};
                        body.clear();
                    } else {
                        last = std::min(last, size - 1);
                        status = 206;
                        headers.append(QPair<QByteArray, QByteArray>("Content-Range", "bytes " + QByteArray::number(start) + '-' +
                                                                                          QByteArray::number(last) + '/' +
                                                                                          QByteArray::number(size)));
                        body = body.mid(start, last - start + 1);
                    }
                }
            }
            QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\nContent-Type: " + reply.type +
                              "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
            for (const auto& [name, value] : headers)
                head += name + ": " + value + "\r\n";
            head += "Connection: close\r\n\r\n";
            if (request.method == "HEAD")
                body.clear();
            const qsizetype half = reply.midway ? body.size() / 2 : body.size();
            const QByteArray first = head + body.left(half);
            if (SocketIo::sendAll(fd, first.constData(), std::size_t(first.size())) && reply.midway) {
                reply.midway();
                SocketIo::sendAll(fd, body.constData() + half, std::size_t(body.size() - half));
            }
        }
        ::shutdown(fd, SHUT_RDWR);
    }
    std::lock_guard guard(state->lock);
    state->connections.erase(fd);
    connection.reset();
    state->idle.notify_all();
}

} // namespace

QByteArray LoopbackHttpServer::Request::header(const QByteArray& name) const
{
    // The first match wins; an absent header and an empty one look the same to the caller.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler, quint16 port) : state(std::make_shared<State>())
{
    state->handler = std::move(handler);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    state->listener = SocketIo::listenOn(address, 64);
    if (!state->listener)
        return;
    state->port = ntohs(address.sin_port);
    state->acceptor = std::thread([s = state] {
        for (;;) {
            UniqueFd accepted(::accept4(s->listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (!accepted) {
                const int error = errno;
                if (error == EINTR || error == ECONNABORTED)
                    continue;
                // Out of descriptors is passing: wait for some to be freed, then go on.
                if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
                    std::unique_lock guard(s->lock);
                    if (s->idle.wait_for(guard, std::chrono::milliseconds(100), [&s] { return s->stopping; }))
                        return;
                    continue;
                }
                return;
            }
            std::lock_guard guard(s->lock);
            if (s->stopping)
                return;
            // The connection's thread owns the descriptor; the set names it for stop().
            const int c = accepted.release();
            s->connections.insert(c);
            std::thread([s, c] { serve(s, c); }).detach();
        }
    });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    stop();
}

quint16 LoopbackHttpServer::port() const
{
    return state->port;
}

QString LoopbackHttpServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(state->port);
}

void LoopbackHttpServer::stop()
{
    std::unique_lock guard(state->lock);
    if (state->stopping || !state->listener)
        return;
    state->stopping = true;
    state->idle.notify_all(); // an acceptor resting for descriptors
    ::shutdown(state->listener.get(), SHUT_RDWR);
    for (const int fd : state->connections)
        ::shutdown(fd, SHUT_RDWR);
    guard.unlock();
    state->acceptor.join();
    guard.lock();
    // Handlers may still be running (a slow test answer); they end when their peer is gone.
    state->idle.wait(guard, [this] { return state->connections.empty(); });
    state->listener.reset();
}

} // namespace orvelle
