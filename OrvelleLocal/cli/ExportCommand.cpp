/*
 * Copies lessons into a folder and optionally converts transport streams on the way. Paths become
 * a list of lessons, which goes to the exporter; the exporter works with a share sheet bound to
 * the target folder and a temporary folder for its own files. An event loop runs until the
 * exporter reports that it has finished, while a timer passes on interrupts. The results are then
 * read from the exporter and the sheet.
 */
#include "Command.h"

#include "Interrupt.h"
#include "library/LibraryScanner.h"
#include "media/LessonExport.h"
#include "planning/DownloadName.h"
#include "platform/ShareSheet.h"
#include "Progress.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

namespace orvelle::cli {

namespace {

// A folder is scanned without a catalogue and flattened: course lessons first, then videos, then
// commentaries. A single file becomes one lesson whose title, quality and number are parsed from
// its name.
QList<Lesson> lessonsOf(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        const LibraryScan scan = LibraryScanner::scan(path, CatalogIndex::empty());
        QList<Lesson> all;
        for (const Course& course : scan.courses)
            all << course.lessons;
        return all + scan.videos + scan.commentaries;
    }
    const DownloadName name = DownloadName::parse(info.fileName());
    Lesson lesson;
    lesson.id = info.fileName();
    lesson.url = info.absoluteFilePath();
    lesson.title = name.title;
    lesson.quality = name.quality;
    lesson.number = name.number;
    lesson.bytes = info.size();
    return {lesson};
}

} // namespace

int runExport(Invocation& call)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shares lessons by copying them into a folder. With --convert, transport streams (.ts) are also\n"
                       "repackaged into MP4s, which are copied after the originals. Ctrl-C stops the conversion."));
    parser.addPositionalArgument(QStringLiteral("DIR|FILE"), QStringLiteral("A library folder or lesson files."),
                                 QStringLiteral("DIR|FILE..."));
    const QCommandLineOption toOption(QStringLiteral("to"), QStringLiteral("The folder to copy into."), QStringLiteral("FOLDER"));
    const QCommandLineOption convertOption(QStringLiteral("convert"), QStringLiteral("Also convert .ts lessons to MP4."));
    parser.addOption(toOption);
    parser.addOption(convertOption);
    if (const auto status = parse(parser, call))
        return *status;
    if (parser.positionalArguments().isEmpty() || !parser.isSet(toOption))
        return fail(call, QStringLiteral("usage: orvelle export DIR|FILE... --to FOLDER [--convert]"), Usage);

    QList<Lesson> lessons;
    for (const QString& path : parser.positionalArguments()) {
        // Each path is checked before sharing starts, so one missing path ends the command with
        // nothing copied.
        if (!QFileInfo::exists(path))
            return fail(call, QStringLiteral("no such file or folder: %1").arg(path));
        lessons << lessonsOf(path);
    }

    // Declared before the exporter so that it goes last: QTemporaryDir deletes the folder when
    // destroyed, and the exporter must be gone by then.
    QTemporaryDir scratch;
    FolderShareSheet sheet(parser.value(toOption));
    LessonExport exporter(sheet, scratch.path() + QStringLiteral("/exports"));
    Progress bar(QStringLiteral("Converting"));
    QObject::connect(&exporter, &LessonExport::workChanged, [&] {
        if (exporter.work())
            bar.update(exporter.work()->fraction);
    });
    QEventLoop loop;
    // Queued because the exporter may finish inside share(), before the loop runs. A direct quit()
    // would be lost there and exec() would wait forever.
    QObject::connect(&exporter, &LessonExport::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    Interrupt::install();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Acts only while a conversion is under way; an interrupt at another moment is still
        // reported at the end.
        if (Interrupt::raised() && exporter.work())
            exporter.stop();
    });
    poll.start(100);
    exporter.share(lessons, parser.isSet(convertOption));
    loop.exec();
    bar.done();

    // An exporter failure ends the command before the copied files are listed. Failed copies are
    // reported after the list, so the files that did arrive are still printed.
    if (exporter.failure())
        return fail(call, *exporter.failure());
    for (const QString& file : sheet.copied())
        call.out << file << '\n';
    if (!sheet.failed().isEmpty())
        return fail(call, QStringLiteral("could not copy %1").arg(sheet.failed().join(QStringLiteral(", "))));
    if (Interrupt::raised())
        return fail(call, QStringLiteral("The export was stopped."));
    return Success;
}

} // namespace orvelle::cli
