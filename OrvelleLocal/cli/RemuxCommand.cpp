/*
 * Turns one .ts file into an MP4 by handing TSRemux two callbacks: one feeds the progress bar, the
 * other reports whether an interrupt has been raised.
 */
#include "Command.h"

#include "Interrupt.h"
#include "media/TSRemux.h"
#include "Progress.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace orvelle::cli {

int runRemux(Invocation& call)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Repackages a transport-stream lesson into an MP4 without re-encoding.\n"
                                                    "Ctrl-C stops it and leaves no output file."));
    parser.addPositionalArgument(QStringLiteral("IN.ts"), QStringLiteral("The lesson."));
    parser.addPositionalArgument(QStringLiteral("OUT.mp4"), QStringLiteral("Where the MP4 goes (replaced if present)."));
    if (const auto status = parse(parser, call))
        return *status;
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return fail(call, QStringLiteral("remux takes IN.ts and OUT.mp4 (see 'orvelle remux --help')"), Usage);

    // Installed before the work starts, so that a signal raises the flag polled below instead of
    // ending the process midway.
    Interrupt::install();
    Progress bar(QStringLiteral("Repackaging"));
    const auto outcome = TSRemux::toMP4(
        args[0], args[1], [&bar](double f) { bar.update(f); }, [] { return Interrupt::raised(); });
    // Called before the outcome is examined, so an error message starts on its own line and not at
    // the end of the bar.
    bar.done();
    if (const auto* error = std::get_if<TSRemux::Error>(&outcome))
        return fail(call, error->message());
    // The success value is a number of seconds, printed to three decimals.
    call.out << args[1] << ": " << QString::number(std::get<double>(outcome), 'f', 3) << " s\n";
    return Success;
}

} // namespace orvelle::cli
