// Demuxes a transport stream in 4 MiB chunks and reports the time, throughput and peak memory.
#include "media/TSDemuxer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <sys/resource.h>

using namespace orvelle;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench-demux FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    constexpr qint64 chunk = 4 * 1024 * 1024;
    // Left uninitialized because each read overwrites it, and only the first n bytes, those just
    // read, are handed on.
    QByteArray block(chunk, Qt::Uninitialized);
    qint64 samples = 0, bytes = 0;
    QElapsedTimer timer;
    timer.start();
    TSDemuxer demuxer;
    // Samples with an empty payload are delivered too but do not count towards the total.
    demuxer.onSample = [&samples](TSSample&& s) { samples += s.payload.isEmpty() ? 0 : 1; };
    // read gives 0 at the end of the file and -1 on an error; both end the loop.
    for (qint64 n; (n = file.read(block.data(), chunk)) > 0;) {
        demuxer.consume(QByteArrayView(block.constData(), n));
        bytes += n;
    }
    // Flushed before the clock is read, so the work and samples of the stream's end are part of
    // the result.
    demuxer.flush();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in KiB, hence the division by 1024.
    std::printf("%.3f s, %.0f MB/s, %lld samples, peak RSS %ld MB\n", seconds, double(bytes) / seconds / 1e6,
                static_cast<long long>(samples), usage.ru_maxrss / 1024);
    return 0;
}
