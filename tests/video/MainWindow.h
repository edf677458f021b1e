#pragma once

#include "app/OrvelleLocalApp.h"
#include "screens/ScreensEngine.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace orvelle::testing {

// The app's real window on `app`, as the program loads it; null when it did not load.
inline QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine, OrvelleLocalApp& app)
{
    ScreensEngine::prepare(engine);
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&app)}});
    engine.loadData("import OrvelleLocal.Screens\nMain {}");
    return engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
}

} // namespace orvelle::testing
