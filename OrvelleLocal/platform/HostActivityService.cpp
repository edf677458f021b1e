#include "HostActivityService.h"

#include "platform/CardFrame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include <sys/socket.h>
#include <unistd.h>

namespace orvelle {

HostActivityService::HostActivityService(QString hostProgram, QString socketPath, std::chrono::milliseconds startLimit)
    : hostProgram(std::move(hostProgram)), socketPath(std::move(socketPath)), startLimit(startLimit)
{
}

// Defined here because the header only forward-declares QLocalSocket, and unique_ptr needs the
// whole type to delete it.
HostActivityService::~HostActivityService() = default;

QString HostActivityService::defaultProgram()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/orvelle-card");
    return QFileInfo(beside).isExecutable() ? beside : QStringLiteral(ORVELLE_CARD_HOST_BUILD);
}

QString HostActivityService::defaultSocket()
{
    // The user's runtime folder only: a shared temporary folder is open to every user's sockets
    // (Qt's runtime location falls back to one).
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!folder.startsWith(QLatin1Char('/')))
        return {};
    return folder + QStringLiteral("/orvelle-card/socket");
}

bool HostActivityService::connectToHost(bool start, QString* why) const
{
    if (socket && socket->state() == QLocalSocket::ConnectedState)
        return true;
    if (socketPath.isEmpty()) {
        if (why)
            *why = QCoreApplication::translate("orvelle::HostActivityService",
                                               "there is no runtime folder for the card host (XDG_RUNTIME_DIR is not set)");
        return false;
    }
    bool foreign = false;
    auto attempt = [&] {
        socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(socketPath);
        if (!socket->waitForConnected(100))
            return false;
        // The host is this user's own program, or nothing of the card goes to it.
        ucred peer{};
        socklen_t length = sizeof peer;
        if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid())
            return true;
        foreign = true;
        socket.reset();
        return false;
    };
    if (attempt())
        return true;
    if (foreign) {
        if (why)
            *why = QCoreApplication::translate("orvelle::HostActivityService", "the card host's socket is another user's");
        return false;
    }
    if (!start) {
        if (why)
            *why = QCoreApplication::translate("orvelle::HostActivityService", "the card host is not running");
        return false;
    }
    // Detached, with no tie to the app's terminal or pipes: it may outlive the app.
    QProcess host;
    host.setProgram(hostProgram);
    host.setArguments({QStringLiteral("--socket"), socketPath});
    host.setStandardInputFile(QProcess::nullDevice());
    host.setStandardOutputFile(QProcess::nullDevice());
    host.setStandardErrorFile(QProcess::nullDevice());
    if (!host.startDetached()) {
        if (why)
            *why = QCoreApplication::translate("orvelle::HostActivityService", "the card host %1 could not be started").arg(hostProgram);
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < startLimit.count()) {
        if (attempt())
            return true;
        QThread::msleep(10);
    }
    if (why)
        *why = QCoreApplication::translate("orvelle::HostActivityService", "the card host did not answer");
    return false;
}

std::optional<QJsonObject> HostActivityService::call(const CardRequest& request, bool start, QString* why) const
{
    // Two retries: a host that ended since the last call left a connection that fails at once, and
    // one that is ending (crashed a moment ago) may still take a connection it closes unanswered;
    // the next round finds no host and starts one.
    for (int round = 0; round < 3; ++round) {
        if (!connectToHost(start, why))
            return std::nullopt;
        socket->write(CardFrame::encode(request.encoded()));
        QByteArray pending;
        QElapsedTimer waited;
        waited.start();
        bool lost = !socket->waitForBytesWritten(int(answerWithin.count()));
        while (!lost) {
            QJsonObject answer;
            switch (CardFrame::take(pending, answer)) {
            case CardFrame::Status::Message:
                return answer;
            case CardFrame::Status::Malformed:
                lost = true;
                break;
            case CardFrame::Status::NeedMore: {
                const qint64 left = answerWithin.count() - waited.elapsed();
                if (left <= 0 || !socket->waitForReadyRead(int(left)))
                    lost = true;
                else
                    pending += socket->readAll();
                break;
            }
            }
        }
        socket.reset();
    }
    if (why)
        *why = QCoreApplication::translate("orvelle::HostActivityService", "the card host did not answer");
    return std::nullopt;
}

HostActivityService::Glance HostActivityService::glance(std::chrono::milliseconds within) const
{
    Glance seen;
    if (socketPath.isEmpty())
        return seen;
    QLocalSocket probe;
    probe.connectToServer(socketPath);
    if (!probe.waitForConnected(int(within.count())))
        return seen;
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(int(probe.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid())
        return seen; // another user's: not a host of ours
    seen.host = Glance::Host::Silent;
    CardRequest list;
    list.op = CardRequest::Op::List;
    probe.write(CardFrame::encode(list.encoded()));
    QElapsedTimer waited;
    waited.start();
    QByteArray pending;
    for (;;) {
        QJsonObject answer;
        const CardFrame::Status status = CardFrame::take(pending, answer);
        if (status == CardFrame::Status::Malformed)
            return seen;
        if (status == CardFrame::Status::Message) {
            seen.host = Glance::Host::Answered;
            for (const QJsonValue& state : answer.value(QLatin1String("states")).toArray())
                seen.states << state.toString();
            return seen;
        }
        const qint64 left = within.count() - waited.elapsed();
        if (left <= 0 || !probe.waitForReadyRead(int(left)))
            return seen;
        pending += probe.readAll();
    }
}

bool HostActivityService::areActivitiesEnabled() const
{
    if (socket && socket->state() == QLocalSocket::ConnectedState)
        return true;
    // Without a live connection this only looks at the file; nothing is started or contacted, so a
    // later request can still fail.
    const QFileInfo program(hostProgram);
    return program.isFile() && program.isExecutable();
}

std::variant<ActivityService::Id, QString> HostActivityService::request(const QByteArray& attributes, const Content& content)
{
    CardRequest r;
    r.op = CardRequest::Op::Request;
    r.attributes = attributes;
    r.content = content;
    QString why;
    const auto answer = call(r, true, &why);
    if (!answer)
        return why;
    const qint64 id = answer->value(QLatin1String("id")).toInteger();
    if (id < 1)
        return QCoreApplication::translate("orvelle::HostActivityService", "the card host refused the card");
    return Id(id);
}

QList<ActivityService::Id> HostActivityService::activities() const
{
    CardRequest r;
    r.op = CardRequest::Op::List;
    QList<Id> ids;
    if (const auto answer = call(r, false)) {
        for (const QJsonValue& id : answer->value(QLatin1String("ids")).toArray())
            ids << Id(id.toInteger());
    }
    return ids;
}

ActivityService::State HostActivityService::state(Id id) const
{
    CardRequest r;
    r.op = CardRequest::Op::List;
    const auto answer = call(r, false);
    if (!answer)
        return State::Dismissed; // a host that is gone keeps no card
    const QJsonArray ids = answer->value(QLatin1String("ids")).toArray();
    const QJsonArray states = answer->value(QLatin1String("states")).toArray();
    // The two arrays run in parallel: with ids 4 and 7, the state of card 7 is states[1]. The loop
    // stops at the shorter array, and a card not found counts as dismissed.
    for (qsizetype i = 0; i < ids.size() && i < states.size(); ++i) {
        if (Id(ids[i].toInteger()) == id)
            return activityStateNamed(states[i].toString());
    }
    return State::Dismissed;
}

void HostActivityService::update(Id id, const Content& content)
{
    CardRequest r;
    r.op = CardRequest::Op::Update;
    r.id = id;
    r.content = content;
    // A host that went away is started again; it knows no card, so the next show asks for one.
    (void)call(r, true);
}

// No host is started just to end a card, since a new one would know no card to end.
void HostActivityService::end(Id id, const std::optional<Content>& content, const Dismissal& dismissal)
{
    CardRequest r;
    r.op = CardRequest::Op::End;
    r.id = id;
    r.content = content;
    r.dismissal = dismissal;
    (void)call(r, false);
}

} // namespace orvelle
