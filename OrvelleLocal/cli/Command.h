#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QCommandLineParser;

class QTextStream;

namespace orvelle {
class LibraryStore;
}

namespace orvelle::cli {

// What a command writes to and the arguments it gets after its own name.
struct Invocation
{
    QStringList arguments; // arguments[0] is "orvelle <command>", as QCommandLineParser expects
    QTextStream& out;
    QTextStream& err;
};

struct Command
{
    QString name;
    QString summary;
    std::function<int(Invocation&)> run;
};

// Exit statuses shared by every command.
enum ExitStatus
{
    Success = 0,
    Failure = 1,
    Usage = 2
};

// Prints "orvelle: {message}" on one line of stderr and returns `status`.
int fail(Invocation& call, const QString& message, int status = Failure);

// Parses the command's arguments with --help added. Returns the exit status when the command
// should end here (a usage error, or the help was printed), nothing when it should go on.
std::optional<int> parse(QCommandLineParser& parser, Invocation& call);

// Lets the store finish examining and scanning: the command reports where the library ended up.
void settleLibrary(LibraryStore& store);

const QList<Command>& commands();
int runScan(Invocation& call);
int runLibrary(Invocation& call);
int runPrefs(Invocation& call);
int runProbe(Invocation& call);
int runServe(Invocation& call);
int runRemux(Invocation& call);
int runExport(Invocation& call);
int runCatalogue(Invocation& call);
int runDemoSite(Invocation& call);
int runFetch(Invocation& call);
int runDownload(Invocation& call);
int runQueue(Invocation& call);
int runJournal(Invocation& call);
int runMove(Invocation& call);
int runCard(Invocation& call);

} // namespace orvelle::cli
