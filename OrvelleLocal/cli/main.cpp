#include "cli/Command.h"
#include "platform/AppFolders.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace orvelle::cli;

namespace {

void usage(QTextStream& out)
{
    out << "Usage: orvelle <command> [options]\n\nCommands:\n";
    for (const Command& c : commands())
        out << "  " << c.name.leftJustified(12) << c.summary << '\n';
    // Names are padded to 12 columns, so one of 12 letters or more would touch its summary.
    out << "\nRun 'orvelle <command> --help' for a command's options.\n";
    out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    orvelle::AppFolders::nameApplication();
    orvelle::AppFolders::releaseAbandonedLock();
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h") || args[1] == QLatin1String("help")) {
        usage(out);
        return args.size() < 2 ? Usage : Success;
    }
    const QString name = args[1];
    for (const Command& c : commands()) {
        if (c.name != name)
            continue;
        args.removeAt(1);
        args[0] = QStringLiteral("orvelle ") + name;
        Invocation call{args, out, err};
        const int status = c.run(call);
        out.flush();
        err.flush();
        return status;
    }
    err << "orvelle: unknown command '" << name << "' (see 'orvelle --help')" << Qt::endl;
    return Usage;
}
