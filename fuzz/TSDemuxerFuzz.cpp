// Feeds arbitrary bytes to the demuxer in chunks whose sizes come from the input itself, and checks
// that chunking never changes what comes out.
#include "media/TransportStream.h"
#include "media/TSDemuxer.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace orvelle;

namespace {

std::vector<TSSample> demux(const uint8_t* data, size_t size, const uint8_t* cuts, size_t cutCount)
{
    std::vector<TSSample> samples;
    TSDemuxer demuxer;
    demuxer.onSample = [&samples](TSSample&& s) { samples.push_back(std::move(s)); };
    size_t at = 0;
    for (size_t i = 0; i < cutCount && at < size; ++i) {
        const size_t n = std::min<size_t>(size - at, size_t(cuts[i]) * 3 + 1);
        demuxer.consume(QByteArrayView(reinterpret_cast<const char*>(data) + at, qsizetype(n)));
        at += n;
    }
    demuxer.consume(QByteArrayView(reinterpret_cast<const char*>(data) + at, qsizetype(size - at)));
    demuxer.flush();
    return samples;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first 16 bytes choose the chunk sizes; the rest is the stream.
    const size_t cutCount = std::min<size_t>(size, 16);
    const uint8_t* stream = data + cutCount;
    const size_t streamSize = size - cutCount;
    const auto whole = demux(stream, streamSize, nullptr, 0);
    const auto chunked = demux(stream, streamSize, data, cutCount);
    if (whole != chunked)
        std::abort();
    (void)TransportStream::timestamps(QByteArray(reinterpret_cast<const char*>(stream), qsizetype(streamSize)));
    return 0;
}
