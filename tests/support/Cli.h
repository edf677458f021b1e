#pragma once

#include <QByteArray>
#include <QStringList>

namespace orvelle::testing {

struct CliResult
{
    int status = -1; // -1 when the process crashed or hung
    QByteArray out;
    QByteArray err;
};

// Runs the built `orvelle` command line and waits for it.
CliResult runCli(const QStringList& arguments, int timeoutMs = 60000);

} // namespace orvelle::testing
