#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

namespace orvelle {

// A small HTTP/1.1 server on 127.0.0.1 for the embedded demo site and for tests that need a real
// peer: one request per connection, a thread per connection, answers from a handler.
class LoopbackHttpServer
{
public:
    struct Request
    {
        QByteArray method;
        QString path;  // percent-decoded, without the query
        QString query; // raw
        QList<QPair<QByteArray, QByteArray>> headers;
        [[nodiscard]] QByteArray header(const QByteArray& name) const;
    };
    struct Reply
    {
        int status = 200;
        QByteArray type = "application/octet-stream";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        // Answer byte ranges of `body` (206/416) when the request asks for one.
        bool ranges = false;
        // Close the connection without answering (a peer that resets).
        bool hangUp = false;
        // Called after the head and the first half of the body went out; the rest follows when it
        // returns (a peer that pauses or trickles).
        std::function<void()> midway;
    };
    using Handler = std::function<Reply(const Request&)>;

    // Listens on `port` (0: one the system chooses). Check port() for success.
    explicit LoopbackHttpServer(Handler handler, quint16 port = 0);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    [[nodiscard]] quint16 port() const;
    [[nodiscard]] QString base() const; // "http://127.0.0.1:{port}"
    void stop();

    struct State;

private:
    std::shared_ptr<State> state;
};

} // namespace orvelle
