/*
 * Runs the command line tool as a child process, killing it at the timeout, and returns its status
 * with both output streams.
 */
#include "Cli.h"

#include <QProcess>

namespace orvelle::testing {

CliResult runCli(const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(QStringLiteral(ORVELLE_CLI), arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, process.readAllStandardOutput(), process.readAllStandardError()};
    }
    // A crash leaves no meaningful exit code, hence -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

} // namespace orvelle::testing
