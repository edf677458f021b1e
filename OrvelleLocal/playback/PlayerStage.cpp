#include "PlayerStage.h"

#include "platform/Clock.h"
#include "platform/SystemVolume.h"
#include "PlaybackSession.h"
#include "PlayerMath.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace orvelle {

QString PlayerHud::symbol() const
{
    switch (kind) {
    case Kind::Skip:
        return value >= 0 ? QStringLiteral("goforward") : QStringLiteral("gobackward");
    case Kind::Brightness:
        return QStringLiteral("sun");
    case Kind::Volume:
        return QStringLiteral("speaker");
    case Kind::Time:
        return QStringLiteral("timer");
    case Kind::Mute:
        return QStringLiteral("speaker-slash");
    case Kind::Speed:
        break;
    }
    return QStringLiteral("speedometer");
}

QString PlayerHud::label() const
{
    switch (kind) {
    case Kind::Skip:
        // Seconds and percents as the language writes them ("+10 s", "80 %" in German).
        return QCoreApplication::translate("orvelle::PlayerHud", "%1s")
            .arg((value >= 0 ? QStringLiteral("+") : QStringLiteral("\u2212")) + QString::number(std::lround(std::abs(value))));
    case Kind::Brightness:
    case Kind::Volume:
        return QCoreApplication::translate("orvelle::PlayerHud", "%1%").arg(std::lround(value * 100));
    case Kind::Time:
        return PlayerMath::clock(value);
    case Kind::Mute:
        return QCoreApplication::translate("PlayerHud", "Muted");
    case Kind::Speed:
        break;
    }
    return QStringLiteral("2\u00d7");
}

PlayerStage::PlayerStage(PlaybackSession& playback, const Clock& time, QObject* parent) : QObject(parent), session(playback), clock(time)
{
    // A new lesson starts at 1x with no drag or indicator left over.
    connect(&session, &PlaybackSession::lessonChanged, this, [this] {
        resetZoom();
        setDrag(Drag::None);
        hideHud();
    });
}

PlayerStage::Drag PlayerStage::decide(QPointF start, QPointF translation, QSizeF size, double zoom)
{
    if (translation.isNull())
        return Drag::None;
    // Tested before direction, so a zoomed picture pans whichever way the drag goes. Below that, a
    // drag exactly on the diagonal counts as vertical.
    if (zoom > panAbove)
        return Drag::Pan;
    if (std::abs(translation.x()) > std::abs(translation.y()))
        return Drag::Seek;
    return start.x() < size.width() / 2 ? Drag::Brightness : Drag::Volume;
}

double PlayerStage::level(double start, double dy, double height)
{
    if (!(height > 0))
        return std::clamp(start, 0.0, 1.0);
    // y grows downwards, so an upward drag has a negative dy: from 0.5, moving up 100 of 400 gives
    // 0.75.
    const double value = start - dy / height;
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

QPointF PlayerStage::pinchOffset(QPointF baseOffset, double base, double zoom, QPointF anchor, QSizeF size)
{
    const double f = base > 0 ? zoom / base : 1;
    // The anchor from the middle of the picture, which the zoom scales about.
    const QPointF centre = anchor - QPointF(size.width() / 2, size.height() / 2);
    // Keeps the point under the anchor still. From 1x to 2x with no offset, f is 2, so an anchor
    // 100 right of the middle gives an offset of -100, and 100 * 2 - 100 is 100 again. Clamping
    // can move it when the picture's edge is reached.
    return PlayerZoom::clamped(baseOffset * f + centre * (1 - f), zoom, size);
}

bool PlayerStage::moveDrag(QPointF start, QPointF translation, QSizeF size)
{
    // The wait after a pinch keeps the movement of a finger still on the screen from being taken
    // for a new drag.
    if (pinching || (pinchEnded && pinchEnded->msecsTo(clock.now()) < afterPinchMs))
        return false;
    if (drag == Drag::None) {
        const Drag kind = decide(start, translation, size, scale);
        if (kind == Drag::None)
            return false;
        // The 2x press ends before a drag takes over; beginHold() in turn refuses to start during
        // a drag.
        session.endHold();
        switch (kind) {
        case Drag::Seek:
            dragFrom = session.position();
            break;
        case Drag::Brightness:
            dragFrom = light;
            break;
        case Drag::Volume:
            dragFrom = SystemVolume::level();
            break;
        case Drag::Pan:
            panFrom = shift;
            break;
        case Drag::None:
            break;
        }
        setDrag(kind);
        emit touched();
    }
    switch (drag) {
    case Drag::Seek: {
        const double duration = session.duration();
        // The full width stands for the whole duration: in a 600 s lesson, a quarter of the width
        // from 60 s leads to 210 s. While the duration is 0 the target stays where the drag began.
        double target = dragFrom + (size.width() > 0 ? translation.x() / size.width() : 0) * duration;
        target = std::max(0.0, duration > 0 ? std::min(target, duration) : target);
        session.scrub(target);
        show({PlayerHud::Kind::Time, target});
        break;
    }
    case Drag::Brightness:
        light = level(dragFrom, translation.y(), size.height());
        emit brightnessChanged();
        show({PlayerHud::Kind::Brightness, light});
        break;
    case Drag::Volume: {
        const double value = level(dragFrom, translation.y(), size.height());
        SystemVolume::set(value);
        show({PlayerHud::Kind::Volume, value});
        break;
    }
    case Drag::Pan:
        // The translation is the total since the drag began, so it is added to the saved offset
        // and not to the current one, which would count earlier moves again.
        setZoom(scale, PlayerZoom::clamped(panFrom + translation, scale, size));
        break;
    case Drag::None:
        break;
    }
    return true;
}

void PlayerStage::endDrag()
{
    // Must come before the kind is cleared, since the kind alone tells that a scrub is waiting to
    // be released.
    if (drag == Drag::Seek)
        session.release();
    setDrag(Drag::None);
}

void PlayerStage::pinch(double magnification, QPointF anchor, QSizeF size)
{
    // Only the first call of a pinch saves the base. Magnification counts from there, so
    // multiplying the current scale would compound it.
    if (!pinchBase) {
        pinchBase = scale;
        pinchBaseOffset = shift;
        pinching = true;
        emit touched();
    }
    double zoom = *pinchBase * magnification;
    zoom = std::isfinite(zoom) ? std::clamp(zoom, 1.0, maximumZoom) : 1.0;
    setZoom(zoom, pinchOffset(pinchBaseOffset, *pinchBase, zoom, anchor, size));
}

void PlayerStage::endPinch()
{
    if (!pinchBase)
        return;
    pinchBase.reset();
    // Returning to exactly 1x also drops below the pan limit, so the next drag can seek again.
    if (scale <= springBack)
        setZoom(1, {});
    pinching = false;
    pinchEnded = clock.now();
}

void PlayerStage::wheelZoom(double steps, QPointF at, QSizeF size)
{
    // Each notch multiplies the zoom by 1.1, so two from 1x give 1.21. Ending the pinch at once
    // makes the next turn start from the new scale.
    pinch(std::pow(1.1, steps), at, size);
    endPinch();
}

void PlayerStage::resetZoom()
{
    setZoom(1, {});
}

void PlayerStage::burst(bool backward)
{
    show({PlayerHud::Kind::Skip, session.burst(backward)});
}

void PlayerStage::skipBy(double seconds)
{
    if (!session.current() || !(session.duration() > 0) || !std::isfinite(seconds) || seconds == 0)
        return;
    const QDateTime now = clock.now();
    const bool addsUp = lastSkip && lastSkip->msecsTo(now) < skipsAddUpMs && (skipped > 0) == (seconds > 0);
    skipped = addsUp ? skipped + seconds : seconds;
    lastSkip = now;
    session.skip(seconds);
    show({PlayerHud::Kind::Skip, skipped});
}

void PlayerStage::beginHold()
{
    if (drag != Drag::None || !session.current())
        return;
    session.beginHold();
    // The session may not take up the hold, so the indicator depends on its answer.
    if (session.holding())
        show({PlayerHud::Kind::Speed, 2});
}

void PlayerStage::endHold()
{
    session.endHold();
    // Leaves an indicator that another gesture has put up since.
    if (hud && hud->kind == PlayerHud::Kind::Speed)
        hideHud();
}

void PlayerStage::show(PlayerHud indicator)
{
    hud = indicator;
    emit hudChanged();
}

void PlayerStage::hideHud()
{
    if (!hud)
        return;
    hud.reset();
    emit hudChanged();
}

void PlayerStage::setZoom(double zoom, QPointF offset)
{
    if (zoom == scale && offset == shift)
        return;
    scale = zoom;
    shift = offset;
    emit zoomChanged();
}

void PlayerStage::setDrag(Drag kind)
{
    if (kind == drag)
        return;
    drag = kind;
    emit draggingChanged();
}

} // namespace orvelle

#include "moc_PlayerStage.cpp"
