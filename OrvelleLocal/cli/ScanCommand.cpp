/*
 * Lists the contents of a library folder, as JSON or as text for people. The folder is checked
 * first, then up to two catalogues are combined, the library's own over the one given with
 * --catalog, and the scanner matches the folder against the result. A --catalog file that cannot
 * be read or parsed ends the command, whereas the library's own is used only if it opens and
 * decodes. Nothing is printed on stdout until the scan is complete.
 */
#include "Command.h"

#include "catalogue/CatalogIndex.h"
#include "library/LibraryScanner.h"
#include "platform/ByteCount.h"
#include "platform/JsonWriter.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace orvelle::cli {

namespace {

// Gives 1:02:05 for 3725 and 1:05 for 65: hours appear only when there are some, and the first
// part is never padded. Zero or less gives an empty string.
QString clock(qint64 seconds)
{
    if (seconds <= 0)
        return {};
    const qint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    return h > 0 ? QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'))
                 : QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

// Shared by all three lists, which differ only in the indent. Parts that are unknown or empty are
// left out, so the brackets hold at least the size or the cloud note.
void printLesson(QTextStream& out, const Lesson& lesson, const QString& indent)
{
    out << indent;
    // Padded to two digits so titles line up: 7 becomes 07, while 123 stays as it is.
    if (lesson.number)
        out << QString::number(*lesson.number).rightJustified(2, QLatin1Char('0')) << "  ";
    out << lesson.title;
    QStringList extra;
    if (!lesson.role.isEmpty())
        extra << lesson.role;
    if (lesson.quality)
        extra << *lesson.quality;
    if (lesson.seconds > 0)
        extra << clock(lesson.seconds);
    // A lesson that still needs downloading shows this note in place of its size.
    if (lesson.needsDownload)
        extra << QStringLiteral("in the cloud");
    else
        extra << ByteCount::format(lesson.bytes);
    out << "  (" << extra.join(QStringLiteral(", ")) << ")\n";
}

void printHuman(QTextStream& out, const LibraryScan& scan)
{
    out << scan.rootName << "  " << scan.rootPath << '\n';
    // Only exactly 1 takes the singular, so an empty library reads '0 lessons'.
    auto counted = [](qsizetype n, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    out << counted(scan.lessonCount(), "lesson", "lessons") << " (" << counted(scan.courses.size(), "course", "courses") << ", "
        << counted(scan.videos.size(), "video", "videos") << ", " << counted(scan.commentaries.size(), "commentary", "commentaries")
        << "), " << ByteCount::format(scan.totalBytes);
    if (scan.catalogDate)
        out << ", catalogue of " << scan.catalogDate->toString(Qt::ISODate);
    out << '\n';
    // The three headings are printed even when their lists are empty, with a count of 0.
    out << "\nCourses (" << scan.courses.size() << ")\n";
    for (const Course& course : scan.courses) {
        out << "  " << course.title;
        QStringList extra;
        if (!course.role.isEmpty())
            extra << course.role;
        extra << QStringLiteral("%1 lesson%2").arg(course.lessons.size()).arg(course.lessons.size() == 1 ? QString() : QStringLiteral("s"));
        out << "  (" << extra.join(QStringLiteral(", ")) << ")\n";
        for (const Lesson& lesson : course.lessons)
            printLesson(out, lesson, QStringLiteral("    "));
    }
    out << "\nVideos (" << scan.videos.size() << ")\n";
    for (const Lesson& lesson : scan.videos)
        printLesson(out, lesson, QStringLiteral("  "));
    out << "\nCommentaries (" << scan.commentaries.size() << ")\n";
    for (const Lesson& lesson : scan.commentaries)
        printLesson(out, lesson, QStringLiteral("  "));
}

} // namespace

int runScan(Invocation& call)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reads a library folder in place and lists its courses, videos and commentaries.\n"
                                                    "The folder's own .orvelle/catalog.json is merged over --catalog when present."));
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("The library folder."));
    const QCommandLineOption catalogOption(QStringLiteral("catalog"), QStringLiteral("A catalogue file to use below the library's own."),
                                           QStringLiteral("FILE"));
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print the scan as JSON."));
    parser.addOption(catalogOption);
    parser.addOption(jsonOption);
    if (const auto status = parse(parser, call))
        return *status;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return fail(call, QStringLiteral("scan takes one folder (see 'orvelle scan --help')"), Usage);
    const QString root = positional.first();
    const QFileInfo folder(root);
    // Existence is tested before the kind, so a mistyped path and a path to a file get different
    // messages.
    if (!folder.exists())
        return fail(call, QStringLiteral("%1 does not exist").arg(root));
    if (!folder.isDir())
        return fail(call, QStringLiteral("%1 is not a folder").arg(root));

    // Stays empty without --catalog, and the merge below then adds nothing to the library's own
    // catalogue.
    CatalogIndex secondary;
    if (parser.isSet(catalogOption)) {
        const QString path = parser.value(catalogOption);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(call, QStringLiteral("cannot read the catalogue %1: %2").arg(path, file.errorString()));
        QString why;
        const auto parsed = CatalogIndex::readFile(file.readAll(), &why);
        if (!parsed)
            return fail(call, QStringLiteral("the catalogue %1 is malformed: %2").arg(path, why));
        secondary = CatalogIndex(parsed->items, parsed->generatedAt);
    }
    // The fallback is set first: if the library has no catalogue of its own, or it does not
    // decode, the scan runs with the --catalog one or with an empty index.
    CatalogIndex catalog = secondary;
    QFile own(root + QStringLiteral("/.orvelle/catalog.json"));
    if (own.open(QIODevice::ReadOnly)) {
        if (auto primary = CatalogIndex::decode(own.readAll()))
            catalog = CatalogIndex::merged(*primary, secondary);
    }

    const LibraryScan scan = LibraryScanner::scan(root, catalog);
    if (parser.isSet(jsonOption)) {
        // The text stream and the JSON writer both end in stdout but buffer separately, so the
        // text side is emptied before the writer starts.
        call.out.flush();
        {
            // The inner block ends the writer's life before the newline is written, so whatever it
            // still puts out comes first.
            JsonWriter json(stdout);
            scan.write(json);
        }
        std::fputc('\n', stdout);
        std::fflush(stdout);
        return Success;
    }
    printHuman(call.out, scan);
    return Success;
}

} // namespace orvelle::cli
