#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>

namespace orvelle {

class LibraryStore;

// The scan as plain sections for the interim window: one per course, then videos and commentaries.
class LibraryOutline : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList sections READ sections NOTIFY sectionsChanged)
    Q_PROPERTY(int lessonCount READ lessonCount NOTIFY sectionsChanged)
public:
    explicit LibraryOutline(LibraryStore* store, QObject* parent = nullptr);
    [[nodiscard]] QVariantList sections() const { return list; }
    [[nodiscard]] int lessonCount() const { return lessons; }

signals:
    void sectionsChanged();

private:
    void rebuild();
    QPointer<LibraryStore> store;
    QVariantList list;
    int lessons = 0;
};

} // namespace orvelle
