#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <QVariantMap>

namespace orvelle {

// What every list of the screens offers QML beside its roles: the row count and a row's roles by
// name (what ModelRow reads for delegates that the list does not drive).
class RowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the screens' lists")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit RowsModel(QObject* parent = nullptr);

    [[nodiscard]] int count() const { return rowCount(); }
    Q_INVOKABLE QVariantMap get(int row) const;

signals:
    void countChanged();
};

} // namespace orvelle
