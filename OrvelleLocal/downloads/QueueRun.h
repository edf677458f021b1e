#pragma once

#include "DownloadTask.h"

#include <QCoreApplication>
#include <QSet>
#include <QString>

#include <optional>

namespace orvelle {

// One run of the download queue, from its first active lesson to the moment none is active: what
// the desktop is told when it ends.
class QueueRun
{
    Q_DECLARE_TR_FUNCTIONS(orvelle::QueueRun)

public:
    struct Ending
    {
        QString summary;
        QString body;
        friend bool operator==(const Ending&, const Ending&) = default;
    };
    // The queue after a change; the run's ending once no lesson is active any more (a run whose
    // lessons were all cancelled ends with nothing to say).
    std::optional<Ending> update(const QList<DownloadTask>& tasks);

private:
    bool running = false;
    QSet<QString> lessons; // the run's lessons, in any state
};

} // namespace orvelle
