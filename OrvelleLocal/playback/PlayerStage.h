#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace orvelle {

class Clock;
class PlaybackSession;

// The transient indicator over the picture: a symbol and a short label.
struct PlayerHud
{
    enum class Kind
    {
        Skip,
        Brightness,
        Volume,
        Time,
        Speed,
        Mute
    };
    Kind kind = Kind::Speed;
    double value = 0;

    // The icon's name.
    [[nodiscard]] QString symbol() const;
    // "+15s" / "−15s", "40%", a clock, "2×", "Muted".
    [[nodiscard]] QString label() const;
};

// What the hands do to the picture: drags that seek, dim or change the volume, pans and pinches
// of the zoom, the skip bursts and the 2x press, each with its indicator. Main thread only.
class PlayerStage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)
    Q_PROPERTY(QPointF offset READ offset NOTIFY zoomChanged)
    Q_PROPERTY(double brightness READ brightness NOTIFY brightnessChanged)
    Q_PROPERTY(bool hudShown READ hudShown NOTIFY hudChanged)
    Q_PROPERTY(QString hudSymbol READ hudSymbol NOTIFY hudChanged)
    Q_PROPERTY(QString hudLabel READ hudLabel NOTIFY hudChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
public:
    enum class Drag
    {
        None,
        Seek,
        Brightness,
        Volume,
        Pan
    };
    Q_ENUM(Drag)

    PlayerStage(PlaybackSession& session, const Clock& clock, QObject* parent = nullptr);

    static constexpr double maximumZoom = 5;
    // A zoom let go at or below this springs back to 1x.
    static constexpr double springBack = 1.02;
    // Above this a drag pans instead of seeking.
    static constexpr double panAbove = 1.01;
    // Drags are ignored this long after a pinch ends.
    static constexpr qint64 afterPinchMs = 150;

    [[nodiscard]] double zoom() const { return scale; }
    [[nodiscard]] QPointF offset() const { return shift; }
    // Of the screen: the dimming layer over the picture stands for it (1 = not dimmed).
    [[nodiscard]] double brightness() const { return light; }
    [[nodiscard]] bool hudShown() const { return hud.has_value(); }
    [[nodiscard]] QString hudSymbol() const { return hud ? hud->symbol() : QString(); }
    [[nodiscard]] QString hudLabel() const { return hud ? hud->label() : QString(); }
    [[nodiscard]] bool dragging() const { return drag != Drag::None; }
    [[nodiscard]] Drag dragKind() const { return drag; }

    // A drag on the picture moved: `start` is where it began, `translation` how far it went, both
    // in the picture's `size`. The first move decides what the drag does. False when ignored.
    Q_INVOKABLE bool moveDrag(QPointF start, QPointF translation, QSizeF size);
    // A seek drag seeks where it was let go.
    Q_INVOKABLE void endDrag();
    // A pinch (Ctrl + wheel, a touchpad's or a screen's pinch): `magnification` since it began,
    // `anchor` where it began, in the picture's `size`.
    Q_INVOKABLE void pinch(double magnification, QPointF anchor, QSizeF size);
    Q_INVOKABLE void endPinch();
    // One pinch of a wheel turn: `steps` notches (positive zooms in).
    Q_INVOKABLE void wheelZoom(double steps, QPointF at, QSizeF size);
    Q_INVOKABLE void resetZoom();
    // A double tap on one half of the picture: the skip burst, shown as its total.
    Q_INVOKABLE void burst(bool backward);
    // A skip by a key or a button: skips in one direction less than a second apart show their
    // total.
    Q_INVOKABLE void skipBy(double seconds);
    static constexpr qint64 skipsAddUpMs = 1000;
    // Press-and-hold plays at 2x while held.
    Q_INVOKABLE void beginHold();
    Q_INVOKABLE void endHold();
    Q_INVOKABLE void hideHud();
    void show(PlayerHud indicator);

    // Pure rules, for the tests too.
    [[nodiscard]] static Drag decide(QPointF start, QPointF translation, QSizeF size, double zoom);
    // A level from where a vertical drag started: up raises it, a full height is the whole range.
    [[nodiscard]] static double level(double start, double dy, double height);
    [[nodiscard]] static QPointF pinchOffset(QPointF baseOffset, double base, double zoom, QPointF anchor, QSizeF size);

signals:
    void zoomChanged();
    void brightnessChanged();
    void hudChanged();
    void draggingChanged();
    // A gesture that shows the controls.
    void touched();

private:
    void setZoom(double zoom, QPointF offset);
    void setDrag(Drag kind);

    PlaybackSession& session;
    const Clock& clock;
    double scale = 1;
    QPointF shift;
    std::optional<double> pinchBase;
    QPointF pinchBaseOffset;
    std::optional<QDateTime> pinchEnded;
    bool pinching = false;
    double light = 1;
    std::optional<PlayerHud> hud;
    Drag drag = Drag::None;
    double dragFrom = 0;
    QPointF panFrom;
    std::optional<QDateTime> lastSkip;
    double skipped = 0;
};

} // namespace orvelle
