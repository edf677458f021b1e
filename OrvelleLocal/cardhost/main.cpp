#include "cardhost/CardHost.h"
#include "CardWidget.h"
#include "platform/Clock.h"
#include "platform/HostActivityService.h"
#include "platform/MemoryArenas.h"
#include "platform/QtScheduler.h"
#include "platform/Translations.h"
#include "platform/WidgetManifest.h"

#include <QCoreApplication>
#ifdef ORVELLE_CARD_DRAWS
#include "CardWindow.h"

#include "cardhost/TrayEntry.h"
#include "platform/ColorScheme.h"

#include <QDBusConnection>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#endif
#include <QJsonObject>
#include <QPluginLoader>

#include <cstdio>

using namespace orvelle;

// orvelle-card [--socket PATH] [--widget FOLDER] [--check]: started by the app when it first needs
// a card; ends once no card is left. A second host for the same user ends at once. The widget
// plug-in is loaded only when its manifest vouches for every one of its files. With --check it
// shows the plug-in's extension check in a window until that is closed.
int main(int argc, char* argv[])
{
#ifdef ORVELLE_CARD_DRAWS
    // Without a display the host still keeps the cards, drawn off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    limitMemoryArenas();
    // A small card drawn in software: no GL driver is loaded, which would triple the host's memory.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // The card has its own colours and type: no platform theme plug-in (GTK, Plasma) is loaded for it.
    QGuiApplication::setDesktopSettingsAware(false);
    // Qt's own event loop instead of GLib's, which the host needs for nothing; the app a click on
    // the tray entry starts does not inherit the choice.
    qputenv("QT_NO_GLIB", "1");
    QGuiApplication app(argc, argv);
    qunsetenv("QT_NO_GLIB");
    QGuiApplication::setQuitOnLastWindowClosed(false);
#else
    QCoreApplication app(argc, argv);
#endif
    QCoreApplication::setApplicationName(QStringLiteral("orvelle-card"));
    Translations::install();
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--socket"));
    const QString socket = at >= 1 && at + 1 < arguments.size() ? arguments[at + 1] : HostActivityService::defaultSocket();
    const qsizetype widgetAt = arguments.indexOf(QStringLiteral("--widget"));
    const QString widgetFolder =
        widgetAt >= 1 && widgetAt + 1 < arguments.size() ? arguments[widgetAt + 1] : WidgetManifest::defaultFolder();
    QtScheduler scheduler;
    CardHost host(socket, SystemClock::shared(), scheduler);

    const WidgetManifest manifest = WidgetManifest::read(widgetFolder);
    QPluginLoader loader;
    CardWidget* widget = nullptr;
    QString problem = manifest.problem;
    if (manifest.valid) {
        loader.setFileName(manifest.plugin);
        widget = qobject_cast<CardWidget*>(loader.instance());
        if (!widget)
            problem = loader.errorString();
    }
    QJsonObject facts{{QStringLiteral("present"), manifest.present},
                      {QStringLiteral("verified"), manifest.valid},
                      {QStringLiteral("loaded"), widget != nullptr}};
    if (manifest.identifier)
        facts.insert(QStringLiteral("identifier"), *manifest.identifier);
    if (manifest.version)
        facts.insert(QStringLiteral("version"), *manifest.version);
    if (!problem.isEmpty())
        facts.insert(QStringLiteral("problem"), problem);
    host.setWidgetFacts(facts);
#ifdef ORVELLE_CARD_DRAWS
    // The extension check: the plug-in's own check card in a window of its own, proof that it
    // loads and draws. No card is kept.
    if (arguments.contains(QStringLiteral("--check"))) {
        if (!widget) {
            std::fprintf(stderr, "orvelle-card: the widget plug-in was not loaded: %s\n", qPrintable(problem));
            return 1;
        }
        QGuiApplication::setQuitOnLastWindowClosed(true);
        QQuickView check;
        const QVariantMap texts = widget->extensionCheck();
        check.setTitle(texts.value(QStringLiteral("displayName")).toString());
        check.setResizeMode(QQuickView::SizeViewToRootObject);
        check.setColor(Qt::black);
        check.setSource(widget->layout(QStringLiteral("check")));
        if (!check.rootObject()) {
            std::fprintf(stderr, "orvelle-card: the widget's check layout did not load\n");
            return 1;
        }
        check.rootObject()->setProperty("check", texts);
        check.show();
        std::printf("%s %s: %s\n", qPrintable(widget->identifier()), qPrintable(widget->version()),
                    qPrintable(texts.value(QStringLiteral("title")).toString()));
        std::fflush(stdout);
        return QCoreApplication::exec();
    }
    CardWindow window(host.records(), widget);
    // The desktop's light or dark look, followed while the host runs.
    window.setLight(!ColorScheme::shared().dark());
    QObject::connect(&ColorScheme::shared(), &ColorScheme::darkChanged, &window,
                     [&window] { window.setLight(!ColorScheme::shared().dark()); });
    // A click on the tray entry opens the app (a second launch hands over to a running one).
    TrayEntry tray(QDBusConnection::sessionBus(), [] {
        const QString app = QCoreApplication::applicationDirPath() + QStringLiteral("/orvelle-local");
        const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/orvelle-local");
        QProcess::startDetached(QFileInfo(app).isExecutable() ? app : built, {});
    });
    // Drawn after the answer has gone: the app does not wait for the card's layout to load.
    QObject::connect(
        &host, &CardHost::changed, &window,
        [&window, &tray] {
            window.refresh();
            tray.show(window.current());
        },
        Qt::QueuedConnection);
    // Over the app's own window it would cover what the app shows anyway.
    QObject::connect(&host, &CardHost::appInFrontChanged, &window, [&window, &host] { window.setAppInFront(host.appInFront()); });
    host.shownFacts = [&window, &tray] {
        QJsonObject shown = window.shown();
        shown.insert(QStringLiteral("tray"), tray.service());
        return shown;
    };
#endif
    QString why;
    if (!host.listen(&why)) {
        std::fprintf(stderr, "orvelle-card: %s\n", qPrintable(why));
        return 1;
    }
    QObject::connect(&host, &CardHost::idle, &app, &QCoreApplication::quit);
    return QCoreApplication::exec();
}
