#pragma once

#include "BrowseRowsModel.h"
#include "LessonListModel.h"
#include "LibraryViewModel.h"
#include "platform/OffThread.h"
#include "playback/WatchProgress.h"

#include <QSet>
#include <QVariantList>

namespace orvelle {

// The library browser: summary, continue-watching shelf, role chips, the course grid, the videos
// and commentaries, search, and the course actions with their dialogs.
class BrowseViewModel : public LibraryViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString role READ role WRITE setRole NOTIFY roleChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY contentChanged)
    Q_PROPERTY(QString summaryDetail READ summaryDetail NOTIFY contentChanged)
    // [{value, label, selected}], empty when no course has a role.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY contentChanged)
    Q_PROPERTY(QString coursesDetail READ coursesDetail NOTIFY contentChanged)
    Q_PROPERTY(QString videosDetail READ videosDetail NOTIFY contentChanged)
    Q_PROPERTY(QString commentariesDetail READ commentariesDetail NOTIFY contentChanged)
    // "Nothing matches …" when the filters leave nothing, else empty.
    Q_PROPERTY(QString nothingMatches READ nothingMatches NOTIFY contentChanged)
    // The column the view draws, and how many course cards fit in one of its rows.
    Q_PROPERTY(orvelle::BrowseRowsModel* rows READ rows CONSTANT)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(orvelle::CourseListModel* courses READ courses CONSTANT)
    Q_PROPERTY(orvelle::LessonListModel* videos READ videos CONSTANT)
    Q_PROPERTY(orvelle::LessonListModel* commentaries READ commentaries CONSTANT)
    Q_PROPERTY(orvelle::LessonListModel* shelf READ shelf CONSTANT)
    // The export dialog of a course (open while it has a title).
    Q_PROPERTY(QString exportTitle READ exportTitle NOTIFY dialogsChanged)
    Q_PROPERTY(QString exportMessage READ exportMessage NOTIFY dialogsChanged)
    Q_PROPERTY(bool exportOpen READ exportOpen NOTIFY dialogsChanged)
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY dialogsChanged)
    Q_PROPERTY(QString deleteMessage READ deleteMessage NOTIFY dialogsChanged)
    Q_PROPERTY(bool deleteOpen READ deleteOpen NOTIFY dialogsChanged)
public:
    static constexpr qsizetype shelfLimit = 10;

    explicit BrowseViewModel(QObject* parent = nullptr);

    [[nodiscard]] QString query() const { return search; }
    void setQuery(const QString& query);
    [[nodiscard]] QString role() const { return chosenRole; }
    void setRole(const QString& role);
    [[nodiscard]] QString summary() const;
    [[nodiscard]] QString summaryDetail() const;
    [[nodiscard]] QVariantList chips() const;
    [[nodiscard]] QString coursesDetail() const;
    [[nodiscard]] QString videosDetail() const;
    [[nodiscard]] QString commentariesDetail() const;
    [[nodiscard]] QString nothingMatches() const;
    [[nodiscard]] BrowseRowsModel* rows() const { return layoutRows; }
    [[nodiscard]] int columns() const { return cardColumns; }
    void setColumns(int columns);
    [[nodiscard]] CourseListModel* courses() const { return courseRows; }
    [[nodiscard]] LessonListModel* videos() const { return videoRows; }
    [[nodiscard]] LessonListModel* commentaries() const { return commentaryRows; }
    [[nodiscard]] LessonListModel* shelf() const { return shelfRows; }
    [[nodiscard]] QString exportTitle() const;
    [[nodiscard]] QString exportMessage() const;
    [[nodiscard]] bool exportOpen() const { return exportingCourse.has_value(); }
    [[nodiscard]] QString deleteTitle() const;
    [[nodiscard]] QString deleteMessage() const;
    [[nodiscard]] bool deleteOpen() const { return deletingCourse.has_value(); }

    Q_INVOKABLE void rescan();
    Q_INVOKABLE void playShelf(int row);
    Q_INVOKABLE void playVideo(int row);
    Q_INVOKABLE void playCommentary(int row);
    Q_INVOKABLE void exportCourse(const QString& courseId);
    // The export dialog's answers: convert, share as they are, or cancel (any close).
    Q_INVOKABLE void finishExport(bool share, bool converting);
    Q_INVOKABLE void deleteCourse(const QString& courseId);
    Q_INVOKABLE void finishDelete(bool confirmed);
    // Deletes a course's lessons that are on this computer (placeholders stay).
    void remove(const Course& course);

signals:
    void queryChanged();
    void roleChanged();
    void contentChanged();
    void dialogsChanged();
    void columnsChanged();

protected:
    void refresh() override;
    void newScan() override { removedCourses.clear(); }

private:
    // What the browser lists for a scan, a search, a role and the watch progress.
    struct Lists
    {
        QList<Course> courses;
        QList<CourseLesson> videos;
        QList<CourseLesson> commentaries;
        QList<CourseLesson> shelf;
    };
    struct Filter
    {
        QString search;
        QString role;
        QSet<QString> removedCourses;
        QHash<QString, WatchProgress> progress;
        QStringList recent;
    };
    [[nodiscard]] static Lists build(const LibraryScan& scan, const Filter& filter);
    void apply(const Lists& lists);
    [[nodiscard]] std::optional<Course> course(const QString& id) const;
    [[nodiscard]] const LibraryScan* scan() const;
    void play(const LessonListModel* list, int row);
    void layOut();

    QString search;
    QString chosenRole;
    QSet<QString> removedCourses;
    std::optional<Course> exportingCourse;
    std::optional<Course> deletingCourse;
    int cardColumns = 3;
    BrowseRowsModel* layoutRows;
    CourseListModel* courseRows;
    LessonListModel* videoRows;
    LessonListModel* commentaryRows;
    LessonListModel* shelfRows;
    // Lists of libraries this big are built off the main thread; the newest build wins.
    static constexpr qint64 buildAsideAbove = 1500;
    Latest builds;
};

} // namespace orvelle
