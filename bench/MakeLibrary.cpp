// Writes a synthetic library for the scan benchmark: role folders of courses, videos and
// commentaries, cloud placeholders, hidden files and non-lesson files, each file one KiB.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Ends the whole program on a failed open or a short write, so the count printed at the end stands
// for files that were accepted in full. The parent folder must exist already, since QFile does not
// create it.
void write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: make-library DIR [FILES=20000]\n");
        return 2;
    }
    const QString root = args[1];
    const int wanted = args.size() > 2 ? args[2].toInt() : 20000;
    const QStringList roles{QStringLiteral("all"), QStringLiteral("top"), QStringLiteral("jungle"),
                            QStringLiteral("mid"), QStringLiteral("adc"), QStringLiteral("support")};
    const QByteArray content(1024, 'x');
    QDir dir;
    int files = 0;
    // 80% course lessons in 400 folders, 12% videos, 6% commentaries, the rest extras.
    const int courseFolders = 400;
    // For 20000 files this is 16000 / 400 = 40 lessons a course. For 100 files the division gives
    // 0 and is raised to 1, so the first 100 folders get one lesson each and the later loops find
    // nothing left to write.
    const int perCourse = std::max(1, wanted * 80 / 100 / courseFolders);
    for (int c = 0; c < courseFolders && files < wanted; ++c) {
        const QString folder = QStringLiteral("%1/Courses/%2/Course %3 - Wave Control").arg(root, roles[c % 6]).arg(c);
        dir.mkpath(folder);
        for (int l = 1; l <= perCourse && files < wanted; ++l, ++files) {
            // Lesson 25 of a course becomes ".25 - Lesson 25 1080p.ts.icloud", a hidden
            // placeholder name; at 40 lessons a course that is one in each folder.
            if (l % 25 == 0)
                write(QStringLiteral("%1/.%2 - Lesson %2 1080p.ts.icloud").arg(folder).arg(l, 2, 10, QLatin1Char('0')), content);
            else
                write(QStringLiteral("%1/%2 - Lesson %2 about trading 1080p.ts").arg(folder).arg(l, 2, 10, QLatin1Char('0')), content);
        }
    }
    // The count carries on from the courses: with 20000 wanted it runs from 16000 to 18400, which
    // makes 2400 videos. Role and category repeat together every 60 videos, so they share 60
    // folders.
    for (int v = 0; files < wanted * 92 / 100; ++v, ++files) {
        const QString folder = QStringLiteral("%1/Videos/%2/Category %3").arg(root, roles[v % 6]).arg(v % 20);
        dir.mkpath(folder);
        write(QStringLiteral("%1/Video %2 [vid%3x] 720p.mp4").arg(folder).arg(v).arg(v, 6, 10, QLatin1Char('0')), content);
    }
    // Runs on to 98%, here from 18400 to 19600, which leaves the last 400 files for the extras.
    for (int m = 0; files < wanted * 98 / 100; ++m, ++files) {
        const QString folder = QStringLiteral("%1/Commentaries/%2").arg(root, roles[m % 6]);
        dir.mkpath(folder);
        write(QStringLiteral("%1/Game %2 commentary 1080p.ts").arg(folder).arg(m), content);
    }
    // Stays empty and is not counted as a file.
    dir.mkpath(root + QStringLiteral("/.orvelle"));
    for (int x = 0; files < wanted; ++x, ++files) {
        const QString folder = QStringLiteral("%1/Misc/extras %2").arg(root).arg(x % 10);
        dir.mkpath(folder);
        // The three kinds take turns: x = 0 gives ".DS_Store0", 1 gives "notes 1.txt" and 2 gives
        // "clip 2.mov".
        write(QStringLiteral("%1/%2").arg(folder, x % 3 == 0   ? QStringLiteral(".DS_Store%1").arg(x)
                                                  : x % 3 == 1 ? QStringLiteral("notes %1.txt").arg(x)
                                                               : QStringLiteral("clip %1.mov").arg(x)),
              content);
    }
    QTextStream(stdout) << files << " files in " << root << Qt::endl;
    return 0;
}
