#pragma once

#include "TSAudioConfig.h"
#include "TSSample.h"
#include "TSVideoConfig.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvelle {

// Incremental MPEG transport-stream reader for one H.264 stream and at most one AAC (ADTS) stream.
// Feed chunks of any size in file order, then flush once. Malformed input is skipped, never fatal.
// Not thread-safe: one caller feeds it, and onSample runs inside consume and flush.
class TSDemuxer
{
public:
    static constexpr int packetSize = 188;

    enum class Failure
    {
        Unreadable
    };
    [[nodiscard]] static QString message(Failure failure);

    std::function<void(TSSample&&)> onSample;

    void consume(QByteArrayView data);
    // Emits the PES still being assembled on the video PID, then the audio PID's.
    void flush();

    [[nodiscard]] const std::optional<TSVideoConfig>& video() const { return videoConfig; }
    [[nodiscard]] const std::optional<TSAudioConfig>& audio() const { return audioConfig; }
    [[nodiscard]] std::optional<int> pmtPid() const { return pmt; }
    [[nodiscard]] std::optional<int> videoPid() const { return videoStream; }
    [[nodiscard]] std::optional<int> audioPid() const { return audioStream; }

    // 33-bit timestamp from five PES header bytes (marker bits not checked).
    [[nodiscard]] static qint64 stamp(const unsigned char* bytes);
    // The program-map PID of the first program a PAT packet lists (payload at `payload`).
    [[nodiscard]] static std::optional<int> programMapPid(const unsigned char* packet, int payload);
    // Calls visit(streamType, pid) for each elementary stream a PMT packet lists, in order.
    static void forEachStream(const unsigned char* packet, int payload, const std::function<void(int, int)>& visit);

private:
    struct PES
    {
        int pid = -1;
        std::string data;
        std::optional<qint64> pts;
        std::optional<qint64> dts;
        bool open = false;
    };

    void packet(const unsigned char* p);
    void readPAT(const unsigned char* p, int payload);
    void readPMT(const unsigned char* p, int payload);
    void startPES(int pid, const unsigned char* p, int payload);
    PES* partial(int pid);
    void finish(PES& pes);
    void videoPath(const PES& pes);
    void audioPath(const PES& pes);

    std::optional<TSVideoConfig> videoConfig;
    std::optional<TSAudioConfig> audioConfig;
    std::optional<int> pmt;
    std::optional<int> videoStream;
    std::optional<int> audioStream;
    // At most a handful of PIDs ever carry PES data here (the video and audio PIDs, and any PID
    // a later PMT replaced them with).
    std::vector<PES> pes;
    std::string carry;
};

} // namespace orvelle
