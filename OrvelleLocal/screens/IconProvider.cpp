/*
 * Serves icons to QML by loading an SVG resource, writing the requested colour into its text and
 * rasterising the result. requestImage splits the id at its first slash and hands both halves to
 * svg, whose bytes the image reader then draws. A name that svg refuses or cannot open yields
 * empty bytes, and so a null image.
 */
#include "IconProvider.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImageReader>

namespace orvelle {

QByteArray IconProvider::svg(const QString& name, const QString& color)
{
    // Names are plain words; anything else could reach outside the icon folder.
    for (const QChar c : name) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-'))
            return {};
    }
    QFile file(QStringLiteral(":/OrvelleLocal/Screens/icons/%1.svg").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = file.readAll();
    const QColor parsed = QColor::fromString(color);
    // An id without a colour arrives here as an empty string, which is no valid colour, and is
    // drawn white.
    const QColor use = parsed.isValid() ? parsed : QColor(Qt::white);
    // HexRgb leaves out the alpha, so the opacity is filled in separately through its own
    // placeholder.
    text.replace("currentColor", use.name(QColor::HexRgb).toLatin1());
    text.replace("currentOpacity", QByteArray::number(use.alphaF()));
    return text;
}

QImage IconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    const QByteArray text = svg(id.left(slash), slash < 0 ? QString() : id.mid(slash + 1));
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "svg");
    const QSize target = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(24, 24);
    // Set before reading so that the vector is drawn at the target size, not enlarged from pixels.
    reader.setScaledSize(target);
    QImage image = reader.read();
    if (size)
        *size = image.size();
    return image;
}

} // namespace orvelle
