#include "Command.h"

#include "downloads/DownloadManager.h"
#include "Interrupt.h"
#include "library/LibraryScanner.h"
#include "platform/JSONFile.h"
#include "QueueProcess.h"
#include "SiteCatalogue.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QSet>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace orvelle::cli {

namespace {

QString stateName(const DownloadTask& t)
{
    return toString(t.state);
}

// Optional pieces are added only when they mean something: the parts count needs a known total and
// disappears once the lesson is ready, when the path takes its place. A lesson with 3 of 120 parts
// shows "3/120 parts".
QString taskLine(const DownloadTask& t)
{
    // The three values go into one arg() call, which substitutes them together, so a title
    // containing "%1" is not itself expanded.
    QString line = QStringLiteral("%1  %2  %3").arg(stateName(t).leftJustified(11), t.uuid, t.title);
    if (t.courseTitle)
        line += QStringLiteral(" (") + *t.courseTitle + QLatin1Char(')');
    if (t.segmentsTotal > 0 && t.state != DownloadState::Ready)
        line += QStringLiteral("  %1/%2 parts").arg(t.segmentsDone).arg(t.segmentsTotal);
    if (t.error)
        line += QStringLiteral("  \u2014 ") + *t.error;
    if (t.path && t.state == DownloadState::Ready)
        line += QStringLiteral("  ") + *t.path;
    return line;
}

// The running lesson's line: parts, speed and the time left.
QString progressLine(const DownloadManager& manager)
{
    const auto running = manager.running() ? manager.task(*manager.running()) : std::nullopt;
    if (!running)
        return {};
    QString line = running->state == DownloadState::Remuxing ? QStringLiteral("Joining %1").arg(running->title)
                                                             : QStringLiteral("Downloading %1").arg(running->title);
    if (running->segmentsTotal > 0)
        line += QStringLiteral("  %1/%2 parts  %3%")
                    .arg(running->segmentsDone)
                    .arg(running->segmentsTotal)
                    .arg(qint64(running->fraction() * 100));
    if (manager.bytesPerSecond() > 0) {
        line += QStringLiteral("  %1 MB/s").arg(manager.bytesPerSecond() / 1e6, 0, 'f', 1);
        ContinuedRun run;
        run.observe(DownloadTask::forContinuedRun(manager.tasks()), manager.bytesPerSecond());
        if (const auto left = run.secondsLeft())
            line += QStringLiteral("  ") + ContinuedRun::timeLeft(*left);
    }
    return line;
}

} // namespace

int runDownload(Invocation& call)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Queues catalogue lessons for download and runs the queue until nothing is left to do. A course\n"
                       "identifier queues the course's lessons missing from the library, in course order. Ctrl-C pauses\n"
                       "the queue; running the command again resumes it. Exit status 1 when a lesson failed."));
    parser.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("Lesson or course identifiers of the catalogue."),
                                 QStringLiteral("ID..."));
    const QCommandLineOption qualityOption(QStringLiteral("quality"), QStringLiteral("The rendition to ask for first."),
                                           QStringLiteral("LABEL"));
    const QCommandLineOption libraryOption(QStringLiteral("library"), QStringLiteral("The library folder (default: the app's)."),
                                           QStringLiteral("DIR"));
    parser.addOptions({qualityOption, libraryOption});
    if (const auto status = parse(parser, call))
        return *status;
    const QStringList ids = parser.positionalArguments();
    if (ids.isEmpty())
        return fail(call, QStringLiteral("download takes at least one identifier (see 'orvelle download --help')"), Usage);

    const SiteCatalogue site = SiteCatalogue::load();
    if (!site.index)
        return fail(call, site.error);
    const CatalogIndex& index = *site.index;
    const QString library = libraryFolder(parser.value(libraryOption));

    QList<DownloadRequest> requests;
    std::optional<QSet<QString>> onDisk;
    // A lesson that an attempt placed just before it was ended is in the library while its task
    // still waits: it is asked for again, and the queue adopts the placed file and records it.
    QSet<QString> waiting;
    for (const DownloadTask& t : DownloadTask::readQueue(DownloadManager::defaultStorePath())) {
        if (t.state == DownloadState::Queued || t.state == DownloadState::Downloading || t.state == DownloadState::Remuxing)
            waiting.insert(t.uuid);
    }
    for (const QString& id : ids) {
        const CatalogItem* item = index.item(id);
        if (!item)
            return fail(call, QStringLiteral("the catalogue has no lesson or course %1").arg(id), Usage);
        if (!item->isCourse()) {
            requests << DownloadRequest::of(*item, std::nullopt, index);
            continue;
        }
        if (!onDisk) {
            onDisk.emplace();
            for (const auto& key : LibraryScanner::scan(library, index).lessonsByItemId().keys())
                onDisk->insert(key);
        }
        // Every lesson the library lacks, whatever the queue holds of it: a run paused by Ctrl-C
        // goes on. A lesson placed as its task still waited is asked for again, for the queue to
        // adopt the placed file.
        requests << DownloadRequest::missingOf(*item, index, index, [&](const QString& lessonId) {
            return DownloadRequest::wanted(onDisk->contains(lessonId) && !waiting.contains(lessonId), std::nullopt);
        });
    }

    if (requests.isEmpty()) {
        call.out << "Nothing to download: every lesson is in the library.\n";
        return Success;
    }
    QueueProcess queue(QStringLiteral("orvelle download"), site.settings.cdnBase, library);
    if (!queue.manager)
        return fail(call, queue.refusal);
    DownloadManager& manager = *queue.manager;
    QSet<QString> wanted;
    for (const DownloadRequest& r : requests)
        wanted.insert(r.uuid);
    manager.enqueue(requests, parser.isSet(qualityOption) ? std::optional<QString>(parser.value(qualityOption)) : std::nullopt);
    // A run paused by Ctrl-C goes on where it stopped.
    for (const QString& uuid : wanted) {
        if (const auto t = manager.task(uuid); t && t->state == DownloadState::Paused)
            manager.resume(uuid);
    }
    manager.pump();

    const bool terminal = isatty(fileno(stderr)) != 0;
    QTextStream err(stderr);
    QString shownLesson;
    QSet<QString> reported;
    bool interrupted = false;
    QEventLoop loop;
    auto busy = [&] {
        return manager.running() || std::any_of(manager.tasks().begin(), manager.tasks().end(), [](const DownloadTask& t) {
                   return t.state == DownloadState::Queued || t.state == DownloadState::Downloading || t.state == DownloadState::Remuxing;
               });
    };
    auto report = [&] {
        for (const DownloadTask& t : manager.tasks()) {
            if (!wanted.contains(t.uuid) || reported.contains(t.uuid))
                continue;
            if (t.state == DownloadState::Ready || t.state == DownloadState::Failed) {
                reported.insert(t.uuid);
                if (terminal)
                    err << "\r\033[K";
                err << (t.state == DownloadState::Ready ? QStringLiteral("ready   %1  %2").arg(t.title, *t.path)
                                                        : QStringLiteral("failed  %1: %2").arg(t.title, t.error.value_or(QString())))
                    << Qt::endl;
            }
        }
        const QString lesson = manager.running().value_or(QString());
        if (terminal) {
            const QString line = progressLine(manager);
            if (!line.isEmpty())
                err << "\r\033[K" << line.left(160) << Qt::flush;
        } else if (!lesson.isEmpty() && lesson != shownLesson) {
            err << progressLine(manager) << Qt::endl;
        }
        shownLesson = lesson;
        if (!busy())
            loop.quit();
    };
    QObject::connect(&manager, &DownloadManager::tasksChanged, &loop, report);
    QObject::connect(&manager, &DownloadManager::taskChanged, &loop, report);
    Interrupt::install();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (Interrupt::raised() && !interrupted) {
            interrupted = true;
            // This command's lessons and the running one are paused; others keep their place, and
            // nothing new starts on the way out.
            manager.setStartsLessons(false);
            for (const DownloadTask& t : manager.queue()) {
                if (t.state != DownloadState::Paused && (wanted.contains(t.uuid) || manager.running() == t.uuid))
                    manager.pause(t.uuid);
            }
            loop.quit();
        }
    });
    watch.start(100);
    if (busy())
        loop.exec();
    report();
    manager.flush();
    if (terminal)
        err << "\r\033[K" << Qt::flush;
    if (interrupted) {
        err << "paused; run the same command again to resume" << Qt::endl;
        return 130;
    }
    int failed = 0;
    for (const QString& uuid : wanted) {
        const auto t = manager.task(uuid);
        if (!t || t->state != DownloadState::Ready)
            ++failed;
    }
    if (failed > 0)
        return fail(call, QStringLiteral("%1 of %2 lessons did not download").arg(failed).arg(wanted.size()));
    return Success;
}

int runQueue(Invocation& call)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows the download queue, or steers it: pause, resume, retry, cancel or remove a lesson, or clear\n"
                       "the finished ones. Steering needs the queue to itself (no 'orvelle download' or app running it)."));
    parser.addPositionalArgument(QStringLiteral("action"), QStringLiteral("pause|resume|retry|cancel|remove ID, or clear"),
                                 QStringLiteral("[ACTION [ID]]"));
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print the tasks as the queue file keeps them."));
    parser.addOption(jsonOption);
    if (const auto status = parse(parser, call))
        return *status;
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty()) {
        const auto tasks = DownloadTask::decode(JSONFile::read(DownloadManager::defaultStorePath())).value_or(QList<DownloadTask>{});
        if (parser.isSet(jsonOption)) {
            call.out << DownloadTask::encode(tasks) << '\n';
            return Success;
        }
        if (tasks.isEmpty())
            call.out << "The download queue is empty.\n";
        for (const DownloadTask& t : tasks)
            call.out << taskLine(t) << '\n';
        return Success;
    }
    const QString action = args.first();
    const auto steer = QueueActions::named(action);
    if (!(steer && steer != QueueAction::Play && args.size() == 2) && !(action == QLatin1String("clear") && args.size() == 1))
        return fail(call, QStringLiteral("usage: orvelle queue [pause|resume|retry|cancel|remove ID | clear] [--json]"), Usage);

    QueueProcess queue(QStringLiteral("orvelle queue"), QString(), libraryFolder(QString()));
    if (!queue.manager)
        return fail(call, queue.refusal);
    DownloadManager& manager = *queue.manager;
    manager.setStartsLessons(false); // steering only: the next `orvelle download` or the app runs it
    if (action == QLatin1String("clear")) {
        manager.clearFinished();
    } else {
        const QString id = args[1];
        const auto task = manager.task(id);
        if (!task)
            return fail(call, QStringLiteral("the queue has no lesson %1").arg(id));
        if (!manager.perform(*steer, id).done)
            return fail(call, QStringLiteral("%1 is %2: %3 does not apply").arg(id, toString(task->state), action));
        if (const auto t = manager.task(id))
            call.out << taskLine(*t) << '\n';
    }
    manager.flush();
    return Success;
}

// The limit starts at the journal's cap, which is how "all" is expressed. --lines replaces it;
// text that is not a number and negative values are refused as usage errors, while 0 is accepted.
int runJournal(Invocation& call)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints the background journal: what downloads did, newest last."));
    const QCommandLineOption linesOption(QStringLiteral("lines"), QStringLiteral("How many of the newest lines (default: all)."),
                                         QStringLiteral("N"));
    parser.addOption(linesOption);
    if (const auto status = parse(parser, call))
        return *status;
    qsizetype limit = BackgroundJournal::cap;
    if (parser.isSet(linesOption)) {
        bool ok = false;
        limit = parser.value(linesOption).toLongLong(&ok);
        if (!ok || limit < 0)
            return fail(call, QStringLiteral("--lines takes a number"), Usage);
    }
    for (const QString& line : BackgroundJournal::shared().recent(limit))
        call.out << line << '\n';
    return Success;
}

} // namespace orvelle::cli
