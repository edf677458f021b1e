#include "app/OrvelleLocalApp.h"
#include "app/SingleInstance.h"
#include "library/LibraryStore.h"
#include "platform/AppFolders.h"
#include "platform/Logging.h"
#include "platform/MemoryArenas.h"
#include "platform/Mpris.h"
#include "platform/Translations.h"
#include "platform/WaylandSeat.h"
#include "screens/ScreensEngine.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

// A static QML plugin has to be named in the executable, or the linker may leave it out and the
// screens would not be found.
Q_IMPORT_QML_PLUGIN(OrvelleLocal_ScreensPlugin)

namespace {

// What the library shows once it is read, for checks and scripts.
void printLibrary(const orvelle::LibraryStore& store)
{
    QTextStream out(stdout);
    out << store.rootName() << '\n';
    if (store.message())
        out << "message: " << *store.message() << '\n';
    // Dereferenced without a check: the caller has to make sure that there is a scan, as the print
    // function in main() does.
    const orvelle::LibraryScan& scan = *store.scan();
    auto lessons = [&out](const QList<orvelle::Lesson>& list) {
        for (const orvelle::Lesson& lesson : list)
            out << "  " << lesson.title << '\n';
    };
    for (const orvelle::Course& course : scan.courses) {
        out << course.title << '\n';
        lessons(course.lessons);
    }
    if (!scan.videos.isEmpty()) {
        out << "Videos\n";
        lessons(scan.videos);
    }
    if (!scan.commentaries.isEmpty()) {
        out << "Commentaries\n";
        lessons(scan.commentaries);
    }
    out.flush();
}

// The window comes back where the user left it, if that place is still on a screen.
void restoreGeometry(QWindow& window)
{
    const QRect saved =
        QSettings(orvelle::AppFolders::userDefaults(), QSettings::IniFormat).value(QStringLiteral("window/geometry")).toRect();
    // Without a stored value the rectangle is invalid, and the window keeps its own default size.
    if (!saved.isValid())
        return;
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(saved)) {
            window.setGeometry(saved);
            return;
        }
    }
    // No screen touches the saved place, for instance because a monitor was unplugged: the size is
    // still used and the position is left open.
    window.resize(saved.size());
}

// SIGTERM (a logout, a shutdown), SIGINT and SIGHUP end the app as quitting does: the queue is
// saved, transfers stop and the lesson's progress is recorded. The handler only writes a byte; the
// event loop reads it and quits.
int signalPipe[2] = {-1, -1};

extern "C" void onQuitSignal(int)
{
    const char byte = 1;
    (void)!::write(signalPipe[1], &byte, 1);
}

void quitOnSignals(QCoreApplication& app)
{
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        char byte = 0;
        while (::read(signalPipe[0], &byte, 1) == 1) {
        }
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });
    struct sigaction action
    {
    };
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void saveGeometry(const QRect& geometry)
{
    // The rectangle stays invalid if no window was shown, as in a background run, and the stored
    // place is then kept.
    if (geometry.isValid())
        QSettings(orvelle::AppFolders::userDefaults(), QSettings::IniFormat).setValue(QStringLiteral("window/geometry"), geometry);
}

} // namespace

int main(int argc, char** argv)
{
    // The video item draws with OpenGL; it is chosen before the application object exists.
    orvelle::limitMemoryArenas();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // Before Qt connects: a Wayland compositor without a seat would crash Qt's text input.
    const bool plainInput = orvelle::WaylandSeat::guardTextInput();
    QGuiApplication app(argc, argv);
    if (plainInput)
        qCInfo(lcApp) << "the Wayland compositor offers no seat: Qt's Wayland text input is not used";
    orvelle::AppFolders::nameApplication();
    orvelle::AppFolders::releaseAbandonedLock();
    orvelle::Translations::install();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Orvelle Local"));
    QGuiApplication::setApplicationVersion(QStringLiteral(ORVELLE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.quellin.orvellelocal"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("orvelle-local", "Orvelle Local: video lessons, offline."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FOLDER|FILE…"),
                                 QCoreApplication::translate("orvelle-local", "A library folder to open, or lesson files to play."),
                                 QStringLiteral("[FOLDER | FILE…]"));
    const QCommandLineOption printOption(
        QStringLiteral("print-library"),
        QCoreApplication::translate("orvelle-local",
                                    "Print what the window lists once the folder is read, then quit (for checks and scripts)."));
    parser.addOption(printOption);
    const QCommandLineOption demoOption(
        QStringLiteral("demo"),
        QCoreApplication::translate("orvelle-local", "Use the embedded demo site (the default when no site is configured)."));
    parser.addOption(demoOption);
    const QCommandLineOption backgroundOption(
        QStringLiteral("background"),
        QCoreApplication::translate("orvelle-local", "Start without a window: the download queue runs, a later launch shows the window."));
    parser.addOption(backgroundOption);
    parser.process(app);
    const QStringList positional = parser.positionalArguments();
    const bool printing = parser.isSet(printOption);
    const bool background = parser.isSet(backgroundOption) && !printing;
    // Lesson files play with the library as it is; anything else names the library folder.
    const QStringList files = orvelle::OrvelleLocalApp::lessonFiles(positional);
    const QString folder = positional.isEmpty() || !files.isEmpty() ? QString() : orvelle::OrvelleLocalApp::folderFor(positional.first());

    // One app per user: a second launch hands its folder to the running one.
    orvelle::SingleInstance instance;
    // The launcher's token lets the running app's window come to the front on Wayland.
    if (!printing && instance.handOver({folder, !background || !files.isEmpty(), files, qEnvironmentVariable("XDG_ACTIVATION_TOKEN")}))
        return 0;
    quitOnSignals(app);

    orvelle::OrvelleLocalApp shell(parser.isSet(demoOption));
    if (!folder.isEmpty())
        shell.open(folder);

    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    orvelle::ScreensEngine::prepare(engine);
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&shell)}});
    if (!shell.downloadsNote().isEmpty())
        QTextStream(stderr) << "orvelle-local: " << shell.downloadsNote() << Qt::endl;

    // The window is made on the first request to show it (at once, unless started in the background).
    QPointer<QQuickWindow> window;
    QRect geometry;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&geometry] { saveGeometry(geometry); });
    auto show = [&](const QString& activationToken = QString()) {
        // Qt's Wayland window takes the token from the environment as it asks to come to the
        // front; it must not outlive the request and reach what the app starts later.
        if (!activationToken.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
        const auto tokenGone = qScopeGuard([&activationToken] {
            if (!activationToken.isEmpty())
                qunsetenv("XDG_ACTIVATION_TOKEN");
        });
        if (window) {
            window->show();
            window->raise();
            window->requestActivate();
            return true;
        }
        engine.load(orvelle::ScreensEngine::main());
        window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        if (!window)
            return false;
        restoreGeometry(*window);
        auto follow = [&shell, w = window.data()] {
            shell.windowShownChanged(w->visibility() != QWindow::Hidden && w->visibility() != QWindow::Minimized);
        };
        QObject::connect(window, &QWindow::visibilityChanged, &shell, follow);
        // The last place the window had as a plain window (not maximised) is written when the app ends.
        auto remember = [&geometry, w = window.data()] {
            if (w->visibility() == QWindow::Windowed)
                geometry = w->geometry();
        };
        for (auto signal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
            QObject::connect(window, signal, window, remember);
        window->show();
        follow();
        return true;
    };
    // Closing the window mid-download leaves the app running without it until the queue is done.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &shell, [&] {
        if (window && window->isVisible())
            return; // another window (the mini player) was closed
        if (!shell.windowClosed())
            QCoreApplication::quit();
    });
    QObject::connect(&shell, &orvelle::OrvelleLocalApp::windowlessRunEnded, &app, [&window] {
        // The queue's end notification is on its way to the desktop first.
        QTimer::singleShot(std::chrono::seconds(1), QCoreApplication::instance(), [&window] {
            if (!window || !window->isVisible())
                QCoreApplication::quit();
        });
    });
    if (!printing) {
        orvelle::Mpris::shared().raise = [&show] { show(); };
        QObject::connect(&shell, &orvelle::OrvelleLocalApp::openRequested, &shell, [&show] { show(); });
        instance.listen();
        QObject::connect(&instance, &orvelle::SingleInstance::requested, &shell, [&](const orvelle::SingleInstance::Request& request) {
            if (!request.folder.isEmpty())
                shell.open(request.folder);
            if (request.show)
                show(request.activationToken);
            shell.playFiles(request.files);
        });
    }
    // In the background there is no window until a later launch asks for one; the queue runs meanwhile.
    if ((!background || !files.isEmpty()) && !show())
        return 1;
    shell.playFiles(files);
    if (parser.isSet(printOption)) {
        auto print = [store = shell.store()] {
            if (store->scanning() || store->preparing() || store->isMoving() || !store->scan())
                return;
            printLibrary(*store);
            QCoreApplication::quit();
        };
        QObject::connect(shell.store(), &orvelle::LibraryStore::scanningChanged, &app, print, Qt::QueuedConnection);
        QObject::connect(shell.store(), &orvelle::LibraryStore::preparingChanged, &app, print, Qt::QueuedConnection);
        QObject::connect(shell.store(), &orvelle::LibraryStore::movingChanged, &app, print, Qt::QueuedConnection);
        QMetaObject::invokeMethod(&app, print, Qt::QueuedConnection);
    }
    return QGuiApplication::exec();
}
