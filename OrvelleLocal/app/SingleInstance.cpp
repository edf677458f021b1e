#include "SingleInstance.h"

#include "platform/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace orvelle {

namespace {

// In milliseconds, for each of the three waits in handOver(): a running app that hangs can hold up
// a launch for about six seconds at worst.
constexpr int answerWait = 2000;

} // namespace

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // The user id keeps users apart when the socket has to go into the shared temporary folder.
    return folder + QStringLiteral("/orvelle-local-%1.socket").arg(getuid());
}

QByteArray SingleInstance::encode(const Request& request)
{
    QJsonObject object{{QStringLiteral("folder"), request.folder},
                       {QStringLiteral("show"), request.show},
                       {QStringLiteral("files"), QJsonArray::fromStringList(request.files)}};
    if (!request.activationToken.isEmpty())
        object.insert(QStringLiteral("activationToken"), request.activationToken);
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<SingleInstance::Request> SingleInstance::decode(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.trimmed(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue folder = object.value(QStringLiteral("folder"));
    const QJsonValue show = object.value(QStringLiteral("show"));
    if (!folder.isString() || !show.isBool())
        return std::nullopt;
    Request request{folder.toString(), show.toBool(), {}, {}};
    // Absent from the requests of earlier versions.
    for (const QJsonValue file : object.value(QStringLiteral("files")).toArray()) {
        if (!file.isString())
            return std::nullopt;
        request.files << file.toString();
    }
    const QJsonValue token = object.value(QStringLiteral("activationToken"));
    if (!token.isUndefined() && !token.isString())
        return std::nullopt;
    request.activationToken = token.toString();
    return request;
}

bool SingleInstance::handOver(const Request& request) const
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(answerWait))
        return false;
    socket.write(encode(request));
    if (!socket.waitForBytesWritten(answerWait))
        return false;
    // The running app answers once it has taken the request.
    return socket.waitForReadyRead(answerWait) && socket.readAll().startsWith("ok");
}

bool SingleInstance::listen()
{
    // A live app answers on the name. Asked first: listening with access options replaces the
    // socket file, which would take the name from a running app.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(200))
        return false;
    // What is left is a socket file of an app that ended.
    QLocalServer::removeServer(name);
    server = new QLocalServer(this);
    // Has an effect only if set before listen(), which creates the socket file with these
    // permissions.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        qCWarning(lcApp) << "cannot listen for other launches:" << server->errorString();
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept()
{
    // One newConnection signal may stand for several waiting launches, so the queue is emptied
    // each time.
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Data may arrive in pieces, so nothing is read until the whole line is there. The
            // limit of 65536 bytes stops a line without an end from filling the memory.
            if (socket->bytesAvailable() > largestRequest) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine())
                return;
            const auto request = decode(socket->readLine(largestRequest));
            // Answered before requested is emitted, so the waiting launch does not have to sit out
            // what the receivers do, such as opening a folder.
            socket->write(request ? "ok\n" : "bad\n");
            socket->flush();
            socket->disconnectFromServer();
            if (request)
                emit requested(*request);
        });
    }
}

} // namespace orvelle
