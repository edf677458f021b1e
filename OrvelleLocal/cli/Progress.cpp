/*
 * Draws progress either as a bar redrawn in place or as separate lines, decided once at
 * construction by whether the stream is a terminal. The last percentage printed is kept in shown,
 * where -1 means nothing yet, and it suppresses repeats.
 */
#include "Progress.h"

#include <algorithm>
#include <unistd.h>

namespace orvelle::cli {

Progress::Progress(QString label, std::FILE* stream) : label(std::move(label)), stream(stream), terminal(isatty(fileno(stream)) != 0) {}

void Progress::update(double fraction)
{
    const int percent = int(std::clamp(fraction, 0.0, 1.0) * 100);
    if (terminal) {
        if (percent == shown)
            return;
        shown = percent;
        constexpr int width = 30;
        // At 50 % this gives 15 marks and 15 spaces. The width never changes, so each redraw
        // covers the previous one.
        const int filled = percent * width / 100;
        std::fprintf(stream, "\r%s [%s%s] %3d%%", qPrintable(label), std::string(std::size_t(filled), '#').c_str(),
                     std::string(std::size_t(width - filled), ' ').c_str(), percent);
        std::fflush(stream);
        return;
    }
    // Updates of 0, 4, 9 and 12 % print only 0 % and 12 %. The test for shown >= 0 is needed
    // because -1 / 10 is also 0 and would swallow the first line.
    if (percent / 10 == shown / 10 && shown >= 0)
        return;
    shown = percent;
    std::fprintf(stream, "%s %d%%\n", qPrintable(label), percent);
}

void Progress::done()
{
    if (terminal && shown >= 0)
        std::fputc('\n', stream);
    std::fflush(stream);
}

} // namespace orvelle::cli
