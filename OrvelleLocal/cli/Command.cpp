/*
 * Shared groundwork for the commands: the table that ties each command name to its function, and
 * the helpers those functions call. A command hands its parser to parse, which settles help and
 * usage errors, and reports later errors through fail, whose result it returns as its own exit
 * status. Commands that depend on the library's final state can block in settleLibrary until the
 * store is idle.
 */
#include "Command.h"

#include "library/LibraryStore.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QTextStream>

namespace orvelle::cli {

// Runs a local event loop until the store is neither preparing nor scanning. It must be called on
// a thread where the store's work can progress while that loop runs.
void settleLibrary(LibraryStore& store)
{
    QEventLoop loop;
    auto check = [&] {
        if (!store.preparing() && !store.scanning())
            loop.quit();
    };
    // Queued, so the check runs from the loop after the emitting code has returned, and reads both
    // flags once that change is complete.
    QObject::connect(&store, &LibraryStore::preparingChanged, &loop, check, Qt::QueuedConnection);
    QObject::connect(&store, &LibraryStore::scanningChanged, &loop, check, Qt::QueuedConnection);
    // A store that is already idle may emit nothing more, so one check is posted up front. Calling
    // it directly would not do: quit() before exec() has no effect and the loop would never end.
    QMetaObject::invokeMethod(&loop, check, Qt::QueuedConnection);
    loop.exec();
}

int fail(Invocation& call, const QString& message, int status)
{
    // Line breaks become spaces, so one failure stays one line for scripts that read stderr.
    QString line = message;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    call.err << "orvelle: " << line << Qt::endl;
    return status;
}

// Options must be added to the parser before this call, or they are rejected as unknown. It uses
// QCommandLineParser::parse rather than process, which would exit the program itself instead of
// handing back a status.
std::optional<int> parse(QCommandLineParser& parser, Invocation& call)
{
    parser.addHelpOption();
    if (!parser.parse(call.arguments))
        return fail(call, parser.errorText(), Usage);
    if (parser.isSet(QStringLiteral("help"))) {
        call.out << parser.helpText();
        return Success;
    }
    return std::nullopt;
}

const QList<Command>& commands()
{
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid.
    static const QList<Command> list{
        {QStringLiteral("scan"), QStringLiteral("Read a library folder and list its courses, videos and commentaries."), runScan},
        {QStringLiteral("catalogue"), QStringLiteral("Load the site's catalogue and list or search it."), runCatalogue},
        {QStringLiteral("fetch"), QStringLiteral("Download one lesson of the catalogue into the library."), runFetch},
        {QStringLiteral("download"), QStringLiteral("Queue catalogue lessons or courses and run the download queue."), runDownload},
        {QStringLiteral("queue"), QStringLiteral("Show the download queue, or pause, resume, retry, cancel or remove a lesson."), runQueue},
        {QStringLiteral("journal"), QStringLiteral("Print the background journal."), runJournal},
        {QStringLiteral("card"), QStringLiteral("Print why the download card shows or not, with the journal (the settings' Copy logs)."),
         runCard},
        {QStringLiteral("move"), QStringLiteral("Make another folder the library and move the lessons into it."), runMove},
        {QStringLiteral("library"), QStringLiteral("Show where the library is; choose or forget its folder."), runLibrary},
        {QStringLiteral("prefs"), QStringLiteral("Show or set the quality order."), runPrefs},
        {QStringLiteral("probe"), QStringLiteral("Read a transport stream's configurations, start and duration."), runProbe},
        {QStringLiteral("serve"), QStringLiteral("Serve transport-stream lessons as HLS on 127.0.0.1."), runServe},
        {QStringLiteral("remux"), QStringLiteral("Repackage a transport-stream lesson into an MP4."), runRemux},
        {QStringLiteral("export"), QStringLiteral("Share lessons into a folder, converting .ts to MP4 if asked."), runExport},
        {QStringLiteral("demo-site"), QStringLiteral("Serve the embedded demo site on 127.0.0.1."), runDemoSite},
    };
    return list;
}

} // namespace orvelle::cli
