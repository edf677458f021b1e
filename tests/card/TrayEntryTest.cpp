#include "cardhost/TrayEntry.h"
#include "card/DownloadActivityAttributes.h"
#include "platform/CardFrame.h"
#include "platform/HostActivityService.h"
#include "support/SessionBus.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

// A desktop's tray: it records the entries that ask to be shown.
class Watcher : public QObject
{
    Q_OBJECT
public:
    QStringList items;
};

// Puts the watcher's method on the bus. The interface name above and the slot's name form the
// D-Bus address of the call, so renaming either would keep entries from registering. As a child of
// the watcher, the adaptor is exported with it and deleted by it.
class WatcherAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
public:
    explicit WatcherAdaptor(Watcher* watcher) : QDBusAbstractAdaptor(watcher), watcher(watcher) {}
public slots:
    void RegisterStatusNotifierItem(const QString& service) { watcher->items << service; }

private:
    Watcher* watcher;
};

// Reads one property of a tray entry with a blocking call of at most 3 s. If no usable value comes
// back, the result is an invalid QVariant, whose string is empty, so a caller that polls just
// tries again.
QVariant property(const QString& service, const QString& name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierItem") << name;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 3000);
    return reply.arguments().isEmpty() ? QVariant() : reply.arguments().first().value<QDBusVariant>().variant();
}

} // namespace

// While the card host keeps a card, the desktop's tray shows it: the entry asks the tray to show
// it, its tooltip is the percent and the lesson over the detail line, its icon comes in two sizes;
// when the card goes, so does the entry.
TEST(TrayEntry, ShowsTheRunningCardInTheTray)
{
    if (!orvelle::testing::privateSessionBus())
        GTEST_SKIP() << "no dbus-daemon";
    QDBusConnection bus = QDBusConnection::sessionBus();
    Watcher watcher;
    new WatcherAdaptor(&watcher);
    // The tray has to be on the bus before the card is requested, so that the entry finds someone
    // to ask. The object goes first, so it is there as soon as the name can be seen.
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));

    orvelle::testing::TempDir dir;
    HostActivityService host(QStringLiteral(ORVELLE_CARD_HOST), dir / QStringLiteral("run/socket"));
    using State = DownloadActivityAttributes::ContentState;
    const auto made =
        host.request("{}", {State{2, 42, 100, 12'000'000, QStringLiteral("Wave Management"), std::nullopt, false, std::nullopt}.encode(),
                            std::nullopt, 0});
    ASSERT_TRUE(std::holds_alternative<ActivityService::Id>(made));
    ASSERT_TRUE(orvelle::testing::waitUntil([&] { return !watcher.items.isEmpty(); }, 5000)) << "the tray was asked to show the entry";
    const QString item = watcher.items.first();
    EXPECT_TRUE(item.startsWith(QStringLiteral("org.kde.StatusNotifierItem-"))) << item.toStdString();

    EXPECT_EQ(property(item, QStringLiteral("Status")).toString(), QStringLiteral("Active"));
    EXPECT_EQ(property(item, QStringLiteral("Title")).toString(), QStringLiteral("Orvelle Local \u2014 42%"));
    TrayToolTip tip;
    // A structured property arrives as a raw QDBusArgument and has to be read out with the type's
    // own stream operator.
    qvariant_cast<QDBusArgument>(property(item, QStringLiteral("ToolTip"))) >> tip;
    EXPECT_EQ(tip.title, QStringLiteral("42% \u00b7 Wave Management"));
    // Megabytes are decimal: 12,000,000 bytes read as 12.0 MB.
    EXPECT_EQ(tip.description, QStringLiteral("2 lessons left \u00b7 12.0 MB"));
    TrayPixmaps icons;
    qvariant_cast<QDBusArgument>(property(item, QStringLiteral("IconPixmap"))) >> icons;
    ASSERT_EQ(icons.size(), 2);
    EXPECT_EQ(icons[0].width, 22);
    // The second icon is the 44 pixel one. It must equal, byte for byte, an icon drawn here for 42
    // of 100 parts.
    EXPECT_EQ(icons[1].pixels, TrayPixmap::of(TrayEntry::icon(44, 0.42)).pixels);

    // Changes the progress and the pause together: the title must move to 43%, while the detail
    // line drops lessons and size for "Paused".
    host.update(
        std::get<ActivityService::Id>(made),
        {State{2, 43, 100, 12'500'000, QStringLiteral("Wave Management"), std::nullopt, true, std::nullopt}.encode(), std::nullopt, 0});
    ASSERT_TRUE(orvelle::testing::waitUntil(
        [&] { return property(item, QStringLiteral("Title")).toString().endsWith(QStringLiteral("43%")); }, 3000));
    qvariant_cast<QDBusArgument>(property(item, QStringLiteral("ToolTip"))) >> tip;
    EXPECT_EQ(tip.description, QStringLiteral("Paused"));
    // A separate list keeps the 42% icons for the comparison at the end.
    TrayPixmaps later;
    qvariant_cast<QDBusArgument>(property(item, QStringLiteral("IconPixmap"))) >> later;
    ASSERT_EQ(later.size(), 2);
    EXPECT_EQ(later[1].pixels, TrayPixmap::of(TrayEntry::icon(44, 0.43)).pixels) << "the icon follows the percent";
    EXPECT_NE(later[1].pixels, icons[1].pixels);

    // The entry has a bus name of its own, so its going shows as that name no longer being
    // registered.
    host.end(std::get<ActivityService::Id>(made), std::nullopt, {});
    EXPECT_TRUE(orvelle::testing::waitUntil([&] { return !bus.interface()->isServiceRegistered(item).value(); }, 3000))
        << "no card, no entry";
}

// The minimal presentation: the arrow on the brand's green, the progress drawn around it from the top.
TEST(TrayEntry, TheIconShowsTheProgressAroundTheArrow)
{
    const QColor brand = QColor::fromRgbF(0.13f, 0.88f, 0.42f);
    // The margins allow for smoothed edges. The brand green is about 224 and its red about 33, so
    // a white pixel fails on red and a faint one on alpha.
    auto isBrand = [&](QRgb pixel) { return std::abs(qGreen(pixel) - brand.green()) < 40 && qRed(pixel) < 80 && qAlpha(pixel) > 200; };
    const QImage none = TrayEntry::icon(44, 0.0), half = TrayEntry::icon(44, 0.5);
    // On the ring: right of the centre (a quarter, clockwise from the top) and left (three quarters).
    const QPoint right(42, 22), left(1, 22);
    // The centre is at 22, so both points lie near the edge. At one half the arc runs from the top
    // through the right side to the bottom: it has passed the quarter mark but not the
    // three-quarter mark.
    EXPECT_FALSE(isBrand(none.pixel(right)));
    EXPECT_TRUE(isBrand(half.pixel(right)));
    EXPECT_FALSE(isBrand(half.pixel(left)));
    EXPECT_TRUE(isBrand(TrayEntry::icon(44, 1.0).pixel(left)));
    // Ten pixels left of the centre is well inside the ring, so this green belongs to the circle
    // and not to the progress.
    EXPECT_TRUE(isBrand(half.pixel(12, 22))) << "the arrow's circle";
    EXPECT_FALSE(isBrand(half.pixel(22, 22))) << "the arrow on it";
    // The pixel is read from the image as a number and compared with the first byte sent. A plain
    // memory copy on a little-endian machine would put blue first and fail here.
    const TrayPixmap pixmap = TrayPixmap::of(half);
    const QRgb first = half.convertToFormat(QImage::Format_ARGB32).pixel(0, 0);
    EXPECT_EQ(quint8(pixmap.pixels[0]), qAlpha(first)) << "alpha first: network byte order";
}

#include "TrayEntryTest.moc"
