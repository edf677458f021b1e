// The window follows the desktop's light or dark preference while it is open: the portal's
// color-scheme changes, and the window's own colours and its palette change with it.
#include "app/OrvelleLocalApp.h"
#include "support/DesktopSettings.h"
#include "support/Wait.h"
#include "video/MainWindow.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <gtest/gtest.h>

using namespace orvelle;
using orvelle::testing::waitUntil;

TEST(Appearance, TheWindowFollowsTheDesktopsColorScheme)
{
    OrvelleLocalApp app;
    QQmlApplicationEngine engine;
    QQuickWindow* window = orvelle::testing::loadMainWindow(engine, app);
    ASSERT_TRUE(window);
    auto lightness = [window] { return window->color().lightnessF(); };
    auto text = [window] { return window->property("palette").value<QObject*>()->property("windowText").value<QColor>().lightnessF(); };
    EXPECT_LT(lightness(), 0.2) << "dark where no desktop says otherwise";

    // A portal appears and the desktop turns light, then dark again.
    orvelle::testing::DesktopSettings desktop(1);
    desktop.change(2u);
    EXPECT_TRUE(waitUntil([&] { return lightness() > 0.8; }, 5000)) << "light background, lightness " << lightness();
    EXPECT_LT(text(), 0.3) << "dark text on it";
    desktop.change(1u);
    EXPECT_TRUE(waitUntil([&] { return lightness() < 0.2; }, 5000));
    EXPECT_GT(text(), 0.8);
}
