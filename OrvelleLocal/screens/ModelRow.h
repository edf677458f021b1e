#pragma once

#include "RowsModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <QVariantMap>

namespace orvelle {

// One row of a list as a value, for a delegate that the list does not drive itself (a card in a
// row of the course grid, a lesson of the browser's column). The row is read again only when a
// change reaches it, and `value` changes only when the row's roles do: a rescan or a download's
// progress updates the few delegates it concerns, not every delegate on screen.
class ModelRow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvelle::RowsModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY rowChanged)
    Q_PROPERTY(QVariantMap value READ value NOTIFY valueChanged)
public:
    explicit ModelRow(QObject* parent = nullptr);

    [[nodiscard]] RowsModel* model() const { return source; }
    void setModel(RowsModel* model);
    [[nodiscard]] int row() const { return index; }
    void setRow(int row);
    [[nodiscard]] const QVariantMap& value() const { return current; }

signals:
    void modelChanged();
    void rowChanged();
    void valueChanged();

private:
    void read();
    // Rows from `first` on may now hold other rows: read again once the model's burst of changes
    // (a rescan sends many) is over.
    void shifted(int first);

    QPointer<RowsModel> source;
    int index = -1;
    QVariantMap current;
    bool pending = false;
};

} // namespace orvelle
