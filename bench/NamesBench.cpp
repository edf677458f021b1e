/*
 * Measures how fast file names are parsed and titles sanitized, with both benchmarks cycling
 * through the same generated list, one name per iteration.
 */
#include "planning/DownloadName.h"
#include "planning/DownloadPlan.h"

#include <benchmark/benchmark.h>

#include <QStringList>

using namespace orvelle;

namespace {

// A mix like a real library: mostly numbered lessons, some bracketed, some plain names.
QStringList sampleNames()
{
    // 600 lessons, 150 bracketed names and 100 clips make 850 entries. For i = 12 all three kinds
    // are added, the second as "Laning Phase Review [ab0012cd] 720p.mp4".
    QStringList names;
    for (int i = 1; i <= 600; ++i) {
        names << QStringLiteral("%1 - Lesson About Wave Control Number %1 1080p.ts").arg(i, 2, 10, QLatin1Char('0'));
        if (i % 4 == 0)
            names << QStringLiteral("Laning Phase Review [ab%1cd] 720p.mp4").arg(i, 4, 10, QLatin1Char('0'));
        if (i % 6 == 0)
            names << QStringLiteral("Clip from stream %1.mov").arg(i);
    }
    return names;
}

void parseNames(benchmark::State& state)
{
    // Built before the timed loop, so making the names is not measured.
    const QStringList names = sampleNames();
    qsizetype i = 0;
    for (auto _ : state) {
        // Without DoNotOptimize the unused result could let the compiler drop the work being
        // timed.
        benchmark::DoNotOptimize(DownloadName::parse(names[i]));
        if (++i == names.size())
            i = 0;
    }
    // One name per iteration, so the reported items per second are names per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(parseNames);

void sanitizeTitles(benchmark::State& state)
{
    const QStringList names = sampleNames();
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DownloadPlan::sanitize(names[i], DownloadPlan::nameLimit));
        if (++i == names.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(sanitizeTitles);

} // namespace

BENCHMARK_MAIN();
