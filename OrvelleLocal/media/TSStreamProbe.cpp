/*
 * Feeds one block from the start of a file through a demuxer and reports the configurations it
 * picked up, with the smallest decode time as the base.
 */
#include "TSStreamProbe.h"

#include <QFile>

#include <limits>

namespace orvelle {

std::variant<TSStreamProbe::Result, TSDemuxer::Failure> TSStreamProbe::run(const QString& path, qint64 window)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TSDemuxer::Failure::Unreadable;
    const QByteArray head = file.read(window);
    if (head.isEmpty())
        return TSDemuxer::Failure::Unreadable;
    qint64 smallest = std::numeric_limits<qint64>::max();
    TSDemuxer demuxer;
    demuxer.onSample = [&smallest](TSSample&& sample) { smallest = std::min(smallest, sample.dts); };
    demuxer.consume(head);
    // No flush: the last PES of each stream in the window is left out.
    Result result{demuxer.video(), demuxer.audio(), 0};
    // The initial maximum survives when no sample came out; then, or with a negative minimum, base
    // stays 0.
    if (smallest != std::numeric_limits<qint64>::max() && smallest >= 0)
        result.base = smallest;
    return result;
}

} // namespace orvelle
