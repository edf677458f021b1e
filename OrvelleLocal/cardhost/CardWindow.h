#pragma once

#include <QJsonObject>
#include <QObject>
#include <QVariantMap>

#include <memory>

class QQuickView;
class CardWidget;

namespace orvelle {

class ActivityRecords;

// The drawn card: a small frameless window above the others at the top-right corner of the
// screen, showing the newest card the host keeps, drawn from the texts the widget plug-in makes
// of its content state. Hidden while there is no card (or no widget to draw it), while the app is
// in front, which shows the same in its own window, and on Wayland, where it could not be placed
// (the tray entry shows the card in each case).
class CardWindow : public QObject
{
    Q_OBJECT
public:
    CardWindow(const ActivityRecords& records, const CardWidget* widget, QObject* parent = nullptr);
    ~CardWindow() override;

    // Draws the newest card again, or hides the window.
    void refresh();
    void setAppInFront(bool front);
    // Drawn on the desktop's light colours rather than the card's dark ones.
    void setLight(bool on);
    // The texts of the card drawn (empty with none).
    [[nodiscard]] const QVariantMap& current() const { return card; }
    // What is on screen: "visible" (and where), "light", and the texts of the card kept.
    [[nodiscard]] QJsonObject shown() const;

private:
    const ActivityRecords& records;
    const CardWidget* widget;
    std::unique_ptr<QQuickView> view;
    QVariantMap card;
    bool appInFront = false;
    bool light = false;
};

} // namespace orvelle
