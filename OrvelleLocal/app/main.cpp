#include "LibraryOutline.h"
#include "OrvelleLocalApp.h"
#include "library/LibraryStore.h"
#include "platform/AppFolders.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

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
    parser.process(app);
    const QStringList positional = parser.positionalArguments();

    orvelle::OrvelleLocalApp shell(positional.value(0));
    orvelle::LibraryOutline outline(shell.store());

    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    engine.setInitialProperties({{QStringLiteral("store"), QVariant::fromValue<QObject*>(shell.store())},
                                 {QStringLiteral("outline"), QVariant::fromValue<QObject*>(&outline)}});
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
                     Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qml/Main.qml")));
    return QGuiApplication::exec();
}
