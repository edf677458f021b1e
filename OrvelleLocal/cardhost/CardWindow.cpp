#include "CardWindow.h"

#include "CardWidget.h"
#include "platform/ActivityRecords.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>

namespace orvelle {

CardWindow::CardWindow(const ActivityRecords& records, const CardWidget* widget, QObject* parent)
    : QObject(parent), records(records), widget(widget)
{
}

CardWindow::~CardWindow() = default;

void CardWindow::refresh()
{
    card.clear();
    const QList<ActivityRecords::Id> ids = records.ids();
    if (widget && !ids.isEmpty()) {
        if (const ActivityRecords::Record* newest = records.record(ids.last()))
            card = widget->card(newest->content.state);
    }
    // The tray entry still shows the card (current()) while the app is in front, and alone on
    // Wayland, where a window can neither place itself at the corner nor stay above the others.
    static const bool placeable = !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (card.isEmpty() || appInFront || !placeable) {
        if (view)
            view->hide();
        return;
    }
    if (!view) {
        // Its few bindings run once per update: interpreted, without the JIT's code and memory.
        // The variable is read as the engine is made, and is not handed to what the host starts.
        qputenv("QV4_FORCE_INTERPRETER", "1");
        view = std::make_unique<QQuickView>();
        qunsetenv("QV4_FORCE_INTERPRETER");
        view->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
        view->setTitle(QCoreApplication::translate("orvelle::CardWindow", "Orvelle Local download"));
        view->setColor(Qt::transparent);
        view->setResizeMode(QQuickView::SizeViewToRootObject);
        view->setSource(widget->layout(QStringLiteral("card")));
        // What compiling the layout left behind goes now, not at some later allocation: the host
        // then idles for as long as the queue runs.
        view->engine()->collectGarbage();
    }
    if (QQuickItem* root = view->rootObject()) {
        root->setProperty("light", light);
        root->setProperty("card", card);
    }
    // At the screen's top-right corner, whatever height the card took.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        view->setPosition(area.right() - view->width() - 16, area.top() + 16);
    }
    view->show();
}

void CardWindow::setLight(bool on)
{
    if (light == on)
        return;
    light = on;
    refresh();
}

void CardWindow::setAppInFront(bool front)
{
    if (appInFront == front)
        return;
    appInFront = front;
    refresh();
}

QJsonObject CardWindow::shown() const
{
    // Drawn only when the card's layout loaded: a window without it shows nothing. The card's
    // texts are reported while a card is kept, drawn or carried by the tray entry alone.
    const bool drawn = view && view->isVisible() && view->rootObject();
    QJsonObject out{{QStringLiteral("visible"), drawn}, {QStringLiteral("appInFront"), appInFront}};
    if (drawn) {
        out.insert(QStringLiteral("light"), view->rootObject()->property("light").toBool());
        out.insert(QStringLiteral("x"), view->x());
        out.insert(QStringLiteral("y"), view->y());
        out.insert(QStringLiteral("width"), view->width());
        out.insert(QStringLiteral("height"), view->height());
    }
    for (const char* key : {"header", "percent", "title", "footnote", "icon"})
        if (card.contains(QLatin1String(key)))
            out.insert(QLatin1String(key), card.value(QLatin1String(key)).toString());
    return out;
}

} // namespace orvelle

#include "moc_CardWindow.cpp"
