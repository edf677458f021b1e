#include "Appearance.h"

#include "platform/ColorScheme.h"

namespace orvelle {

Appearance::Appearance(QObject* parent) : QObject(parent)
{
    connect(&ColorScheme::shared(), &ColorScheme::darkChanged, this, &Appearance::darkChanged);
}

bool Appearance::dark() const
{
    return ColorScheme::shared().dark();
}

} // namespace orvelle
