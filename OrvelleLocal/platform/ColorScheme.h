#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>

#include <optional>

namespace orvelle {

// The desktop's light or dark preference: the XDG desktop portal's `color-scheme` setting
// (org.freedesktop.appearance), followed while the app runs. Main thread only.
class ColorScheme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
public:
    // The setting's values.
    enum class Preference
    {
        None = 0, // the desktop's default look, which is light
        Dark = 1,
        Light = 2
    };

    explicit ColorScheme(const QDBusConnection& bus, QObject* parent = nullptr);
    // The session bus's, made on first use.
    static ColorScheme& shared();

    // Dark unless the desktop says otherwise: the app's own look where no portal answers.
    [[nodiscard]] bool dark() const { return !preference || *preference == Preference::Dark; }
    [[nodiscard]] std::optional<Preference> current() const { return preference; }

    static constexpr const char* settingsInterface = "org.freedesktop.portal.Settings";
    static constexpr const char* appearance = "org.freedesktop.appearance";
    static constexpr const char* key = "color-scheme";

signals:
    void darkChanged();

private slots:
    void settingChanged(const QString& group, const QString& name, const QDBusVariant& value);

private:
    void take(const QVariant& value);
    void subscribe();
    // Asks the portal; blocking only where it already runs.
    void read(bool blocking);
    QDBusConnection bus;
    std::optional<Preference> preference;
};

} // namespace orvelle
