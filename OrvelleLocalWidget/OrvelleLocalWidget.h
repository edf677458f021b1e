#pragma once

#include "CardWidget.h"

#include <QObject>

namespace orvelle::widget {

// The widget extension: draws the download card from its content state, and offers the
// extension check that proves it loads.
class OrvelleLocalWidget : public QObject, public CardWidget
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CardWidget_iid)
    Q_INTERFACES(CardWidget)
public:
    [[nodiscard]] QString identifier() const override;
    [[nodiscard]] QString version() const override;
    [[nodiscard]] QVariantMap card(const QByteArray& state) const override;
    [[nodiscard]] QVariantMap extensionCheck() const override;
    [[nodiscard]] QUrl layout(const QString& name) const override;
};

} // namespace orvelle::widget
