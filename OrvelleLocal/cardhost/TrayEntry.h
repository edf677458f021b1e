#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QImage>
#include <QList>
#include <QObject>
#include <QVariantMap>

#include <functional>

namespace orvelle {

// One picture of a tray icon: ARGB32 pixels in network byte order.
struct TrayPixmap
{
    int width = 0;
    int height = 0;
    QByteArray pixels;
    [[nodiscard]] static TrayPixmap of(const QImage& image);
};
using TrayPixmaps = QList<TrayPixmap>;

struct TrayToolTip
{
    QString iconName;
    TrayPixmaps icons;
    QString title;
    QString description;
};

QDBusArgument& operator<<(QDBusArgument& out, const TrayPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& in, TrayPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& out, const TrayToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& in, TrayToolTip& tip);

} // namespace orvelle

Q_DECLARE_METATYPE(orvelle::TrayPixmap)
Q_DECLARE_METATYPE(orvelle::TrayToolTip)

namespace orvelle {

// The download card's compact and minimal presentations as a tray entry (a StatusNotifierItem on
// the session bus, shown by the desktop's tray where one runs): the arrow in the brand's green
// with the progress around it, and a tooltip of the percent and the lesson over the detail line.
// The entry exists only while there is a card; activating it opens the app.
class TrayEntry : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(orvelle::TrayPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(orvelle::TrayToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
public:
    static constexpr const char* watcherService = "org.kde.StatusNotifierWatcher";

    // `activate`: what a click on the entry does.
    TrayEntry(QDBusConnection bus, std::function<void()> activate, QObject* parent = nullptr);
    ~TrayEntry() override;

    // The card's texts as the widget plug-in makes them ("percent", "title", "detail",
    // "fraction"), or none: the entry goes.
    void show(const QVariantMap& card);
    // The entry's bus name while it is shown, else empty.
    [[nodiscard]] QString service() const { return serviceName; }

    [[nodiscard]] QString category() const { return QStringLiteral("ApplicationStatus"); }
    [[nodiscard]] QString id() const { return QStringLiteral("orvelle-local-downloads"); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString status() const { return QStringLiteral("Active"); }
    [[nodiscard]] int windowId() const { return 0; }
    [[nodiscard]] QString iconName() const { return {}; }
    [[nodiscard]] TrayPixmaps iconPixmap() const;
    [[nodiscard]] TrayToolTip toolTip() const;
    [[nodiscard]] bool itemIsMenu() const { return false; }
    [[nodiscard]] QDBusObjectPath menu() const { return QDBusObjectPath(QStringLiteral("/NO_DBUSMENU")); }

    // The minimal presentation at a size: the arrow on the brand's green, the progress around it.
    [[nodiscard]] static QImage icon(int size, double fraction);

public slots:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);

signals:
    void NewTitle();
    void NewIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private:
    void announce();

    QDBusConnection bus;
    std::function<void()> activate;
    QString serviceName;
    QVariantMap card;
    int shownPercent = 0;
    mutable TrayPixmaps icons; // drawn at drawnPercent
    mutable int drawnPercent = -1;
};

} // namespace orvelle
