// The desktop's light or dark preference read from a fake desktop portal on a private session bus.
#include "platform/ColorScheme.h"
#include "platform/FolderChooser.h"
#include "support/DesktopSettings.h"
#include "support/SessionBus.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>

#include <memory>

#include <gtest/gtest.h>

using namespace orvelle;
using orvelle::testing::DesktopSettings;
using orvelle::testing::waitUntil;

namespace {

class ColorSchemeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!orvelle::testing::privateSessionBus())
            GTEST_SKIP() << "no dbus-daemon here";
    }
    void TearDown() override
    {
        desktop.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("app"));
    }
    QDBusConnection client() { return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("app")); }

    std::unique_ptr<DesktopSettings> desktop;
};

} // namespace

TEST_F(ColorSchemeTest, FollowsTheDesktopsPreferenceLive)
{
    desktop = std::make_unique<DesktopSettings>(2);
    ColorScheme scheme(client());
    EXPECT_FALSE(scheme.dark()) << "a light desktop is read before the first frame";
    EXPECT_EQ(scheme.current(), ColorScheme::Preference::Light);

    QSignalSpy changed(&scheme, &ColorScheme::darkChanged);
    // The bus answers in order: once this is answered, the app's subscription is in place.
    ASSERT_TRUE(client().interface()->isServiceRegistered(QString::fromLatin1(FolderChooser::portalService)));
    desktop->change(1u);
    ASSERT_TRUE(waitUntil([&] { return changed.size() == 1; }, 5000));
    EXPECT_TRUE(scheme.dark());
    // Another program on the bus is not the desktop.
    QDBusConnection stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stranger"));
    QDBusMessage forged = QDBusMessage::createSignal(QString::fromLatin1(FolderChooser::portalPath),
                                                     QString::fromLatin1(ColorScheme::settingsInterface), QStringLiteral("SettingChanged"));
    forged << QString::fromLatin1(ColorScheme::appearance) << QString::fromLatin1(ColorScheme::key)
           << QVariant::fromValue(QDBusVariant(2u));
    ASSERT_TRUE(stranger.send(forged));
    // Each connection's messages keep their order: once both have answered, the forged change has
    // reached the app, and its delivery is queued here.
    stranger.interface()->isServiceRegistered(QString::fromLatin1(FolderChooser::portalService));
    client().interface()->isServiceRegistered(QString::fromLatin1(FolderChooser::portalService));
    QCoreApplication::processEvents();
    EXPECT_TRUE(scheme.dark());
    EXPECT_EQ(changed.size(), 1);
    desktop->change(0u); // the desktop's default look
    ASSERT_TRUE(waitUntil([&] { return changed.size() == 2; }, 5000));
    EXPECT_FALSE(scheme.dark());
    // A value that is none of the three is ignored.
    desktop->change(7u);
    desktop->change(QStringLiteral("dark"));
    desktop->change(1u);
    ASSERT_TRUE(waitUntil([&] { return changed.size() == 3; }, 5000));
    EXPECT_TRUE(scheme.dark());
    EXPECT_EQ(scheme.current(), ColorScheme::Preference::Dark);
    QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
}

TEST_F(ColorSchemeTest, WithoutAPortalTheAppIsDarkUntilOneStarts)
{
    ColorScheme scheme(client());
    EXPECT_TRUE(scheme.dark());
    EXPECT_FALSE(scheme.current());
    // A portal started later (early in a session) is read when it comes, and then followed. Once
    // the bus has answered this, the app's watch for the portal's name is in place.
    ASSERT_FALSE(client().interface()->isServiceRegistered(QString::fromLatin1(FolderChooser::portalService)));
    QSignalSpy changed(&scheme, &ColorScheme::darkChanged);
    desktop = std::make_unique<DesktopSettings>(2);
    ASSERT_TRUE(waitUntil([&] { return changed.size() == 1; }, 5000));
    EXPECT_FALSE(scheme.dark());
    desktop->change(1u);
    ASSERT_TRUE(waitUntil([&] { return changed.size() == 2; }, 5000));
    EXPECT_TRUE(scheme.dark());
}
