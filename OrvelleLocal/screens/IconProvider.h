#pragma once

#include <QQuickImageProvider>

namespace orvelle {

// The app's icons: the committed SVGs drawn in any colour. An id is "name/#rrggbb[aa]"; the SVGs
// paint with "currentColor", which is replaced by that colour before they are drawn.
class IconProvider : public QQuickImageProvider
{
public:
    IconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
    // The icon's SVG text with the colour put in, or empty for an unknown name.
    [[nodiscard]] static QByteArray svg(const QString& name, const QString& color);
};

} // namespace orvelle
