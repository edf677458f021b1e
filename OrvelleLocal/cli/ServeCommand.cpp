/*
 * Serves the given files over a local HTTP server until a signal arrives. All arguments are
 * checked before the server is touched, then each file is registered and its URL printed, and the
 * command blocks until it is interrupted and stops the server.
 */
#include "Command.h"
#include "Interrupt.h"

#include "media/LessonServer.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace orvelle::cli {

int runServe(Invocation& call)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves transport-stream lessons as HLS on 127.0.0.1 and prints one playlist URL per file, in the order given.\n"
                       "Runs until interrupted (Ctrl-C or SIGTERM)."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A .ts lesson."), QStringLiteral("FILE..."));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("The lessons' length, when known."),
                                           QStringLiteral("N"), QStringLiteral("0"));
    parser.addOption(secondsOption);
    if (const auto status = parse(parser, call))
        return *status;
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return fail(call, QStringLiteral("serve takes at least one file (see 'orvelle serve --help')"), Usage);
    bool ok = false;
    // The option defaults to 0, so leaving it out parses well; text such as '12m' fails. The one
    // value is passed along with each file.
    const qint64 seconds = parser.value(secondsOption).toLongLong(&ok);
    if (!ok)
        return fail(call, QStringLiteral("--seconds takes a whole number"), Usage);
    // Checked in a pass of its own, so a wrong name late in the list is reported before any URL
    // has been printed. A folder is refused here too.
    for (const QString& file : files) {
        if (!QFileInfo(file).isFile())
            return fail(call, QStringLiteral("no such file: %1").arg(file));
    }

    Interrupt::install();
    LessonServer& server = LessonServer::shared();
    for (const QString& file : files) {
        const auto result = server.url(file, seconds);
        if (const auto* failure = std::get_if<LessonServer::Failure>(&result))
            return fail(call, LessonServer::message(*failure));
        // Qt::endl also flushes, which matters because the process stays alive: a program reading
        // the output gets each URL at once.
        call.out << std::get<QString>(result) << Qt::endl;
    }
    Interrupt::wait();
    server.stop();
    return Success;
}

} // namespace orvelle::cli
