#include "QtScheduler.h"

#include <QCoreApplication>
#include <QTimer>

namespace orvelle {

QtScheduler::QtScheduler(QObject* parent) : QObject(parent) {}

Scheduler::TaskId QtScheduler::schedule(std::chrono::milliseconds delay, std::function<void()> task)
{
    const TaskId id = next++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, id, timer, task = std::move(task)] {
        timers.erase(id);
        timer->deleteLater();
        task();
    });
    timers.emplace(id, timer);
    timer->start(delay);
    return id;
}

void QtScheduler::cancel(TaskId id)
{
    auto it = timers.find(id);
    if (it == timers.end())
        return;
    // Stopped now: a timer that is only freed later would still fire when its time has come.
    if (it->second) {
        it->second->stop();
        it->second->deleteLater();
    }
    timers.erase(it);
}

QtScheduler& QtScheduler::main()
{
    // Created on first use; lives on the main thread as a child of the application.
    static QtScheduler* scheduler = [] {
        auto* s = new QtScheduler(QCoreApplication::instance());
        return s;
    }();
    return *scheduler;
}

} // namespace orvelle

#include "moc_QtScheduler.cpp"
