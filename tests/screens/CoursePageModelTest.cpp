#include "screens/CoursePageModel.h"
#include "screens/KeyedListModel.h"
#include "screens/LessonListModel.h"
#include "screens/ModelRow.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>

#include <random>

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

// The file path comes from the identifier, "a.ts" giving "/lib/a.ts", so a test can tell which key
// a lookup used. Zero seconds or bytes mean unknown, and without an itemId the lesson has no link
// to the catalogue.
Lesson lesson(const QString& id, qint64 seconds = 0, qint64 bytes = 0, std::optional<QString> itemId = std::nullopt)
{
    Lesson l;
    l.id = id;
    l.url = QStringLiteral("/lib/") + id;
    l.title = QStringLiteral("Title of ") + id;
    l.seconds = seconds;
    l.bytes = bytes;
    l.itemId = std::move(itemId);
    return l;
}

// Its title starts with "Catalogue" where a library lesson's starts with "Title of", so a merged
// row shows which side its title came from.
CatalogItem item(const QString& id, qint64 seconds = 0, const QString& thumb = {})
{
    CatalogItem c;
    c.id = id;
    c.kind = QStringLiteral("lesson");
    c.title = QStringLiteral("Catalogue ") + id;
    c.durationSec = seconds;
    c.thumb = thumb;
    return c;
}

} // namespace

// The first lesson carries a catalogue identifier and the second does not, so that one page covers
// both ways of looking up progress.
TEST(CoursePageModel, LibraryPageTakesTheCourseThumbElseItsFirstLesson)
{
    Course course{.id = QStringLiteral("folder:top|wave"),
                  .title = QStringLiteral("Wave"),
                  .role = QStringLiteral("top"),
                  .category = {},
                  .date = {},
                  .lessons = {lesson(QStringLiteral("a.ts"), 60, 10, QStringLiteral("uuid-a")), lesson(QStringLiteral("b.mp4"))},
                  .thumb = {}};
    // Knows just these two keys. A lookup by any other, such as the lesson's own id "a.ts", finds
    // nothing and fails the progress checks below.
    const auto fraction = [](const QString& key) -> std::optional<double> {
        return key == QLatin1String("uuid-a")       ? std::optional(0.5)
               : key == QLatin1String("/lib/b.mp4") ? std::optional(0.25)
                                                    : std::nullopt;
    };
    CoursePageModel page = CoursePageModel::library(course, fraction);
    // The course has no thumb yet, so the art is the file of its first lesson.
    EXPECT_EQ(page.art, QUrl::fromLocalFile(QStringLiteral("/lib/a.ts")));
    EXPECT_EQ(page.seed, QStringLiteral("Wave"));
    ASSERT_EQ(page.lessons.size(), 2);
    // Lessons are numbered from 1 in list order, not from 0.
    EXPECT_EQ(page.lessons[0].index, 1);
    EXPECT_EQ(page.lessons[1].index, 2);
    // Progress is keyed by the catalogue identifier, else the file.
    EXPECT_EQ(page.lessons[0].progress, 0.5);
    EXPECT_EQ(page.lessons[1].progress, 0.25);
    EXPECT_EQ(page.lessons[0].state.kind, RowState::Case::OnDisk);

    // The blanks around the link must be trimmed, and the link then wins over the first lesson's
    // file.
    course.thumb = QStringLiteral(" https://cdn.example/wave.jpg ");
    EXPECT_EQ(CoursePageModel::library(course, fraction).art, QUrl(QStringLiteral("https://cdn.example/wave.jpg")));
    // With neither a thumb nor a lesson there is nothing to draw from, and the art stays unset.
    course.lessons.clear();
    course.thumb.clear();
    EXPECT_FALSE(CoursePageModel::library(course, fraction).art);
}

// Lesson "one" is in both the catalogue and the library, "two" in the catalogue alone. The merge
// goes by itemId, since the local lesson's own id is a path that matches no catalogue entry.
TEST(CoursePageModel, CataloguePageMergesTheLibraryLessons)
{
    CatalogItem course = item(QStringLiteral("course"));
    course.kind = QStringLiteral("course");
    LibraryScan scan;
    Lesson here = lesson(QStringLiteral("Courses/x/01.ts"), 0, 500, QStringLiteral("one"));
    here.title = QStringLiteral("Local title");
    // Text that is no link must not hide the catalogue's picture, which is used as the remote one
    // instead.
    here.thumb = QStringLiteral("not a link");
    scan.videos = {here};
    const QList<CatalogItem> lessons{item(QStringLiteral("one"), 300, QStringLiteral("https://cdn.example/1.jpg")),
                                     item(QStringLiteral("two"), 120, QStringLiteral("https://cdn.example/2.jpg"))};
    // Says Remote for "one" on purpose: the row must still end as OnDisk, because a file in the
    // library outranks the download state.
    const auto state = [](const QString& id) {
        return rowState(id == QLatin1String("two") ? RowState::Case::Queued : RowState::Case::Remote);
    };
    // Answers for every identifier, so the missing progress of "two" shows that a lesson without a
    // local file gets none.
    const auto progress = [](const QString&) -> std::optional<double> { return 0.75; };

    const CoursePageModel page = CoursePageModel::catalogue(course, lessons, scan, state, progress);
    ASSERT_EQ(page.lessons.size(), 2);
    const CourseLesson& one = page.lessons[0];
    EXPECT_EQ(one.title, QStringLiteral("Local title"));
    EXPECT_EQ(one.seconds, 300); // the file's own duration is unknown (0): the catalogue's
    EXPECT_EQ(one.bytes, 500);
    EXPECT_EQ(one.still, QUrl::fromLocalFile(here.url));
    EXPECT_EQ(one.remote, QUrl(QStringLiteral("https://cdn.example/1.jpg"))); // the local thumb is no link
    EXPECT_EQ(one.state.kind, RowState::Case::OnDisk);
    EXPECT_EQ(one.progress, 0.75);
    const CourseLesson& two = page.lessons[1];
    EXPECT_EQ(two.title, QStringLiteral("Catalogue two"));
    EXPECT_FALSE(two.local);
    EXPECT_FALSE(two.bytes);
    EXPECT_FALSE(two.progress);
    EXPECT_EQ(two.state.kind, RowState::Case::Queued);
    // Before the library has been scanned there is no scan at all, and the same lesson counts as
    // not local.
    EXPECT_FALSE(CoursePageModel::catalogue(course, lessons, std::nullopt, state, progress).lessons[0].local);
}

TEST(CoursePageModel, Meta)
{
    EXPECT_EQ(CourseLesson::courseMeta({}), QStringLiteral("No published lessons"));
    auto row = [](const char* id, std::optional<Lesson> local, qint64 seconds, RowState::Case state, bool withItem = true) {
        CourseLesson r;
        r.id = QString::fromLatin1(id);
        r.local = std::move(local);
        r.seconds = seconds;
        r.state = rowState(state);
        if (withItem)
            r.item = item(r.id);
        return r;
    };
    const QList<CourseLesson> rows{
        row("here", lesson(QStringLiteral("h"), 0, 1'500'000'000), 3600, RowState::Case::OnDisk),
        row("remote", std::nullopt, -20, RowState::Case::Remote),
        row("failed", std::nullopt, 65, RowState::Case::Failed),
        row("queued", std::nullopt, 0, RowState::Case::Queued),
        row("running", std::nullopt, 0, RowState::Case::Downloading),
        row("converting", std::nullopt, 0, RowState::Case::Remuxing),
        row("no item", std::nullopt, 0, RowState::Case::Remote, false),
    };
    EXPECT_EQ(CourseLesson::courseMeta(rows), QStringLiteral("7 lessons \u00b7 1.5 GB \u00b7 1:01:05"));
    EXPECT_EQ(CourseLesson::courseMeta({row("x", std::nullopt, 0, RowState::Case::Remote)}), QStringLiteral("1 lesson"));
}

namespace {

// Library rows with these identifiers (their titles too).
QList<CourseLesson> rows(std::initializer_list<const char*> ids)
{
    QList<CourseLesson> out;
    for (const char* id : ids) {
        CourseLesson r;
        r.id = QString::fromLatin1(id);
        r.title = r.id;
        out << r;
    }
    return out;
}

} // namespace

// A new list tells the views what moved, went and came, so they keep their place: no reset.
TEST(KeyedListModel, ReplaceSendsRowChangesNotAReset)
{
    LessonListModel model;
    // Follows each signal and checks the model against it. Fatal stops the program at the first
    // contradiction instead of logging it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.replace(rows({"a", "b", "c", "d", "e"}));
    // Stands for a view's current row: Qt moves a persistent index along with its row only if the
    // model announces the changes correctly.
    const QPersistentModelIndex d(model.index(3));
    // The spies are made after the first fill, so that they count what the second replacement
    // sends and nothing else.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Against a b c d e, this drops c, brings x and y side by side, and puts e first and b last.
    // Together with the new title of a, one replacement needs all four kinds of change.
    QList<CourseLesson> next = rows({"e", "a", "x", "y", "d", "b"});
    next[1].title = QStringLiteral("a renamed");
    model.replace(next);

    QStringList order;
    for (const CourseLesson& r : model.all())
        order << r.id;
    EXPECT_EQ(order, (QStringList{QStringLiteral("e"), QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("d"),
                                  QStringLiteral("b")}));
    EXPECT_EQ(model.data(model.index(1), LessonListModel::TitleRole).toString(), QStringLiteral("a renamed"));
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(removed.size(), 1);  // c
    EXPECT_EQ(inserted.size(), 1); // x and y in one block
    EXPECT_GE(moved.size(), 1);
    // A row that merely moved must not be reported as changed, or its delegate would read it again
    // for nothing.
    EXPECT_EQ(changed.size(), 1); // only the renamed row
    EXPECT_EQ(d.row(), 4);        // a view's place on "d" follows it

    // The same list again changes nothing.
    QSignalSpy any(&model, &QAbstractItemModel::layoutChanged);
    // Taken before the second call, so that the sums can be compared without clearing the spies.
    const auto changes = changed.size() + inserted.size() + removed.size() + moved.size();
    model.replace(model.all());
    EXPECT_EQ(changed.size() + inserted.size() + removed.size() + moved.size(), changes);
}

// Random edits of a long list (rows gone, new, moved, renamed, at the ends and in the middle):
// the model ends equal to the new list, every signal is consistent for a view, and a few edits
// never reset the list.
TEST(KeyedListModel, RandomEditsArriveRowByRow)
{
    // The fixed seed gives the same numbers in each run, so a failing round can be reached again.
    std::mt19937 random(7);
    // Counts up and never goes back. A removed row's key is not used again, so a new row cannot be
    // mistaken for an old one.
    int nextId = 0;
    auto make = [&] {
        CourseLesson r;
        r.id = QString::number(nextId++);
        r.title = r.id;
        return r;
    };
    QList<CourseLesson> rows;
    for (int i = 0; i < 300; ++i)
        rows << make();
    LessonListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Filled before the signals are connected; the copy of the keys is then read once by hand and
    // afterwards kept by signals alone.
    model.replace(rows);
    // What a view knows: the rows' keys as the structural signals tell them (changed data never
    // changes a row's key).
    QStringList seen;
    auto id = [&](int row) { return model.data(model.index(row), LessonListModel::LessonIdRole).toString(); };
    for (int i = 0; i < model.rowCount(); ++i)
        seen << id(i);
    // Reads the keys from the model while the signal is being sent, so the new rows must already
    // be in place and readable at that moment.
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        for (int i = first; i <= last; ++i)
            seen.insert(i, id(i));
    });
    // Both ends are included, hence the + 1: rows 3 to 5 are three rows.
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int first, int last) { seen.remove(first, last - first + 1); });
    // Qt gives the target as the row to insert before, counted before the move. A row going down
    // from 2 to target 5 therefore ends at 4, while one going up from 5 to 2 ends at 2. Just the
    // first row of a move is followed, so this relies on rows moving one at a time.
    QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                     [&](const QModelIndex&, int from, int, const QModelIndex&, int to) { seen.move(from, to > from ? to - 1 : to); });
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    for (int round = 0; round < 200; ++round) {
        const int edits = 1 + int(random() % 6);
        for (int e = 0; e < edits; ++e) {
            // An index from 0 to size - 1. The lower bound of 1 keeps the remainder from dividing
            // by zero on an empty list.
            const auto at = [&](qsizetype size) { return qsizetype(random() % std::max<qsizetype>(size, 1)); };
            switch (random() % 4) {
            case 0:
                if (!rows.isEmpty())
                    rows.removeAt(at(rows.size()));
                break;
            case 1:
                // The + 1 makes the place behind the last row possible too, so rows are also
                // appended.
                rows.insert(at(rows.size() + 1), make());
                break;
            case 2:
                if (!rows.isEmpty())
                    rows.move(at(rows.size()), at(rows.size()));
                break;
            default:
                if (!rows.isEmpty())
                    rows[at(rows.size())].title += QStringLiteral("'");
            }
        }
        // Up to six edits reach the model as one new list. It is told nothing about them and has
        // to find the differences itself.
        model.replace(rows);
        ASSERT_EQ(model.all(), rows) << "round " << round;
        QStringList ids;
        for (const CourseLesson& r : rows)
            ids << r.id;
        // The contents can be right while the signals are wrong. This compares what a view would
        // have pieced together from the signals alone.
        ASSERT_EQ(seen, ids) << "round " << round;
    }
    EXPECT_EQ(resets.size(), 0);
}

// A delegate's row is read again only when a change reaches it, and once per burst of moves.
TEST(ModelRow, FollowsItsRowOnlyWhenItChanges)
{
    LessonListModel model;
    model.replace(rows({"a", "b", "c", "d", "e", "f"}));
    ModelRow row;
    row.setModel(&model);
    // Row 2 holds "c" at first. The follower stays on the number 2, not on the lesson, as the
    // later steps show.
    row.setRow(2);
    QSignalSpy changed(&row, &ModelRow::valueChanged);
    auto title = [&] { return row.value().value(QStringLiteral("title")).toString(); };
    EXPECT_EQ(title(), QStringLiteral("c"));

    QList<CourseLesson> next = model.all();
    next[4].title = QStringLiteral("e renamed");
    model.replace(next);
    // Gives a delayed notice the chance to arrive. Without it the count of 0 could be right just
    // because it was read too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.size(), 0); // another row's change

    next[2].title = QStringLiteral("c renamed");
    model.replace(next);
    // No events are processed here: a data change of the row itself is passed on at once, unlike
    // the moves below.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(title(), QStringLiteral("c renamed"));

    // Rows inserted above and several moves in one replace: row 2 is now another row, read once.
    model.replace(rows({"x", "f", "e", "d", "a", "b"}));
    // The notices for insertions, removals and moves are gathered until the event loop runs. All
    // of them together raise the count by one, from 1 to 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(title(), QStringLiteral("e"));

    // A change below the row, and the same list again, leave it alone.
    model.replace(rows({"x", "f", "e", "d", "a", "b", "y"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.size(), 2);

    // A row past the end gives an empty value, not the last one read.
    row.setRow(99);
    EXPECT_TRUE(row.value().isEmpty());
}

// A list sorted anew moves too many rows to say one by one: the views start over once.
TEST(KeyedListModel, AReorderedListResetsOnce)
{
    LessonListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QList<CourseLesson> rows;
    for (int i = 0; i < 1000; ++i) {
        CourseLesson r;
        r.id = QString::number(i);
        rows << r;
    }
    model.replace(rows);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    // Reversing leaves hardly any row in its old order, so telling it by moves would take about a
    // thousand signals.
    std::reverse(rows.begin(), rows.end());
    model.replace(rows);
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(moved.size(), 0);
    // A reset must still deliver the new contents: 999 was last and is now first.
    EXPECT_EQ(model.all().first().id, QStringLiteral("999"));

    // One row to the top (a lesson just modified) is one move, not a reset.
    rows.prepend(rows.takeLast());
    // After the reversal the last row is "0". Moving it up is one step; moving the other 999 rows
    // down would give the same list at a far higher cost.
    model.replace(rows);
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(moved.size(), 1);
    // And one from the top to the bottom too.
    rows.append(rows.takeFirst());
    // Puts "0" back at the end. The search for the fewest moves has to work in this direction too,
    // where each other row shifts up by one.
    model.replace(rows);
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(moved.size(), 2);
}
