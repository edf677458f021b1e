#pragma once

#include "background/BackgroundTransfer.h"

#include <QString>

namespace orvelle {

// Tells a part given up for silence apart from every other failure of a transfer.
struct TransferWatchdog
{
    [[nodiscard]] static bool isLost(const BackgroundTransfer::Outcome& outcome)
    {
        return outcome.kind == BackgroundTransfer::Outcome::Kind::TimedOut;
    }
};

// The journal's wording of a lesson that stopped making progress.
struct LessonStall
{
    [[nodiscard]] static QString sentence(qint64 seconds, bool restarting)
    {
        return QStringLiteral("no progress for %1 s \u2014 %2")
            .arg(seconds)
            .arg(restarting ? QStringLiteral("starting it again") : QStringLiteral("given up on"));
    }
    [[nodiscard]] static QString failure(qint64 seconds)
    {
        return QString::fromUtf8(QT_TRANSLATE_NOOP("orvelle::DownloadError", "Stopped responding \u2014 no progress for %1 s."))
            .arg(seconds);
    }
};

} // namespace orvelle
