#pragma once

#include <QString>

namespace orvelle::testing {

// The card host process listening on `socketPath`, found by its command line; 0 when none runs.
qint64 cardHostProcess(const QString& socketPath);

} // namespace orvelle::testing
