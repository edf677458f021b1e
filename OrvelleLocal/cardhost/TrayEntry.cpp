#include "TrayEntry.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orvelle {

namespace {

const QString itemPath = QStringLiteral("/StatusNotifierItem");

struct Point
{
    double x, y;
};

// The ring's unit points at each hundredth of a turn, clockwise from the top (screen coordinates),
// made at compile time: the cosine and sine of a hundredth by their series, then each point the one
// before it turned by that much. An arc drawn at run time would read libm's trigonometry tables,
// 0.3 MB of the card host's resident memory for this alone.
constexpr std::array<Point, 101> hundredths()
{
    constexpr double a = 2 * std::numbers::pi / 100;
    double c = 0, s = 0, term = 1; // term: a^n / n!
    for (int n = 0; n < 12; ++n) {
        (n % 2 == 0 ? c : s) += n % 4 < 2 ? term : -term;
        term *= a / (n + 1);
    }
    std::array<Point, 101> out{};
    double x = 0, y = -1;
    for (Point& p : out) {
        p = {x, y};
        const double turned = x * c - y * s;
        y = x * s + y * c;
        x = turned;
    }
    return out;
}

constexpr std::array<Point, 101> turn = hundredths();

int percentOf(double fraction)
{
    return int(std::lround(std::clamp(fraction, 0.0, 1.0) * 100));
}

} // namespace

TrayPixmap TrayPixmap::of(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    TrayPixmap out{argb.width(), argb.height(), QByteArray(qsizetype(argb.width()) * argb.height() * 4, Qt::Uninitialized)};
    auto* to = reinterpret_cast<uchar*>(out.pixels.data());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x, to += 4)
            qToBigEndian(line[x], to);
    }
    return out;
}

QDBusArgument& operator<<(QDBusArgument& out, const TrayPixmap& pixmap)
{
    out.beginStructure();
    out << pixmap.width << pixmap.height << pixmap.pixels;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TrayPixmap& pixmap)
{
    in.beginStructure();
    in >> pixmap.width >> pixmap.height >> pixmap.pixels;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const TrayToolTip& tip)
{
    out.beginStructure();
    out << tip.iconName << tip.icons << tip.title << tip.description;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TrayToolTip& tip)
{
    in.beginStructure();
    in >> tip.iconName >> tip.icons >> tip.title >> tip.description;
    in.endStructure();
    return in;
}

TrayEntry::TrayEntry(QDBusConnection bus, std::function<void()> activate, QObject* parent)
    : QObject(parent), bus(std::move(bus)), activate(std::move(activate))
{
    qDBusRegisterMetaType<TrayPixmap>();
    qDBusRegisterMetaType<TrayPixmaps>();
    qDBusRegisterMetaType<TrayToolTip>();
    // A tray that starts (or restarts) after the entry was shown learns of it again.
    auto* watcher =
        new QDBusServiceWatcher(QString::fromLatin1(watcherService), this->bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        if (!serviceName.isEmpty())
            announce();
    });
}

TrayEntry::~TrayEntry()
{
    show({});
}

QString TrayEntry::title() const
{
    const QString percent = card.value(QStringLiteral("percent")).toString();
    return percent.isEmpty() ? QStringLiteral("Orvelle Local") : QStringLiteral("Orvelle Local \u2014 %1").arg(percent);
}

TrayToolTip TrayEntry::toolTip() const
{
    // The compact presentation's percent with the lesson, over the expanded one's detail line.
    return {QString(), iconPixmap(),
            QStringLiteral("%1 \u00b7 %2")
                .arg(card.value(QStringLiteral("percent")).toString(), card.value(QStringLiteral("title")).toString()),
            card.value(QStringLiteral("detail")).toString()};
}

QImage TrayEntry::icon(int size, double fraction)
{
    // Filled shapes only: a stroked pen runs Qt's stroker, whose code and arithmetic cost the card
    // host more memory than the rest of the icon.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor brand = QColor::fromRgbF(0.13f, 0.88f, 0.42f);
    const QColor card = QColor::fromRgbF(0.039f, 0.039f, 0.047f);
    const qreal ring = std::max<qreal>(2, size / 10.0);
    const QRectF outer(0, 0, size, size);
    const QRectF track = outer.adjusted(ring, ring, -ring, -ring);
    // The track, then the progress clockwise from the top, a hundredth at a time.
    QPainterPath whole;
    whole.addEllipse(outer);
    whole.addEllipse(track);
    p.fillPath(whole, QColor(255, 255, 255, 70)); // odd-even: the ring between the two
    if (const int done = percentOf(fraction); done > 0) {
        const QPointF c = outer.center();
        const qreal r = size / 2.0, inside = r - ring;
        QPolygonF arc;
        arc.reserve(2 * (done + 1));
        for (int k = 0; k <= done; ++k)
            arc << c + QPointF(turn[size_t(k)].x * r, turn[size_t(k)].y * r);
        for (int k = done; k >= 0; --k)
            arc << c + QPointF(turn[size_t(k)].x * inside, turn[size_t(k)].y * inside);
        p.setBrush(brand);
        p.drawPolygon(arc);
    }
    // "arrow.down.circle.fill"
    const QRectF inner = track.adjusted(ring * 0.7, ring * 0.7, -ring * 0.7, -ring * 0.7);
    p.setBrush(brand);
    p.drawEllipse(inner);
    const QPointF c = inner.center();
    const qreal h = inner.height() * 0.30;             // from the centre to the arrow's tip
    const qreal t = std::max<qreal>(1.5, size / 14.0); // the shaft's width
    const qreal w = inner.width() * 0.24;              // half the head's width
    p.setBrush(card);
    p.drawRoundedRect(QRectF(c.x() - t / 2, c.y() - h, t, 2 * h - w * 0.5), t / 2, t / 2);
    const QPointF head[] = {{c.x() - w, c.y() + h - w}, {c.x() + w, c.y() + h - w}, {c.x(), c.y() + h + t * 0.4}};
    p.drawPolygon(head, 3);
    return image;
}

TrayPixmaps TrayEntry::iconPixmap() const
{
    // Drawn when a tray asks for it: with no tray to show it, it is never drawn.
    if (drawnPercent != shownPercent) {
        icons = {TrayPixmap::of(icon(22, shownPercent / 100.0)), TrayPixmap::of(icon(44, shownPercent / 100.0))};
        drawnPercent = shownPercent;
    }
    return icons;
}

void TrayEntry::show(const QVariantMap& shown)
{
    card = shown;
    if (card.isEmpty()) {
        if (!serviceName.isEmpty()) {
            bus.unregisterObject(itemPath);
            bus.unregisterService(serviceName);
            serviceName.clear();
        }
        return;
    }
    // The picture changes with the percent the card shows, not with every part.
    const int percent = percentOf(card.value(QStringLiteral("fraction")).toDouble());
    const bool newIcon = percent != shownPercent;
    shownPercent = percent;
    if (serviceName.isEmpty()) {
        if (!bus.isConnected())
            return;
        const QString name = QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid());
        if (!bus.registerObject(itemPath, this,
                                QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSlots |
                                    QDBusConnection::ExportAllSignals) ||
            !bus.registerService(name))
            return;
        serviceName = name;
        announce();
        return;
    }
    if (newIcon)
        emit NewIcon();
    emit NewTitle();
    emit NewToolTip();
}

void TrayEntry::announce()
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(watcherService), QStringLiteral("/StatusNotifierWatcher"),
                                                       QString::fromLatin1(watcherService), QStringLiteral("RegisterStatusNotifierItem"));
    call << serviceName;
    bus.asyncCall(call); // no tray: nobody answers, and nothing waits
}

void TrayEntry::Activate(int, int)
{
    if (activate)
        activate();
}

void TrayEntry::SecondaryActivate(int x, int y)
{
    Activate(x, y);
}

void TrayEntry::ContextMenu(int, int) {}

void TrayEntry::Scroll(int, const QString&) {}

} // namespace orvelle

#include "moc_TrayEntry.cpp"
