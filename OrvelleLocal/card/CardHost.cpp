#include "CardHost.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/stat.h>

namespace orvelle {

namespace {

// Bytes a connection may have waiting before a whole frame: one frame at most.
constexpr qsizetype pendingLimit = 4 + CardFrame::maximum;

} // namespace

CardHost::CardHost(QString socketPath, const Clock& clock, Scheduler& scheduler, QObject* parent)
    : QObject(parent), socketPath(std::move(socketPath)), clock(clock), scheduler(scheduler), cards(clock)
{
}

CardHost::~CardHost()
{
    if (sweepTask)
        scheduler.cancel(*sweepTask);
    if (lingerTask)
        scheduler.cancel(*lingerTask);
}

QString CardHost::defaultSocket()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/orvelle-card-%1").arg(::getuid());
    return folder + QStringLiteral("/orvelle-card/socket");
}

bool CardHost::listen(QString* why)
{
    auto fail = [&](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    // The folder is the user's alone: another user can neither reach the socket nor put one there.
    const QString folder = QFileInfo(socketPath).absolutePath();
    QDir().mkpath(folder);
    struct stat st
    {
    };
    if (::chmod(QFile::encodeName(folder).constData(), 0700) != 0 || ::lstat(QFile::encodeName(folder).constData(), &st) != 0 ||
        !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return fail(QStringLiteral("the folder %1 is not the user's own").arg(folder));
    // A live host answers on the socket: one per user.
    QLocalSocket probe;
    probe.connectToServer(socketPath);
    if (probe.waitForConnected(200))
        return fail(QStringLiteral("another card host is running"));
    QLocalServer::removeServer(socketPath); // a socket file a host that ended left
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketPath))
        return fail(server->errorString());
    connect(server, &QLocalServer::newConnection, this, &CardHost::accept);
    linger(lingerAtStart);
    return true;
}

void CardHost::accept()
{
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connections.insert(socket, nextConnection++);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            buffers.remove(socket);
            closed(connections.take(socket));
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

void CardHost::read(QLocalSocket* socket)
{
    QByteArray& pending = buffers[socket];
    pending += socket->readAll();
    for (;;) {
        QJsonObject message;
        const CardFrame::Status status = CardFrame::take(pending, message);
        if (status == CardFrame::Status::NeedMore)
            break;
        const auto request = status == CardFrame::Status::Message ? CardRequest::decode(message) : std::nullopt;
        if (!request) {
            // Not a message of this host's: the connection goes, the host stays.
            buffers.remove(socket);
            socket->abort();
            return;
        }
        socket->write(CardFrame::encode(answer(*request, connections.value(socket))));
    }
    if (pending.size() > pendingLimit) {
        buffers.remove(socket);
        socket->abort();
    }
}

void CardHost::closed(quint64 connection)
{
    // Only a connection that kept cards changes anything (a probe must not put off the host's end).
    if (cards.disown(connection)) {
        sweep();
        emit changed();
    }
}

QJsonObject CardHost::answer(const CardRequest& request, quint64 connection)
{
    QJsonObject out{{QStringLiteral("ok"), true}};
    bool touched = true;
    switch (request.op) {
    case CardRequest::Op::Request:
        out.insert(QStringLiteral("id"), qint64(cards.request(request.attributes, *request.content, connection)));
        break;
    case CardRequest::Op::Update:
        touched = cards.update(request.id, *request.content, connection);
        break;
    case CardRequest::Op::End:
        touched = cards.end(request.id, request.content, request.dismissal);
        break;
    case CardRequest::Op::List:
    case CardRequest::Op::Hello: {
        touched = false;
        QJsonArray ids, states;
        for (const ActivityRecords::Id id : cards.ids()) {
            ids.append(qint64(id));
            states.append(activityStateName(cards.state(id)));
        }
        out.insert(QStringLiteral("ids"), ids);
        out.insert(QStringLiteral("states"), states);
        if (request.op == CardRequest::Op::Hello) {
            out.insert(QStringLiteral("widget"), widgetFacts);
            if (shownFacts)
                out.insert(QStringLiteral("shown"), shownFacts());
        }
        break;
    }
    }
    if (request.op == CardRequest::Op::Update || request.op == CardRequest::Op::End)
        out.insert(QStringLiteral("ok"), touched); // false: no such card (any more)
    if (touched) {
        sweep();
        emit changed();
    }
    return out;
}

void CardHost::sweep()
{
    if (sweepTask)
        scheduler.cancel(*sweepTask);
    sweepTask.reset();
    if (const auto next = cards.sweep())
        sweepTask = scheduler.schedule(*next + std::chrono::milliseconds(1), [this] {
            sweepTask.reset();
            sweep();
            emit changed();
        });
    if (cards.empty())
        linger(lingerAfterLast);
    else if (lingerTask) {
        scheduler.cancel(*lingerTask);
        lingerTask.reset();
    }
}

void CardHost::linger(std::chrono::milliseconds delay)
{
    if (lingerTask)
        scheduler.cancel(*lingerTask);
    lingerTask = scheduler.schedule(delay, [this] {
        lingerTask.reset();
        if (cards.empty())
            emit idle();
    });
}

} // namespace orvelle

#include "moc_CardHost.cpp"
