#pragma once

#include <QObject>
#include <QStringList>

namespace orvelle {

// The user's quality order, the player's fit mode and its sound output, kept in "preferences.json".
class PreferencesStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList qualityPriority READ qualityPriority WRITE setQualityPriority NOTIFY qualityPriorityChanged)
    Q_PROPERTY(VideoFit videoFit READ videoFit WRITE setVideoFit NOTIFY videoFitChanged)
public:
    enum class VideoFit
    {
        Fit,
        Fill
    };
    Q_ENUM(VideoFit)

    // Reads `path` (default: "preferences.json" in the app's data folder).
    explicit PreferencesStore(const QString& path = defaultPath(), QObject* parent = nullptr);
    [[nodiscard]] static QString defaultPath();

    [[nodiscard]] QStringList qualityPriority() const { return priority; }
    [[nodiscard]] VideoFit videoFit() const { return fit; }
    // The player's sound output as mpv names it ("pulse/…", "alsa/…"); empty: the system's choice.
    [[nodiscard]] QString audioOutput() const { return sound; }
    void setAudioOutput(const QString& device);
    // Stored as given, after the ladder's clean-up (trimmed, no empty or repeated labels).
    void setQualityPriority(const QStringList& labels);
    void setVideoFit(VideoFit value);
    Q_INVOKABLE void resetQualityPriority();
    // Moves one label to a new place; the others keep their order.
    Q_INVOKABLE void moveQuality(int from, int to);
    [[nodiscard]] const QString& path() const { return file; }

signals:
    void qualityPriorityChanged();
    void videoFitChanged();
    void audioOutputChanged();

private:
    void save() const;
    QString file;
    QStringList priority;
    VideoFit fit = VideoFit::Fit;
    QString sound;
};

} // namespace orvelle
