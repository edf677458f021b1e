#pragma once

#include <QUrl>

class QQmlEngine;

namespace orvelle {

// The engine the screens run in (the app, its tests, the tour, the benchmarks): their module found
// in the resources, the icon and poster image providers.
struct ScreensEngine
{
    static void prepare(QQmlEngine& engine);
    // The window's QML.
    [[nodiscard]] static QUrl main() { return QUrl(QStringLiteral("qrc:/OrvelleLocal/Screens/Main.qml")); }
};

} // namespace orvelle
