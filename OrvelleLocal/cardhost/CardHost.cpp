#include "CardHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace orvelle {

namespace {

// Bytes a connection may have waiting before a whole frame: one frame at most.
constexpr qsizetype pendingLimit = 4 + CardFrame::maximum;

// The socket is plain Unix stream sockets, not Qt's local sockets: those run on its TCP socket
// classes, whose code alone took 0.7 MB of the host's resident memory.
std::optional<sockaddr_un> address(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un a{};
    if (name.isEmpty() || size_t(name.size()) >= sizeof a.sun_path)
        return std::nullopt;
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, name.constData(), size_t(name.size()));
    return a;
}

int unixSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// Makes `folder` the user's alone, checked on opened descriptors and never through a link: its
// parent (the runtime folder, made when missing) is the user's and writable by nobody else, the
// folder itself is the user's, and only then is its mode made 0700.
std::optional<QString> ownFolder(const QString& folder)
{
    const QFileInfo info(folder);
    const QByteArray parent = QFile::encodeName(info.path()), name = QFile::encodeName(info.fileName());
    const QString notOwn = QStringLiteral("the folder %1 is not the user's own").arg(folder);
    (void)::mkdir(parent.constData(), 0700); // a runtime folder that is not there yet
    const UniqueFd up(::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!up)
        return QStringLiteral("the folder %1 cannot be opened: %2").arg(info.path(), QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st
    {
    };
    if (::fstat(up.get(), &st) != 0 || st.st_uid != ::getuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("the folder %1 is not the user's own").arg(info.path());
    (void)::mkdirat(up.get(), name.constData(), 0700);
    const UniqueFd fd(::openat(up.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        return notOwn;
    const bool own = ::fstat(fd.get(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
                     ((st.st_mode & 077) == 0 || ::fchmod(fd.get(), 0700) == 0);
    return own ? std::nullopt : std::optional(notOwn);
}

// Whether the peer of a connected Unix socket runs as this user.
bool sameUser(int fd)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
}

} // namespace

CardHost::CardHost(QString socketPath, const Clock& clock, Scheduler& scheduler, QObject* parent)
    : QObject(parent), socketPath(std::move(socketPath)), clock(clock), scheduler(scheduler), cards(clock)
{
}

CardHost::~CardHost()
{
    for (const auto& [id, c] : connections) {
        if (c.halfSent)
            scheduler.cancel(*c.halfSent);
    }
    connections.clear();
    if (acceptTask)
        scheduler.cancel(*acceptTask);
    if (server) {
        incoming.reset();
        server.reset();
        ::unlink(QFile::encodeName(socketPath).constData());
    }
    if (sweepTask)
        scheduler.cancel(*sweepTask);
    if (lingerTask)
        scheduler.cancel(*lingerTask);
}

QString CardHost::noRuntimeFolder()
{
    return QStringLiteral("there is no runtime folder for it (XDG_RUNTIME_DIR is not set)");
}

bool CardHost::listen(QString* why)
{
    auto fail = [&](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (socketPath.isEmpty())
        return fail(noRuntimeFolder());
    // The folder is the user's alone: another user can neither reach the socket nor put one there.
    if (const auto problem = ownFolder(QFileInfo(socketPath).absolutePath()))
        return fail(*problem);
    const auto where = address(socketPath);
    if (!where)
        return fail(QStringLiteral("the socket path %1 is too long").arg(socketPath));
    // A live host answers on the socket: one per user. (A host too busy to accept at once is
    // alive too.)
    const UniqueFd probe(unixSocket());
    const bool answered =
        probe && (::connect(probe.get(), reinterpret_cast<const sockaddr*>(&*where), sizeof *where) == 0 || errno == EAGAIN);
    if (answered)
        return fail(QStringLiteral("another card host is running"));
    ::unlink(where->sun_path); // a socket file a host that ended left
    UniqueFd fd(unixSocket());
    if (!fd || ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&*where), sizeof *where) != 0 || ::chmod(where->sun_path, 0600) != 0 ||
        ::listen(fd.get(), 16) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        return fail(QStringLiteral("the socket %1 cannot be made: %2").arg(socketPath, reason));
    }
    server = std::move(fd);
    incoming = std::make_unique<QSocketNotifier>(server.get(), QSocketNotifier::Read);
    connect(incoming.get(), &QSocketNotifier::activated, this, &CardHost::accept);
    linger(lingerAtStart);
    return true;
}

void CardHost::accept()
{
    for (;;) {
        UniqueFd fd(::accept4(server.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors: the waiting connection would wake this at once, again and
                // again; accepting rests a while instead.
                incoming->setEnabled(false);
                if (!acceptTask)
                    acceptTask = scheduler.schedule(acceptRest, [this] {
                        acceptTask.reset();
                        incoming->setEnabled(true);
                    });
            }
            return; // none waiting
        }
        // Another user's program (the socket's folder should keep it out) or one too many: closed.
        if (!sameUser(fd.get()) || connections.size() >= connectionLimit)
            continue;
        const quint64 id = nextConnection++;
        Connection& c = connections[id];
        c.fd = std::move(fd);
        c.readable = std::make_unique<QSocketNotifier>(c.fd.get(), QSocketNotifier::Read);
        c.writable = std::make_unique<QSocketNotifier>(c.fd.get(), QSocketNotifier::Write);
        c.writable->setEnabled(false);
        connect(c.readable.get(), &QSocketNotifier::activated, this, [this, id] { read(id); });
        connect(c.writable.get(), &QSocketNotifier::activated, this, [this, id] { flush(id); });
        read(id);
    }
}

void CardHost::read(quint64 id)
{
    auto it = connections.find(id);
    if (it == connections.end())
        return;
    Connection& c = it->second;
    char chunk[16384];
    bool closedByPeer = false;
    while (c.in.size() <= pendingLimit) {
        const ssize_t got = ::read(c.fd.get(), chunk, sizeof chunk);
        if (got > 0)
            c.in.append(chunk, got);
        else if (got < 0 && errno == EINTR)
            continue;
        else {
            // Nothing more for now, or the app closed its end (or it broke): what came before
            // is still answered, an end the app sent as it quit is kept.
            closedByPeer = got == 0 || errno != EAGAIN;
            break;
        }
    }
    for (;;) {
        QJsonObject message;
        const CardFrame::Status status = CardFrame::take(c.in, message);
        if (status == CardFrame::Status::NeedMore)
            break;
        const auto request = status == CardFrame::Status::Message ? CardRequest::decode(message) : std::nullopt;
        if (!request) {
            // Not a message of this host's: the connection goes, the host stays.
            drop(id);
            return;
        }
        c.out += CardFrame::encode(answer(*request, id));
    }
    if (closedByPeer || c.in.size() > pendingLimit) {
        drop(id);
        return;
    }
    // A frame begun must end in time: a connection that sends half of one is not kept waiting on.
    if (c.in.isEmpty() && c.halfSent) {
        scheduler.cancel(*c.halfSent);
        c.halfSent.reset();
    } else if (!c.in.isEmpty() && !c.halfSent) {
        c.halfSent = scheduler.schedule(frameWithin, [this, id] {
            if (auto it = connections.find(id); it != connections.end()) {
                it->second.halfSent.reset();
                drop(id);
            }
        });
    }
    flush(id);
}

void CardHost::flush(quint64 id)
{
    auto it = connections.find(id);
    if (it == connections.end())
        return;
    Connection& c = it->second;
    while (!c.out.isEmpty()) {
        const ssize_t sent = ::send(c.fd.get(), c.out.constData(), size_t(c.out.size()), MSG_NOSIGNAL);
        if (sent > 0) {
            c.out.remove(0, sent);
        } else if (errno == EAGAIN) {
            break; // the rest when the socket takes more
        } else if (errno != EINTR) {
            drop(id);
            return;
        }
    }
    // An app that sends but never reads its answers is not kept up with either.
    if (c.out.size() > pendingLimit) {
        drop(id);
        return;
    }
    c.writable->setEnabled(!c.out.isEmpty());
}

void CardHost::drop(quint64 id)
{
    // Destroyed after the notifier that called this has returned.
    auto node = connections.extract(id);
    if (node.empty())
        return;
    if (node.mapped().halfSent)
        scheduler.cancel(*node.mapped().halfSent);
    auto* gone = new Connection(std::move(node.mapped()));
    gone->readable->setEnabled(false);
    gone->writable->setEnabled(false);
    QMetaObject::invokeMethod(
        this, [gone] { delete gone; }, Qt::QueuedConnection);
    closed(id);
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
    if (request.front && *request.front != front) {
        front = *request.front;
        emit appInFrontChanged();
    }
    switch (request.op) {
    case CardRequest::Op::Front:
        touched = false;
        break;
    case CardRequest::Op::Request:
        out.insert(QStringLiteral("id"), qint64(cards.request(request.attributes, *request.content, connection)));
        break;
    case CardRequest::Op::Update:
        touched = cards.update(request.id, *request.content, connection);
        break;
    case CardRequest::Op::End:
        touched = cards.end(request.id, request.content, request.dismissal, connection);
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
