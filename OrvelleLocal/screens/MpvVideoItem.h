#pragma once

#include "MpvPlayer.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvelle {

struct MpvVideoTarget;

// The picture of an MpvPlayer, drawn by libmpv's OpenGL renderer straight into the window as the
// scene is drawn (no picture of its own to copy: the window must use OpenGL, and the item fills
// its window, as the player's picture does). Items above it are drawn over the picture. The
// player starts its item once this has made its render context.
class MpvVideoItem : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MpvVideo)
    Q_PROPERTY(orvelle::MpvPlayer* player READ player WRITE setPlayer NOTIFY playerChanged)
    // Frames drawn so far (for checks and the benchmarks).
    Q_PROPERTY(int frames READ frames NOTIFY framesChanged)
public:
    explicit MpvVideoItem(QQuickItem* parent = nullptr);
    ~MpvVideoItem() override;

    [[nodiscard]] MpvPlayer* player() const { return source; }
    void setPlayer(MpvPlayer* player);
    [[nodiscard]] int frames() const { return drawn; }

signals:
    void playerChanged();
    void framesChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void releaseResources() override;

private:
    friend class MpvRenderNode;
    // The player's video track goes off while this item's node still holds its render context.
    void letGo();

    std::shared_ptr<MpvVideoTarget> target;
    QPointer<MpvPlayer> source;
    int drawn = 0;
};

} // namespace orvelle
