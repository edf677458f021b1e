/*
 * Registers the resource import path and both image providers on a QML engine, which takes
 * ownership of the providers.
 */
#include "ScreensEngine.h"

#include "IconProvider.h"
#include "PosterImageProvider.h"

#include <QQmlEngine>

namespace orvelle {

void ScreensEngine::prepare(QQmlEngine& engine)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.addImageProvider(QStringLiteral("icon"), new IconProvider);
    engine.addImageProvider(QStringLiteral("poster"), new PosterImageProvider);
}

} // namespace orvelle
