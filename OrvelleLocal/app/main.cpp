#include "app/OrvelleLocalApp.h"
#include "library/LibraryStore.h"
#include "platform/AppFolders.h"
#include "screens/IconProvider.h"
#include "screens/PosterImageProvider.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTextStream>

Q_IMPORT_QML_PLUGIN(OrvelleLocal_ScreensPlugin)

namespace {

// What the library shows once it is read, for checks and scripts.
void printLibrary(const orvelle::LibraryStore& store)
{
    QTextStream out(stdout);
    out << store.rootName() << '\n';
    if (store.message())
        out << "message: " << *store.message() << '\n';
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

} // namespace

int main(int argc, char** argv)
{
    // The video item draws with OpenGL; it is chosen before the application object exists.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    orvelle::AppFolders::nameApplication();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Orvelle Local"));
    QGuiApplication::setDesktopFileName(QStringLiteral("orvelle-local"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Orvelle Local: video lessons, offline."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("A library folder to open."), QStringLiteral("[FOLDER]"));
    const QCommandLineOption printOption(
        QStringLiteral("print-library"),
        QStringLiteral("Print what the window lists once the folder is read, then quit (for checks and scripts)."));
    parser.addOption(printOption);
    const QCommandLineOption demoOption(QStringLiteral("demo"),
                                        QStringLiteral("Use the embedded demo site (the default when no site is configured)."));
    parser.addOption(demoOption);
    parser.process(app);
    const QStringList positional = parser.positionalArguments();

    orvelle::OrvelleLocalApp shell(parser.isSet(demoOption));
    if (!positional.isEmpty())
        shell.open(positional.first());

    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.addImageProvider(QStringLiteral("icon"), new orvelle::IconProvider);
    engine.addImageProvider(QStringLiteral("poster"), new orvelle::PosterImageProvider);
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&shell)}});
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    if (!shell.downloadsNote().isEmpty())
        QTextStream(stderr) << "orvelle-local: " << shell.downloadsNote() << Qt::endl;
    engine.load(QUrl(QStringLiteral("qrc:/OrvelleLocal/Screens/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    if (auto* window = qobject_cast<QWindow*>(engine.rootObjects().first())) {
        auto follow = [&shell, window] {
            shell.windowShownChanged(window->visibility() != QWindow::Hidden && window->visibility() != QWindow::Minimized);
        };
        QObject::connect(window, &QWindow::visibilityChanged, &shell, follow);
        follow();
    }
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
