#pragma once

#include <QByteArray>
#include <QString>
#include <QtPlugin>
#include <QUrl>
#include <QVariantMap>

// What the card host asks of the widget plug-in it loads. The plug-in knows nothing but the
// content state it is handed; the host draws what it answers.
class CardWidget
{
public:
    virtual ~CardWidget() = default;
    [[nodiscard]] virtual QString identifier() const = 0;
    [[nodiscard]] virtual QString version() const = 0;
    // The card's texts and figures for a content state as the app sends it ("header", "percent",
    // "title", "footnote" (absent without one), "detail", "fraction", "icon", "compactIcon");
    // empty when the state does not decode.
    [[nodiscard]] virtual QVariantMap card(const QByteArray& state) const = 0;
    // The check widget: "kind", "displayName", "description", "families", "title", "text", and its
    // timeline's entries ("entries", dates) and reload policy ("reload").
    [[nodiscard]] virtual QVariantMap extensionCheck() const = 0;
    // The plug-in's own Qt Quick layout for "card" (a root with a `card` property taking card()'s
    // map) and "check" (a `check` property taking extensionCheck()'s); empty for another name.
    [[nodiscard]] virtual QUrl layout(const QString& name) const = 0;
};

#define CardWidget_iid "com.quellin.orvellelocal.CardWidget/2"
Q_DECLARE_INTERFACE(CardWidget, CardWidget_iid)
