/*
 * Implements a command that gathers the state behind the download card and prints it as text or
 * JSON. It parses the options, settles the library, reads the stored download queue and builds one
 * report that both formats share. Text goes through the invocation's own stream, while JSON is
 * written directly to standard output.
 */
#include "Command.h"

#include "background/BackgroundJournal.h"
#include "card/DebugReport.h"
#include "downloads/DownloadManager.h"
#include "downloads/DownloadTask.h"
#include "library/LibraryStore.h"
#include "platform/AppFolders.h"
#include "platform/ByteCount.h"
#include "platform/JsonWriter.h"
#include "platform/PlatformWords.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSettings>
#include <QTextStream>

#include <cstdio>

namespace orvelle::cli {

int runCard(Invocation& call)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints why the download card shows or not: the verdict, its facts, the queue and "
                                                    "the newest lines of the background journal, as the settings' Copy logs does."));
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print the report as JSON."));
    parser.addOption(jsonOption);
    // A status from parse ends the run here, before settings or library are touched.
    if (const auto status = parse(parser, call))
        return *status;

    QSettings defaults(AppFolders::userDefaults(), QSettings::IniFormat);
    LibraryStore store(defaults, AppFolders::documents());
    // Comes before the report reads the store's folder and source, so they describe the settled
    // library.
    settleLibrary(store);
    const QList<DownloadTask> queue = DownloadTask::readQueue(DownloadManager::defaultStorePath());
    // Both queue figures come from the same list read above, so they describe one moment.
    // Designated initializers have to follow the order in which the members are declared.
    DebugReport report{.app = DebugReport::versionText(QCoreApplication::applicationVersion(), QString()),
                       .folder = store.filesLocation(),
                       .source = store.isCloudRoot() ? PlatformWords::cloudDrive() : QStringLiteral("On ") + PlatformWords::thisDevice(),
                       .queued = DownloadManager::activeCount(queue),
                       .onDisk = ByteCount::format(DownloadManager::readyBytes(queue)),
                       .activity = LiveActivityInspector::readHost(std::nullopt, QStringLiteral("com.quellin.orvellelocal")),
                       .journal = BackgroundJournal::shared().recent(BackgroundJournal::cap)};
    if (!parser.isSet(jsonOption)) {
        call.out << report.text() << '\n';
        return Success;
    }
    // The JSON bypasses this stream, so text still buffered here is pushed out first to keep the
    // output in order.
    call.out.flush();
    {
        // The enclosing block destroys the writer before the closing newline is put on the same
        // stream.
        JsonWriter json(stdout);
        json.beginObject()
            .field("app", report.app)
            .field("folder", report.folder)
            .field("source", report.source)
            .field("queued", report.queued)
            .field("onDisk", report.onDisk)
            .field("sentence", report.activity.sentence())
            .key("facts")
            .beginArray();
        for (const QString& fact : report.activity.facts())
            json.value(fact);
        json.endArray().key("journal").beginArray();
        for (const QString& line : report.journal)
            json.value(line);
        json.endArray().endObject();
    }
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return Success;
}

} // namespace orvelle::cli
