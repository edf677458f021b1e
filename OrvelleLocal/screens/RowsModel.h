#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <QVariantMap>

namespace orvelle {

// What every list of the screens offers QML beside its roles: the row count, a revision that grows
// with every change, and a row's roles by name for delegates that are not driven by the model.
class RowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the screens' lists")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Grows with every change, for bindings that read rows through get().
    Q_PROPERTY(int revision MEMBER changes NOTIFY revisionChanged)
public:
    explicit RowsModel(QObject* parent = nullptr);

    [[nodiscard]] int count() const { return rowCount(); }
    Q_INVOKABLE QVariantMap get(int row) const;

signals:
    void countChanged();
    void revisionChanged();

private:
    int changes = 0;
};

} // namespace orvelle
