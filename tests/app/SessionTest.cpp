#include "platform/LauncherEntry.h"
#include "support/AtSpi.h"
#include "support/SessionBus.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <csignal>

using orvelle::testing::AtSpi;
using orvelle::testing::AtSpiNode;
using orvelle::testing::waitUntil;

namespace {

// Takes the task bar's updates off the bus, as a dock does.
class Dock : public QObject
{
    Q_OBJECT
public:
    QList<QVariantMap> updates;
public slots:
    void update(const QString&, const QVariantMap& properties) { updates << properties; }
};

// The real program in this desktop session (its display, its window manager or compositor),
// with the screen reader's switch on.
QProcessEnvironment sessionEnvironment(const orvelle::testing::TempDir& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_VIDEOS_DIR"), home / QStringLiteral("videos"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home / QStringLiteral("config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home / QStringLiteral("data"));
    return env;
}

// Started in the background (no window), the app is shown by a second launch, in front where
// the session lets a window take the focus. A screen reader then reaches the window over the
// accessibility bus: it names what shows, switches tabs and queues a course with the actions
// a click would run, and the task bar follows the queue. Run by ctest in each kind of session
// (app-session-wm, app-session-wayland).
TEST(Session, ASecondLaunchShowsTheWindowAndAScreenReaderWorksIt)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "for a desktop session (ctest's app-session-wm and app-session-wayland)";
    orvelle::testing::TempDir home;
    const QString run = home / QStringLiteral("run");
    QDir().mkpath(run);
    QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The session's runtime folder: the accessibility bus the session bus starts puts its socket there.
    qputenv("XDG_RUNTIME_DIR", run.toLocal8Bit());
    ASSERT_TRUE(orvelle::testing::privateSessionBus());
    QDBusConnection bus = QDBusConnection::sessionBus();
    Dock dock;
    ASSERT_TRUE(bus.connect(QString(), QString::fromLatin1(orvelle::LauncherEntry::path),
                            QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"), &dock,
                            SLOT(update(QString, QVariantMap))));
    ASSERT_TRUE(bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus")).value()); // the rule is in place
    const AtSpi reader;
    ASSERT_TRUE(reader.connected()) << "no accessibility bus (at-spi2-core)";

    QProcess app;
    app.setProcessEnvironment(sessionEnvironment(home));
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral(ORVELLE_APP), {QStringLiteral("--demo"), QStringLiteral("--background")});
    ASSERT_TRUE(app.waitForStarted());
    auto listening = [&] { return !QDir(run).entryList(QDir::System | QDir::Files).filter(QStringLiteral(".socket")).isEmpty(); };
    ASSERT_TRUE(waitUntil(listening, 30000));
    std::optional<AtSpiNode> root;
    auto frame = [&]() -> std::optional<AtSpiNode> {
        root = reader.application(app.processId());
        if (!root)
            return std::nullopt;
        for (const AtSpiNode& window : reader.children(*root))
            if (reader.has(window, AtSpi::Showing))
                return window;
        return std::nullopt;
    };
    EXPECT_FALSE(frame()) << "no window in the background";

    QProcess second;
    QProcessEnvironment launcher = sessionEnvironment(home);
    launcher.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("token-of-the-launcher")); // handed over with the request
    second.setProcessEnvironment(launcher);
    second.start(QStringLiteral(ORVELLE_APP), {});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0) << "handed over to the first";
    ASSERT_TRUE(waitUntil([&] { return frame().has_value(); }, 20000)) << "the second launch shows the window";
    const AtSpiNode window = *frame();
    EXPECT_EQ(reader.name(window), QStringLiteral("Orvelle Local"));
    // A window that may take the focus takes it (a headless compositor has no seat to give it).
    EXPECT_TRUE(waitUntil([&] { return reader.has(window, AtSpi::Active); }, 10000)) << "in front";

    auto named = [&](const QString& name) { return [&reader, name](const AtSpiNode& node) { return reader.name(node) == name; }; };
    // Every control that shows has a name.
    for (const AtSpiNode& node : reader.showing(window)) {
        const QString role = reader.role(node);
        if (role == QLatin1String("push button") || role == QLatin1String("page tab") || role == QLatin1String("check box")) {
            EXPECT_FALSE(reader.name(node).isEmpty()) << role.toStdString() << " " << node.path.path().toStdString();
        }
    }
    // Nothing hidden is in the tree: a reader that walks it all (as Orca's flat review does not,
    // but some readers do) meets only what shows.
    auto hiddenNodes = [&] {
        QStringList hidden;
        reader.find(
            window,
            [&](const AtSpiNode& node) {
                if (!reader.has(node, AtSpi::Showing))
                    hidden << reader.role(node) + QStringLiteral(" \"") + reader.name(node) + u'"';
                return false;
            },
            true);
        return hidden;
    };
    EXPECT_EQ(hiddenNodes(), QStringList()) << "with the library in front";

    const auto discover = reader.find(window, named(QStringLiteral("Discover")));
    ASSERT_TRUE(discover);
    EXPECT_EQ(reader.role(*discover), QStringLiteral("page tab"));
    ASSERT_TRUE(reader.act(*discover, QStringLiteral("Press"))) << reader.actions(*discover).join(u',').toStdString();
    // The catalogue's courses show, each with its download button.
    std::optional<AtSpiNode> download;
    ASSERT_TRUE(waitUntil(
        [&] {
            download = reader.find(window, [&](const AtSpiNode& node) {
                return reader.name(node).startsWith(QLatin1String("Download ")) && reader.role(node) == QLatin1String("push button") &&
                       reader.has(node, AtSpi::Enabled);
            });
            return download.has_value();
        },
        20000))
        << "Discover lists the demo site's courses";
    EXPECT_EQ(hiddenNodes(), QStringList()) << "with Discover in front";
    ASSERT_TRUE(reader.act(*download, QStringLiteral("Press")));
    // The course is queued: the task bar counts its lessons while they download.
    EXPECT_TRUE(waitUntil(
        [&] {
            for (const QVariantMap& update : dock.updates)
                if (update.value(QStringLiteral("count")).toLongLong() > 0)
                    return true;
            return false;
        },
        20000))
        << "the press queued the course";

    // Back on the library, the folder dialog opens and is read: the desktop's own where a portal
    // answers, Qt's here (this session has none).
    const auto library = reader.find(window, named(QStringLiteral("Library")));
    ASSERT_TRUE(library);
    ASSERT_TRUE(reader.act(*library, QStringLiteral("Press")));
    auto showingNamed = [&](const QString& name, const QString& role) {
        std::optional<AtSpiNode> found;
        waitUntil(
            [&] {
                found = reader.find(window, [&](const AtSpiNode& node) { return reader.name(node) == name && reader.role(node) == role; });
                return found.has_value();
            },
            10000);
        return found;
    };
    const auto sheet = showingNamed(QStringLiteral("Library folder"), QStringLiteral("push button"));
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(reader.act(*sheet, QStringLiteral("Press")));
    const auto choose = showingNamed(QStringLiteral("Choose a folder\u2026"), QStringLiteral("list item"));
    ASSERT_TRUE(choose);
    ASSERT_TRUE(reader.act(*choose, QStringLiteral("Press")));
    EXPECT_TRUE(showingNamed(QStringLiteral("Choose the library folder"), QStringLiteral("label"))) << "the dialog is read";
    // Its buttons are named. (Qt's own dialog does not run a button's action for a screen reader,
    // only its keys: Escape closes it.)
    for (const QString& button : {QStringLiteral("Open"), QStringLiteral("Cancel"), QStringLiteral("Parent folder")})
        EXPECT_TRUE(reader.find(window, named(button))) << button.toStdString();

    ::kill(pid_t(app.processId()), SIGTERM);
    ASSERT_TRUE(app.waitForFinished(30000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
}

} // namespace

#include "SessionTest.moc"
