#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

struct AVFormatContext;
struct AVStream;

namespace orvelle {

// Writes an MP4 (moov before mdat, so it plays from its first bytes) from pass-through H.264 and
// AAC samples, through libavformat. It keeps the contract of a platform media writer: inputs are
// added before writing starts, each input reports readiness, and the writer has a status and an
// error that callers read after a refusal.
class Mp4Writer
{
public:
    enum class Status
    {
        Unknown = 0,
        Writing = 1,
        Completed = 2,
        Failed = 3,
        Cancelled = 4
    };

    struct VideoFormat
    {
        QByteArray sps;
        QByteArray pps;
        int width = 0;
        int height = 0;
    };
    struct AudioFormat
    {
        int sampleRate = 0;
        int channels = 0;
        QByteArray audioSpecificConfig;
    };
    // A rational time: value / timescale seconds.
    struct Time
    {
        qint64 value = 0;
        qint64 timescale = 1;
    };
    struct Sample
    {
        QByteArray payload;
        Time pts;
        Time dts;
        Time duration;
        bool sync = true;
    };

    // Absent when the parameter sets cannot describe a picture.
    [[nodiscard]] static std::optional<VideoFormat> videoFormat(const QByteArray& sps, const QByteArray& pps);
    // From an MPEG-4 ES descriptor cookie; absent when it holds no decoder-specific information.
    [[nodiscard]] static std::optional<AudioFormat> audioFormat(int sampleRate, int channels, const QByteArray& esdsCookie);

    // The writer, or the reason it could not be created.
    [[nodiscard]] static std::variant<std::unique_ptr<Mp4Writer>, QString> create(const QString& path);
    ~Mp4Writer();
    Mp4Writer(const Mp4Writer&) = delete;
    Mp4Writer& operator=(const Mp4Writer&) = delete;

    // Input index, or -1 when refused (after writing started, or a bad format).
    int addInput(const VideoFormat& format);
    int addInput(const AudioFormat& format);
    bool startWriting();
    [[nodiscard]] bool isReadyForMoreMediaData(int input) const;
    bool append(int input, const Sample& sample);
    void markAsFinished(int input);
    // Blocks until the file is complete (the moov is moved to the front here).
    bool finishWriting();
    void cancelWriting();

    [[nodiscard]] Status status() const { return state; }
    [[nodiscard]] const std::optional<QString>& error() const { return failure; }

private:
    explicit Mp4Writer(AVFormatContext* context);
    AVStream* newStream(int timescale);
    void fail(const QString& reason);

    AVFormatContext* context = nullptr;
    Status state = Status::Unknown;
    std::optional<QString> failure;
    std::vector<qint64> lastDts;
    std::vector<bool> finished;
};

} // namespace orvelle
