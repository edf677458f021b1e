#pragma once

#include "CatalogItem.h"
#include "planning/FileNumber.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <memory>
#include <optional>

namespace orvelle {

// Immutable index over catalogue entries: by identifier, course membership and order, folder and
// title lookups for library files, and the numbers lesson files carry. Cheap to copy and safe to
// read from any thread.
class CatalogIndex
{
public:
    using LessonPositions = QHash<QString, qint64>;

    // The empty index.
    CatalogIndex();
    CatalogIndex(const QList<CatalogItem>& items, std::optional<QDateTime> generatedAt);

    [[nodiscard]] static const CatalogIndex& empty();

    // The library catalogue file, well-formed: an object with "items" (a list of objects) and an
    // optional numeric "generatedAt" in milliseconds.
    struct File
    {
        QList<CatalogItem> items;
        std::optional<QDateTime> generatedAt;
    };
    [[nodiscard]] static std::optional<File> readFile(const QByteArray& data, QString* error = nullptr);
    // Absent when the file is malformed or lists no items.
    [[nodiscard]] static std::optional<CatalogIndex> decode(const QByteArray& data);
    [[nodiscard]] static CatalogIndex merged(const CatalogIndex& primary, const CatalogIndex& secondary);
    [[nodiscard]] static QHash<QString, FileNumber> fileNumbers(const QList<CatalogItem>& items);
    // Newest first, then lower-cased title, then identifier; negative when a comes first.
    [[nodiscard]] static int compareLessons(const CatalogItem& a, const CatalogItem& b);
    // Folder key of an item: its download folder components joined with "/".
    [[nodiscard]] static QString folderKey(const CatalogItem& item);
    [[nodiscard]] static QString titleKey(const QString& title);

    [[nodiscard]] const CatalogItem* item(const QString& id) const;
    [[nodiscard]] const CatalogItem* locate(const QString& folder, const QString& title) const;

    [[nodiscard]] bool isEmpty() const { return d->ordered.isEmpty(); }
    [[nodiscard]] const QHash<QString, CatalogItem>& byId() const { return d->byId; }
    [[nodiscard]] const QHash<QString, QString>& courseByLesson() const { return d->courseByLesson; }
    [[nodiscard]] const QHash<QString, LessonPositions>& lessonOrder() const { return d->lessonOrder; }
    [[nodiscard]] const QHash<QString, QString>& courseByTitle() const { return d->courseByTitle; }
    [[nodiscard]] const std::optional<QDateTime>& generatedAt() const { return d->generatedAt; }
    [[nodiscard]] const QList<CatalogItem>& ordered() const { return d->ordered; }
    [[nodiscard]] const QHash<QString, FileNumber>& numbers() const { return d->numbers; }
    [[nodiscard]] const QHash<QString, QString>& byFolderTitle() const { return d->byFolderTitle; }
    [[nodiscard]] const QHash<QString, QStringList>& byFolder() const { return d->byFolder; }

    friend bool operator==(const CatalogIndex& a, const CatalogIndex& b);

private:
    static QHash<QString, FileNumber> numberFiles(const QList<CatalogItem>& items, const QStringList& keys);
    struct Data
    {
        QHash<QString, CatalogItem> byId;
        QHash<QString, QString> courseByLesson;
        QHash<QString, LessonPositions> lessonOrder;
        QHash<QString, QString> courseByTitle;
        std::optional<QDateTime> generatedAt;
        QList<CatalogItem> ordered;
        QHash<QString, FileNumber> numbers;
        QHash<QString, QString> byFolderTitle;
        QHash<QString, QStringList> byFolder;
    };
    std::shared_ptr<const Data> d;
};

} // namespace orvelle
