#include "FolderChooser.h"

#include "Logging.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QRandomGenerator>
#include <QWindow>

namespace orvelle {

namespace {

constexpr auto fileChooser = "org.freedesktop.portal.FileChooser";
constexpr auto requestInterface = "org.freedesktop.portal.Request";

} // namespace

FolderChooser::FolderChooser(QObject* parent) : FolderChooser(QDBusConnection::sessionBus(), parent) {}

FolderChooser::FolderChooser(const QDBusConnection& connection, QObject* parent) : QObject(parent), bus(connection)
{
    // A portal that goes away with its dialog open (it crashed, the session's portal restarted)
    // would never answer: Qt's dialog takes over, and "Choose a folder…" keeps working.
    if (!bus.isConnected())
        return;
    auto* watcher = new QDBusServiceWatcher(QString::fromLatin1(portalService), bus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        if (!waiting)
            return;
        stopListening();
        fallBack(tr("the desktop portal went away before it answered"));
    });
}

std::optional<QString> FolderChooser::portalUnavailable() const
{
    // Only what the bus itself answers at once: asking the portal would start it.
    QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    if (!names)
        return tr("there is no session bus");
    if (names->isServiceRegistered(QString::fromLatin1(portalService)))
        return std::nullopt;
    const QDBusMessage listed =
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames")),
                 QDBus::Block, 2000);
    if (listed.type() == QDBusMessage::ReplyMessage && !listed.arguments().isEmpty() &&
        listed.arguments().first().toStringList().contains(QString::fromLatin1(portalService)))
        return std::nullopt;
    return tr("no desktop portal (xdg-desktop-portal) runs on the session bus");
}

std::optional<QString> FolderChooser::dialogUnavailable()
{
    // Qt's non-native folder dialog is QML that imports Qt.labs.folderlistmodel.
    QStringList paths{QLibraryInfo::path(QLibraryInfo::QmlImportsPath)};
    for (const char* variable : {"QML_IMPORT_PATH", "QML2_IMPORT_PATH"})
        paths += qEnvironmentVariable(variable).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& path : std::as_const(paths)) {
        if (QFileInfo::exists(path + QStringLiteral("/Qt/labs/folderlistmodel/qmldir")))
            return std::nullopt;
    }
    return tr("Qt's folder dialog needs the QML module Qt.labs.folderlistmodel, which is not installed "
              "(Debian: qml6-module-qt-labs-folderlistmodel)");
}

void FolderChooser::choose(const QString& title, const QUrl& startFolder, QWindow* window)
{
    if (waiting)
        return;
    if (const auto why = portalUnavailable()) {
        fallBack(*why);
        return;
    }
    waiting = true;
    // Folders are chosen from version 3 of the interface on. Asking starts the portal when it is
    // not running yet, so the answer is awaited, not blocked on.
    QDBusMessage get = QDBusMessage::createMethodCall(QString::fromLatin1(portalService), QString::fromLatin1(portalPath),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QString::fromLatin1(fileChooser) << QStringLiteral("version");
    QString parent;
    if (window && QGuiApplication::platformName() == QLatin1String("xcb"))
        parent = QStringLiteral("x11:%1").arg(window->winId(), 0, 16);
    auto* asked = new QDBusPendingCallWatcher(bus.asyncCall(get, 10000), this);
    connect(asked, &QDBusPendingCallWatcher::finished, this, [this, title, startFolder, parent](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusVariant> version = *finished;
        if (!waiting)
            return;
        if (version.isError()) {
            fallBack(tr("the desktop portal offers no file chooser (%1)").arg(version.error().message()));
            return;
        }
        if (const uint number = version.value().variant().toUInt(); number < 3) {
            fallBack(tr("the desktop portal's file chooser is version %1, which cannot choose folders").arg(number));
            return;
        }
        open(title, startFolder, parent);
    });
}

void FolderChooser::open(const QString& title, const QUrl& startFolder, const QString& parent)
{
    // The answer comes as a signal on a path made of our name and a token: listened to before the
    // call, so that an answer that comes at once is not missed.
    const QString token = QStringLiteral("orvelle%1").arg(QRandomGenerator::global()->generate());
    const QString sender = bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    listenAt(QStringLiteral("%1/request/%2/%3").arg(QString::fromLatin1(portalPath), sender, token));

    QVariantMap options{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("directory"), true},
                        {QStringLiteral("modal"), true},
                        {QStringLiteral("accept_label"), tr("Choose")}};
    if (startFolder.isLocalFile() && QFileInfo(startFolder.toLocalFile()).isDir())
        options.insert(QStringLiteral("current_folder"), QByteArray(QFile::encodeName(startFolder.toLocalFile()) + '\0'));
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(portalService), QString::fromLatin1(portalPath),
                                                       QString::fromLatin1(fileChooser), QStringLiteral("OpenFile"));
    call << parent << title << options;
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(call, 10000), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (!waiting)
            return;
        if (reply.isError()) {
            stopListening();
            fallBack(reply.error().message());
            return;
        }
        // Portals before version 0.9 choose the path themselves.
        if (reply.value().path() != request)
            listenAt(reply.value().path());
    });
}

void FolderChooser::stopListening()
{
    if (request.isEmpty())
        return;
    bus.disconnect(QString::fromLatin1(portalService), request, QString::fromLatin1(requestInterface), QStringLiteral("Response"), this,
                   SLOT(responded(uint, QVariantMap)));
    request.clear();
}

void FolderChooser::listenAt(const QString& path)
{
    stopListening();
    request = path;
    bus.connect(QString::fromLatin1(portalService), request, QString::fromLatin1(requestInterface), QStringLiteral("Response"), this,
                SLOT(responded(uint, QVariantMap)));
}

void FolderChooser::responded(uint response, const QVariantMap& results)
{
    if (!waiting)
        return;
    waiting = false;
    stopListening();
    const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
    // 0: chosen; 1: cancelled by the user; 2: the dialog ended otherwise.
    if (response == 0 && !uris.isEmpty()) {
        emit chosen(QUrl(uris.first()));
        return;
    }
    if (response == 2)
        qCWarning(lcPlatform) << "the desktop's folder chooser ended without a folder";
    emit cancelled();
}

void FolderChooser::fallBack(const QString& why)
{
    waiting = false;
    qCInfo(lcPlatform) << "folder chooser: the desktop's is not available (" << why << "), Qt's dialog instead";
    if (const auto missing = dialogUnavailable()) {
        emit failed(*missing);
        return;
    }
    emit dialogWanted();
}

} // namespace orvelle
