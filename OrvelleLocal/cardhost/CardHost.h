#pragma once

#include "platform/ActivityRecords.h"
#include "platform/CardFrame.h"
#include "platform/Scheduler.h"
#include "platform/UniqueFd.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace orvelle {

// The card host: keeps the app's activity records behind a local socket in the user's runtime
// folder (a folder and a socket only the user can reach; one host per user) and asks to end once
// no record is left. Each connection sends framed requests (CardFrame) and gets one framed answer
// per request; a malformed or oversized frame closes that connection, the host goes on.
class CardHost : public QObject
{
    Q_OBJECT
public:
    // How long the host waits for a first card, and stays after the last one went.
    static constexpr std::chrono::seconds lingerAtStart{10};
    static constexpr std::chrono::seconds lingerAfterLast{2};

    CardHost(QString socketPath, const Clock& clock, Scheduler& scheduler, QObject* parent = nullptr);
    ~CardHost() override;

    // Connections at once (the app, a probe or two); more are closed at once.
    static constexpr std::size_t connectionLimit = 16;
    // A frame begun must be whole within this.
    static constexpr std::chrono::seconds frameWithin{5};
    // Out of descriptors, accepting rests this long.
    static constexpr std::chrono::milliseconds acceptRest{100};

    [[nodiscard]] static QString noRuntimeFolder();
    // False when another host answers on the socket, or the socket cannot be made.
    bool listen(QString* why = nullptr);

    [[nodiscard]] const ActivityRecords& records() const { return cards; }
    // What the host knows of its widget plug-in, told in its hello.
    void setWidgetFacts(const QJsonObject& facts) { widgetFacts = facts; }
    // Whether the app is in front, as it last said (its cards are then not drawn over it).
    [[nodiscard]] bool appInFront() const { return front; }
    // What the host draws, told in its hello ("shown").
    std::function<QJsonObject()> shownFacts;
    // The answer to one request from a connection (the socket's dispatch; tests call it directly).
    // The running cards a connection requested or updated go when it closes: its app is gone.
    QJsonObject answer(const CardRequest& request, quint64 connection = 0);
    void closed(quint64 connection);

signals:
    // A card was added, changed or removed: the drawing follows.
    void changed();
    // The app came to the front or left it.
    void appInFrontChanged();
    // No card is left and none came meanwhile.
    void idle();

private:
    // One app's (or probe's) connection: its socket, the bytes of a frame not yet whole and the
    // answers the socket has not taken yet.
    struct Connection
    {
        UniqueFd fd; // closed after its notifiers, which are declared after it
        std::unique_ptr<QSocketNotifier> readable, writable;
        QByteArray in, out;
        std::optional<Scheduler::TaskId> halfSent; // drops it unless the frame in `in` ends in time
    };
    void accept();
    void read(quint64 id);
    void flush(quint64 id);
    void drop(quint64 id);
    void sweep();
    void linger(std::chrono::milliseconds delay);

    const QString socketPath;
    const Clock& clock;
    Scheduler& scheduler;
    ActivityRecords cards;
    UniqueFd server;
    std::unique_ptr<QSocketNotifier> incoming;
    QJsonObject widgetFacts;
    bool front = false;
    std::map<quint64, Connection> connections;
    quint64 nextConnection = 1;
    std::optional<Scheduler::TaskId> sweepTask;
    std::optional<Scheduler::TaskId> lingerTask;
    std::optional<Scheduler::TaskId> acceptTask;
};

} // namespace orvelle
