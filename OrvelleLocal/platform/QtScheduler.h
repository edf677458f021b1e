#pragma once

#include "Scheduler.h"

#include <QObject>
#include <QPointer>

#include <unordered_map>

class QTimer;

namespace orvelle {

// Scheduler on the Qt event loop of the thread it lives in.
class QtScheduler final : public QObject, public Scheduler
{
    Q_OBJECT
public:
    explicit QtScheduler(QObject* parent = nullptr);
    TaskId schedule(std::chrono::milliseconds delay, std::function<void()> task) override;
    void cancel(TaskId id) override;
    static QtScheduler& main();

private:
    TaskId next = 1;
    std::unordered_map<TaskId, QPointer<QTimer>> timers;
};

} // namespace orvelle
