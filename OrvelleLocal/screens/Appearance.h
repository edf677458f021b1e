#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvelle {

// The desktop's light or dark preference as the screens read it (Theme follows it).
class Appearance : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
public:
    explicit Appearance(QObject* parent = nullptr);
    static Appearance* create(QQmlEngine*, QJSEngine*) { return new Appearance; }

    [[nodiscard]] bool dark() const;

signals:
    void darkChanged();
};

} // namespace orvelle
