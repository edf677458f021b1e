#pragma once

#include <QString>

#include <cstdio>

namespace orvelle::cli {

// A one-line progress bar on a terminal; plain percentage lines (every 10 %) otherwise.
class Progress
{
public:
    explicit Progress(QString label, std::FILE* stream = stderr);
    void update(double fraction);
    // Ends the bar's line.
    void done();

private:
    QString label;
    std::FILE* stream;
    bool terminal;
    int shown = -1;
};

} // namespace orvelle::cli
