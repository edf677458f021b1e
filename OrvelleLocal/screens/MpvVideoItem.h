#pragma once

#include "platform/MpvPlayer.h"

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QtQml/qqmlregistration.h>

namespace orvelle {

// The picture of an MpvPlayer, drawn by libmpv's OpenGL renderer into the scene (the window must
// use OpenGL). The player starts its item once this has made its render context.
class MpvVideoItem : public QQuickFramebufferObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MpvVideo)
    Q_PROPERTY(orvelle::MpvPlayer* player READ player WRITE setPlayer NOTIFY playerChanged)
    // Frames drawn so far (for checks and the benchmarks).
    Q_PROPERTY(int frames READ frames NOTIFY framesChanged)
public:
    explicit MpvVideoItem(QQuickItem* parent = nullptr);

    [[nodiscard]] MpvPlayer* player() const { return source; }
    void setPlayer(MpvPlayer* player);
    [[nodiscard]] int frames() const { return drawn; }
    [[nodiscard]] Renderer* createRenderer() const override;

signals:
    void playerChanged();
    void framesChanged();

private:
    friend class MpvRenderer;
    QPointer<MpvPlayer> source;
    int drawn = 0;
};

} // namespace orvelle
