#pragma once

#include "BrowseRowsModel.h"
#include "LessonListModel.h"
#include "LibraryViewModel.h"
#include "platform/OffThread.h"

#include <QHash>
#include <QSet>
#include <QVariantList>

#include <memory>

Q_MOC_INCLUDE("catalogue/CatalogueStore.h")

namespace orvelle {

class CatalogIndex;
class CatalogueStore;

// A catalogue course as its Discover card shows it.
struct CatalogueCourse
{
    CatalogItem item;
    qint64 downloaded = 0;
    friend bool operator==(const CatalogueCourse&, const CatalogueCourse&) = default;

    // "On disk", "{downloaded}/{total} lessons" or "no lessons listed", then " · {date}".
    [[nodiscard]] QString lessonsLine() const;
};

// The course cards of the Discover grid, with the roles the library's cards have.
class CatalogueCourseListModel : public KeyedListModel<CatalogueCourse>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Discover model")
public:
    // The library's course cards' roles, and whether some of the course's lessons are neither here
    // nor downloaded.
    static constexpr int DownloadableRole = CourseListModel::DeleteLabelRole + 1;
    using KeyedListModel::KeyedListModel;

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

protected:
    [[nodiscard]] QString keyOf(const CatalogueCourse& row) const override { return row.item.id; }
};

// What a catalogue row's state is read from: the queue's tasks and the library's lessons.
struct CatalogueStates
{
    QHash<QString, DownloadTask> tasks;
    QSet<QString> onDisk;
    QHash<QString, Lesson> local;
};

// The lesson rows of a Discover search: the catalogue's rows (made once per catalogue and shared)
// and the positions the search kept. A row is finished (its file, its download state) only when a
// view reads it, so a search over 40,000 lessons hands over a list of numbers, not of rows.
class CatalogueLessonsModel : public RowsModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Discover model")
public:
    using RowsModel::RowsModel;
    using Rows = std::shared_ptr<const QList<CourseLesson>>;
    using States = std::shared_ptr<const CatalogueStates>;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(kept.size()); }
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override { return LessonListModel::roles(); }
    [[nodiscard]] std::optional<CourseLesson> at(int row) const;
    [[nodiscard]] const QList<qsizetype>& positions() const { return kept; }

    // A new search: the views start over.
    void show(Rows rows, QList<qsizetype> positions, States states);
    // The queue or the library changed: rows whose state differs are announced, in place.
    void restate(States states, const std::optional<QString>& only);

    using TaskFor = std::function<std::optional<DownloadTask>(const QString&)>;
    [[nodiscard]] static TaskFor tasksOf(const CatalogueStates& states);
    // A catalogue row with the library's file and the queue's state of its lesson.
    static void place(CourseLesson& row, const CatalogueStates& states, const TaskFor& taskFor);

private:
    Rows base;
    QList<qsizetype> kept;
    States current;
};

// The Discover tab: the site's catalogue by kind, role and search, with each lesson's download
// state; a lesson row plays what is here or queues the lesson, a course opens its page.
class DiscoverViewModel : public LibraryViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvelle::CatalogueStore* catalogue READ catalogue WRITE setCatalogue NOTIFY catalogueChanged)
    // Why downloads are left to another process (its owner's sentence), or empty.
    Q_PROPERTY(QString queueNote MEMBER note NOTIFY queueNoteChanged)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY filterChanged)
    Q_PROPERTY(QString role READ role WRITE setRole NOTIFY filterChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY filterChanged)
    Q_PROPERTY(Content content READ content NOTIFY catalogueStateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY catalogueStateChanged)
    Q_PROPERTY(QString error READ error NOTIFY catalogueStateChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY catalogueStateChanged)
    Q_PROPERTY(QString summaryDetail READ summaryDetail NOTIFY catalogueStateChanged)
    // [{value, label, selected}]
    Q_PROPERTY(QVariantList kinds READ kinds NOTIFY filterChanged)
    // [{value, label, selected}], empty when no item has a role.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY contentChanged)
    Q_PROPERTY(QString sectionDetail READ sectionDetail NOTIFY contentChanged)
    Q_PROPERTY(QString nothingMatches READ nothingMatches NOTIFY contentChanged)
    Q_PROPERTY(bool canQueue READ canQueue NOTIFY downloadsChanged)
    Q_PROPERTY(orvelle::BrowseRowsModel* rows READ rows CONSTANT)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(orvelle::CatalogueCourseListModel* courses READ courses CONSTANT)
    Q_PROPERTY(orvelle::CatalogueLessonsModel* lessons READ lessons CONSTANT)
public:
    enum class Content
    {
        Loading,
        Failed,
        Listed
    };
    Q_ENUM(Content)

    explicit DiscoverViewModel(QObject* parent = nullptr);
    ~DiscoverViewModel() override;

    [[nodiscard]] CatalogueStore* catalogue() const { return catalogueStore; }
    void setCatalogue(CatalogueStore* store);
    [[nodiscard]] QString kind() const { return chosenKind; }
    void setKind(const QString& kind);
    [[nodiscard]] QString role() const { return chosenRole; }
    void setRole(const QString& role);
    [[nodiscard]] QString query() const { return search; }
    void setQuery(const QString& query);
    [[nodiscard]] Content content() const;
    [[nodiscard]] bool loading() const;
    [[nodiscard]] QString error() const;
    [[nodiscard]] QString summary() const;
    [[nodiscard]] QString summaryDetail() const;
    [[nodiscard]] QVariantList kinds() const;
    [[nodiscard]] QVariantList chips() const;
    [[nodiscard]] QString sectionDetail() const;
    [[nodiscard]] QString nothingMatches() const;
    [[nodiscard]] bool canQueue() const { return manager != nullptr; }
    [[nodiscard]] BrowseRowsModel* rows() const { return layoutRows; }
    [[nodiscard]] int columns() const { return cardColumns; }
    void setColumns(int columns);
    [[nodiscard]] CatalogueCourseListModel* courses() const { return courseRows; }
    [[nodiscard]] CatalogueLessonsModel* lessons() const { return lessonRows; }

    Q_INVOKABLE void load(bool force);
    // A lesson row: plays the lesson when the library has it, else queues it (unless it is ready).
    Q_INVOKABLE void act(int row);
    // A course card's download button: queues the course's lessons that are neither here nor queued.
    Q_INVOKABLE void queueCourse(const QString& courseId);

    // Items in the search's shape: the text every query piece is looked for in, folded once.
    struct Entries
    {
        QList<CatalogItem> items;
        QStringList folded;
        // The lessons' rows as far as the catalogue decides them, made once (addresses parsed,
        // labels built); what the queue and the library say is added as they are shown.
        CatalogueLessonsModel::Rows rows;
    };
    // The search and role filter over one kind's entries, in catalogue order.
    [[nodiscard]] static QList<qsizetype> matching(const Entries& entries, const QString& query, const QString& role);
    [[nodiscard]] static Entries entriesOf(const QList<CatalogItem>& items);

signals:
    void catalogueChanged();
    void queueNoteChanged();
    void filterChanged();
    void catalogueStateChanged();
    void contentChanged();
    void columnsChanged();
    // A filtered list reached the models (tests and the search benchmark wait for it).
    void listed();

protected:
    void refresh() override;

private:
    using States = CatalogueStates;
    struct Lists
    {
        QList<CatalogueCourse> courses;
        QList<qsizetype> lessons; // positions in the kind's rows
        CatalogueLessonsModel::Rows rows;
        std::shared_ptr<const States> states;
        QString filter; // the kind, role and search they were made for
    };
    [[nodiscard]] QString filter() const { return chosenKind + QLatin1Char('\n') + chosenRole + QLatin1Char('\n') + search; }
    [[nodiscard]] std::shared_ptr<const States> states() const;
    [[nodiscard]] static CourseLesson lessonRow(const CatalogItem& item);
    [[nodiscard]] static qint64 downloaded(const QStringList& ids, const States& states);
    [[nodiscard]] static Lists build(const Entries& entries, bool courses, QList<qsizetype> kept, std::shared_ptr<const States> states);
    void catalogueArrived();
    void apply(const Lists& lists);
    // The download queue changed: rows take their new state in place, without a new search.
    void restate(const std::optional<QString>& only);
    void layOut();
    [[nodiscard]] const CatalogIndex* catalog() const;

    QPointer<CatalogueStore> catalogueStore;
    QMetaObject::Connection tasksFollow;
    QMetaObject::Connection taskFollow;
    QString note;
    QString chosenKind = QStringLiteral("course");
    QString chosenRole;
    QString search;
    // The current catalogue's entries by kind and its roles, built off the main thread.
    struct Prepared
    {
        QHash<QString, Entries> byKind;
        QStringList roles;
    };
    std::shared_ptr<const Prepared> prepared;
    QString listedFilter;
    Latest preparations;
    Latest builds;
    int cardColumns = 3;
    BrowseRowsModel* layoutRows;
    CatalogueCourseListModel* courseRows;
    CatalogueLessonsModel* lessonRows;
    static constexpr qsizetype buildAsideAbove = 1500;
};

} // namespace orvelle
