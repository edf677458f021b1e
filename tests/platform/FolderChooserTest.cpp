// The folder chooser against a desktop portal on a private session bus: a fake FileChooser that
// answers as xdg-desktop-portal does (the request's handle made of the caller's name and its token,
// the answer a Response signal on it), or no portal at all.
#include "platform/FolderChooser.h"
#include "support/SessionBus.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

using namespace orvelle;
using orvelle::testing::waitUntil;

namespace {

class FakePortal : public QDBusVirtualObject
{
public:
    uint version = 4;
    uint response = 0;
    bool answers = true; // false: the dialog stays open, its answer never comes
    QStringList uris;
    QVariantMap asked; // the options of the last OpenFile
    QString title;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == QLatin1String("Get")) {
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(version))));
            return true;
        }
        if (message.member() != QLatin1String("OpenFile"))
            return false;
        title = message.arguments().value(1).toString();
        asked = qdbus_cast<QVariantMap>(message.arguments().value(2));
        const QString sender = message.service().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString handle = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                   .arg(sender, asked.value(QStringLiteral("handle_token")).toString());
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(handle))));
        if (!answers)
            return true;
        // The user answers a moment later.
        QTimer::singleShot(20, [connection, handle, this] {
            QDBusMessage answer =
                QDBusMessage::createSignal(handle, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            answer << response << QVariantMap{{QStringLiteral("uris"), uris}};
            QDBusConnection(connection).send(answer);
        });
        return true;
    }
};

class FolderChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!orvelle::testing::privateSessionBus())
            GTEST_SKIP() << "no dbus-daemon here";
    }
    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
        QDBusConnection::disconnectFromBus(QStringLiteral("chooser"));
    }
    void startPortal()
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal"));
        ASSERT_TRUE(bus.registerVirtualObject(QString::fromLatin1(FolderChooser::portalPath), &portal));
        ASSERT_TRUE(bus.registerService(QString::fromLatin1(FolderChooser::portalService)));
    }
    QDBusConnection client() { return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("chooser")); }

    FakePortal portal;
};

} // namespace

// The desktop's chooser is asked for a folder, starting where it was told; its answer is the folder
// chosen, or a cancel.
TEST_F(FolderChooserTest, TheDesktopsChooserIsAskedFirst)
{
    startPortal();
    orvelle::testing::TempDir start;
    FolderChooser chooser(client(), nullptr);
    EXPECT_FALSE(chooser.portalUnavailable());
    QSignalSpy chosen(&chooser, &FolderChooser::chosen);
    QSignalSpy cancelled(&chooser, &FolderChooser::cancelled);
    QSignalSpy dialog(&chooser, &FolderChooser::dialogWanted);

    portal.uris = {QStringLiteral("file:///media/usb/Lessons")};
    chooser.choose(QStringLiteral("Choose the library folder"), QUrl::fromLocalFile(start.path()));
    ASSERT_TRUE(waitUntil([&] { return !chosen.isEmpty(); }, 5000)) << "cancelled " << cancelled.size() << ", dialog " << dialog.size();
    EXPECT_EQ(chosen.first().first().toUrl(), QUrl(QStringLiteral("file:///media/usb/Lessons")));
    EXPECT_EQ(portal.title, QStringLiteral("Choose the library folder"));
    EXPECT_TRUE(portal.asked.value(QStringLiteral("directory")).toBool());
    EXPECT_EQ(portal.asked.value(QStringLiteral("current_folder")).toByteArray(), QFile::encodeName(start.path()) + '\0');

    portal.response = 1;
    chooser.choose(QStringLiteral("Choose the library folder"), QUrl());
    ASSERT_TRUE(waitUntil([&] { return !cancelled.isEmpty(); }, 5000));
    EXPECT_EQ(chosen.size(), 1);
    EXPECT_TRUE(dialog.isEmpty());
}

// No portal on the bus, or one whose chooser cannot choose folders: Qt's dialog is wanted instead.
TEST_F(FolderChooserTest, WithoutAPortalQtsDialogOpens)
{
    if (FolderChooser::dialogUnavailable())
        GTEST_SKIP() << "Qt's folder dialog is not installed here: " << FolderChooser::dialogUnavailable()->toStdString();
    {
        FolderChooser chooser(client(), nullptr);
        EXPECT_TRUE(chooser.portalUnavailable());
        QSignalSpy dialog(&chooser, &FolderChooser::dialogWanted);
        chooser.choose(QStringLiteral("Save to folder"), QUrl());
        EXPECT_EQ(dialog.size(), 1);
    }
    startPortal();
    portal.version = 2;
    FolderChooser chooser(client(), nullptr);
    QSignalSpy dialog(&chooser, &FolderChooser::dialogWanted);
    chooser.choose(QStringLiteral("Save to folder"), QUrl());
    EXPECT_TRUE(waitUntil([&] { return !dialog.isEmpty(); }, 5000));
    EXPECT_TRUE(portal.title.isEmpty()) << "no folder asked of a chooser that cannot choose one";
}

// A portal that goes away with its dialog open never answers: Qt's dialog takes over, and the next
// "Choose a folder…" is not ignored as if the first were still open.
TEST_F(FolderChooserTest, APortalThatGoesAwayLeavesTheChoiceToQtsDialog)
{
    if (FolderChooser::dialogUnavailable())
        GTEST_SKIP() << "Qt's folder dialog is not installed here";
    startPortal();
    portal.answers = false;
    FolderChooser chooser(client(), nullptr);
    QSignalSpy dialog(&chooser, &FolderChooser::dialogWanted);
    chooser.choose(QStringLiteral("Choose the library folder"), QUrl());
    ASSERT_TRUE(waitUntil([&] { return !portal.title.isEmpty(); }, 5000)) << "the portal's dialog is open";
    EXPECT_TRUE(dialog.isEmpty());
    QDBusConnection(QStringLiteral("portal")).unregisterService(QString::fromLatin1(FolderChooser::portalService));
    EXPECT_TRUE(waitUntil([&] { return dialog.size() == 1; }, 5000));
    chooser.choose(QStringLiteral("Choose the library folder"), QUrl());
    EXPECT_EQ(dialog.size(), 2) << "asked again, with no portal left: Qt's dialog at once";
}
