/*
 * Turns an encoded content state into the values a QML card shows, and the extension check's
 * timeline into a second map of the same kind. Both come back as string-keyed QVariantMaps, and
 * layout() gives the QML address that goes with each by name. The class adds no fields, so the
 * calls do not depend on each other's order.
 */
#include "OrvelleLocalWidget.h"

#include "Brand.h"
#include "ExtensionCheckProvider.h"

#include <QStringList>

namespace orvelle::widget {

QString OrvelleLocalWidget::identifier() const
{
    return QStringLiteral(ORVELLE_WIDGET_ID);
}

QString OrvelleLocalWidget::version() const
{
    return QStringLiteral(ORVELLE_WIDGET_VERSION);
}

QVariantMap OrvelleLocalWidget::card(const QByteArray& encoded) const
{
    const auto state = DownloadActivityAttributes::ContentState::decode(encoded);
    // A state that does not decode gives an empty map; one that does always fills at least eight
    // keys, so emptiness alone marks the failure.
    if (!state)
        return {};
    QVariantMap out{
        {QStringLiteral("header"), Brand::headerLine(*state)},
        {QStringLiteral("percent"), Brand::percent(state->fraction())},
        {QStringLiteral("title"), state->currentTitle},
        {QStringLiteral("detail"), Brand::detailLine(*state)},
        {QStringLiteral("fraction"), state->fraction()},
        {QStringLiteral("paused"), state->paused},
        // The card's and the expanded icon follow a pause; the compact and minimal ones do not.
        {QStringLiteral("icon"), state->paused ? QStringLiteral("pause.circle.fill") : QStringLiteral("arrow.down.circle.fill")},
        {QStringLiteral("compactIcon"), QStringLiteral("arrow.down.circle.fill")},
    };
    // Without a note the key is absent, not present with an empty text.
    if (const auto note = Brand::footnote(*state))
        out.insert(QStringLiteral("footnote"), *note);
    return out;
}

QVariantMap OrvelleLocalWidget::extensionCheck() const
{
    QVariantList entries;
    QString reload;
    // The lambda fills the two locals by reference and the map below reads them at once, so this
    // relies on timeline() calling back before it returns.
    ExtensionCheckProvider().timeline([&](const ExtensionCheckTimeline& timeline) {
        for (const ExtensionCheckEntry& entry : timeline.entries)
            entries << entry.date;
        // Any other policy leaves "reload" an empty string.
        if (timeline.policy == ExtensionCheckTimeline::Reload::Never)
            reload = QStringLiteral("never");
    });
    return {
        {QStringLiteral("entries"), entries},
        {QStringLiteral("reload"), reload},
        {QStringLiteral("kind"), QStringLiteral("ExtensionCheck")},
        {QStringLiteral("displayName"), tr("Extension check")},
        {QStringLiteral("description"),
         tr("Confirms this app's widget extension loads — the same extension that draws the download card.")},
        {QStringLiteral("families"), QStringList{QStringLiteral("small"), QStringLiteral("medium")}},
        {QStringLiteral("title"), tr("Extension loaded")},
        {QStringLiteral("text"), tr("This is the extension the download card is drawn by.")},
    };
}

QUrl OrvelleLocalWidget::layout(const QString& name) const
{
    // Names match case-sensitively: "Card" falls through to the empty QUrl.
    if (name == QLatin1String("card"))
        return QUrl(QStringLiteral("qrc:/orvelle-widget/Card.qml"));
    if (name == QLatin1String("check"))
        return QUrl(QStringLiteral("qrc:/orvelle-widget/Check.qml"));
    return {};
}

} // namespace orvelle::widget

#include "moc_OrvelleLocalWidget.cpp"
