#include "PlatformWords.h"

#include <QSysInfo>

namespace orvelle {

QString PlatformWords::systemName()
{
    return QSysInfo::prettyProductName();
}

} // namespace orvelle
