#include "catalogue/CatalogueStore.h"
#include "library/LibraryStore.h"
#include "LibraryOutline.h"
#include "OrvelleLocalApp.h"
#include "platform/AppFolders.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QTextStream>
#include <QWindow>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    orvelle::AppFolders::nameApplication();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Orvelle Local"));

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
    orvelle::LibraryOutline outline(shell.store());

    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    engine.setInitialProperties({{QStringLiteral("shell"), QVariant::fromValue<QObject*>(&shell)},
                                 {QStringLiteral("store"), QVariant::fromValue<QObject*>(shell.store())},
                                 {QStringLiteral("catalogue"), QVariant::fromValue<QObject*>(shell.catalogue())},
                                 {QStringLiteral("outline"), QVariant::fromValue<QObject*>(&outline)}});
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    if (!shell.downloadsNote().isEmpty())
        QTextStream(stderr) << "orvelle-local: " << shell.downloadsNote() << Qt::endl;
    engine.load(QUrl(QStringLiteral("qrc:/qml/Main.qml")));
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
        auto print = [&outline, store = shell.store()] {
            if (store->scanning() || store->preparing() || store->isMoving() || !store->scan())
                return;
            QTextStream out(stdout);
            out << store->rootName() << '\n';
            if (store->message())
                out << "message: " << *store->message() << '\n';
            for (const QVariant& section : outline.sections()) {
                const QVariantMap map = section.toMap();
                out << map.value(QStringLiteral("title")).toString() << '\n';
                for (const QVariant& lesson : map.value(QStringLiteral("lessons")).toList())
                    out << "  " << lesson.toMap().value(QStringLiteral("title")).toString() << '\n';
            }
            out.flush();
            QCoreApplication::quit();
        };
        QObject::connect(shell.store(), &orvelle::LibraryStore::scanningChanged, &app, print, Qt::QueuedConnection);
        QObject::connect(shell.store(), &orvelle::LibraryStore::preparingChanged, &app, print, Qt::QueuedConnection);
        QObject::connect(shell.store(), &orvelle::LibraryStore::movingChanged, &app, print, Qt::QueuedConnection);
        QMetaObject::invokeMethod(&app, print, Qt::QueuedConnection);
    }
    return QGuiApplication::exec();
}
