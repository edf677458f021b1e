#pragma once

#include "LessonListModel.h"
#include "LibraryViewModel.h"

Q_MOC_INCLUDE("catalogue/CatalogueStore.h")

namespace orvelle {

class CatalogIndex;
class CatalogueStore;

// The course page of a library course (by its id), or of any page model handed to it: hero,
// lesson rows, playing, queueing the missing lessons, and the lesson actions with their dialogs.
class CoursePageViewModel : public LibraryViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString courseId READ courseId WRITE setCourseId NOTIFY courseIdChanged)
    // A catalogue course instead (Discover): its lessons, with those already here merged in.
    Q_PROPERTY(orvelle::CatalogueStore* catalogue MEMBER catalogueStore NOTIFY catalogueChanged)
    Q_PROPERTY(QString catalogueCourseId READ catalogueCourseId WRITE setCatalogueCourseId NOTIFY courseIdChanged)
    Q_PROPERTY(QString roleLabel READ roleLabel NOTIFY pageChanged)
    Q_PROPERTY(QString title READ title NOTIFY pageChanged)
    Q_PROPERTY(QString meta READ meta NOTIFY pageChanged)
    Q_PROPERTY(QString art READ art NOTIFY pageChanged)
    // The first lesson on this computer, whose frame stands in when the page's art gives nothing.
    Q_PROPERTY(QString still READ still NOTIFY pageChanged)
    Q_PROPERTY(QString seed READ title NOTIFY pageChanged)
    Q_PROPERTY(bool canPlay READ canPlay NOTIFY pageChanged)
    Q_PROPERTY(bool showDownload READ showDownload NOTIFY pageChanged)
    Q_PROPERTY(bool downloadEnabled READ downloadEnabled NOTIFY pageChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY pageChanged)
    // True once the course is no longer in the library (deleted, or the library changed).
    Q_PROPERTY(bool gone READ gone NOTIFY pageChanged)
    Q_PROPERTY(orvelle::LessonListModel* lessons READ lessons CONSTANT)
    Q_PROPERTY(QString exportTitle READ exportTitle NOTIFY dialogsChanged)
    Q_PROPERTY(bool exportOpen READ exportOpen NOTIFY dialogsChanged)
    Q_PROPERTY(QString deleteMessage READ deleteMessage NOTIFY dialogsChanged)
    Q_PROPERTY(bool deleteOpen READ deleteOpen NOTIFY dialogsChanged)
public:
    explicit CoursePageViewModel(QObject* parent = nullptr);

    [[nodiscard]] QString courseId() const { return libraryCourse; }
    void setCourseId(const QString& id);
    [[nodiscard]] QString catalogueCourseId() const { return fromLibrary ? QString() : catalogueCourse; }
    void setCatalogueCourseId(const QString& id);
    // A page built elsewhere (the catalogue's course page); it replaces the library course.
    void setPage(const CoursePageModel& page);
    [[nodiscard]] const CoursePageModel& page() const { return model; }

    [[nodiscard]] QString roleLabel() const;
    [[nodiscard]] QString title() const { return model.title; }
    [[nodiscard]] QString meta() const { return CourseLesson::courseMeta(lessonRows->all()); }
    [[nodiscard]] QString art() const { return model.art ? model.art->toString() : QString(); }
    [[nodiscard]] QString still() const;
    [[nodiscard]] bool canPlay() const { return !playable().isEmpty(); }
    [[nodiscard]] bool showDownload() const;
    [[nodiscard]] bool downloadEnabled() const { return !missingRequests().isEmpty(); }
    // What "Download" queues: the course's lessons the library lacks and the queue does not hold
    // (a lesson deleted from this page and still undoable is not among them).
    [[nodiscard]] QList<DownloadRequest> missingRequests() const;
    [[nodiscard]] QString emptyText() const;
    [[nodiscard]] bool gone() const { return missing; }
    [[nodiscard]] LessonListModel* lessons() const { return lessonRows; }
    [[nodiscard]] QString exportTitle() const;
    [[nodiscard]] bool exportOpen() const { return exporting_.has_value(); }
    [[nodiscard]] QString deleteMessage() const;
    [[nodiscard]] bool deleteOpen() const { return deleting.has_value(); }

    Q_INVOKABLE void play();
    Q_INVOKABLE void downloadMissing();
    Q_INVOKABLE void actOn(int row);
    Q_INVOKABLE void exportRow(int row);
    Q_INVOKABLE void finishExport(bool share, bool converting);
    Q_INVOKABLE void deleteRow(int row);
    Q_INVOKABLE void finishDelete(bool confirmed);

signals:
    void courseIdChanged();
    void catalogueChanged();
    void pageChanged();
    void dialogsChanged();

protected:
    void refresh() override;
    void restored() override
    {
        removed.clear();
        refresh();
    }

private:
    [[nodiscard]] QList<Lesson> playable() const;
    [[nodiscard]] const CatalogIndex* catalog() const;
    void showRows();

    QString libraryCourse;
    QString catalogueCourse;
    QPointer<CatalogueStore> catalogueStore;
    QMetaObject::Connection catalogueFollow;
    QMetaObject::Connection tasksFollow;
    QMetaObject::Connection taskFollow;
    void buildCataloguePage();
    bool fromLibrary = true;
    bool missing = false;
    CoursePageModel model;
    QSet<QString> removed;
    std::optional<CourseLesson> exporting_;
    std::optional<CourseLesson> deleting;
    LessonListModel* lessonRows;
};

} // namespace orvelle
