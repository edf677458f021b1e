#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

class QWindow;

namespace orvelle {

// A folder picked by the user: the desktop's own chooser first (the XDG desktop portal's
// FileChooser, in folder mode: the native dialog on GNOME and Plasma, and the one that works in a
// sandbox), else Qt's folder dialog, which the screen opens when told to. Main thread only.
class FolderChooser : public QObject
{
    Q_OBJECT
public:
    explicit FolderChooser(QObject* parent = nullptr);
    FolderChooser(const QDBusConnection& bus, QObject* parent);

    // Asks for a folder, starting at `startFolder`, over `window` (which the portal's dialog is
    // kept above on X11). Ends in exactly one of the signals below.
    Q_INVOKABLE void choose(const QString& title, const QUrl& startFolder, QWindow* window = nullptr);

    // Why the desktop's chooser cannot be asked here, or nothing when it can (from what the bus
    // answers at once; the portal itself is asked when a folder is chosen).
    [[nodiscard]] std::optional<QString> portalUnavailable() const;
    // Why Qt's own folder dialog cannot be built here (a QML module it needs is missing), or nothing.
    [[nodiscard]] static std::optional<QString> dialogUnavailable();

    static constexpr const char* portalService = "org.freedesktop.portal.Desktop";
    static constexpr const char* portalPath = "/org/freedesktop/portal/desktop";

signals:
    void chosen(const QUrl& folder);
    void cancelled();
    // The portal is not there or did not answer: the screen opens Qt's dialog instead.
    void dialogWanted();
    // Neither can open; `reason` says why.
    void failed(const QString& reason);

private slots:
    void responded(uint response, const QVariantMap& results);

private:
    void open(const QString& title, const QUrl& startFolder, const QString& parent);
    void fallBack(const QString& why);
    void listenAt(const QString& path);
    void stopListening();

    QDBusConnection bus;
    QString request; // the object path the portal answers on
    bool waiting = false;
};

} // namespace orvelle
