#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <utility>

class QThreadPool;

namespace orvelle {

// The pools that work off the window's thread runs on, each chosen for its kind of work.
enum class WorkPool
{
    Folders, // scans, searches and moves of folders, exports: two threads at a low priority
    Lists,   // rows and searches built aside from a large library or catalogue: one thread, low priority
    Art,     // posters and artwork found or made: two threads, low priority
    Waits    // short checks that wait on a slow mount or a peer: Qt's shared pool, at normal priority
};
[[nodiscard]] QThreadPool& poolFor(WorkPool pool);
// Called on a pool's thread before its work: the low pools' threads yield to the window's.
void prioritise(WorkPool pool);
void runOn(WorkPool pool, std::function<void()> job);

// The latest of a receiver's requests of one kind: an answer to an older one is dropped.
class Latest
{
public:
    quint64 next() { return ++count; }
    [[nodiscard]] bool is(quint64 ticket) const { return ticket == count; }
    // Whatever is on its way is stale from now on (the answer came another way).
    void forget() { ++count; }

private:
    quint64 count = 0;
};

// Runs `work` on `pool` and hands its value to `done(guard, value)` on the main thread, the guard
// empty when the receiver went meanwhile: for work whose value holds something to release even so.
template <typename Receiver, typename Work, typename Done> void offThreadEvenIfGone(WorkPool pool, Receiver* receiver, Work work, Done done)
{
    QPointer<Receiver> guard(receiver);
    auto job = [pool, guard, work = std::move(work), done = std::move(done)]() mutable {
        prioritise(pool);
        auto value = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done = std::move(done), value = std::move(value)]() mutable { done(guard, std::move(value)); }, Qt::QueuedConnection);
    };
    runOn(pool, std::move(job));
}

// Runs `work` on `pool` and hands its value to `done(receiver, value)` on the main thread, unless
// the receiver is gone by then.
template <typename Receiver, typename Work, typename Done> void offThread(WorkPool pool, Receiver* receiver, Work work, Done done)
{
    offThreadEvenIfGone(pool, receiver, std::move(work), [done = std::move(done)](QPointer<Receiver> guard, auto value) mutable {
        if (guard)
            done(*guard, std::move(value));
    });
}

// The same for the newest request of the kind `latest` counts: an answer to an earlier one is
// dropped.
template <typename Receiver, typename Work, typename Done>
void offThread(WorkPool pool, Receiver* receiver, Latest Receiver::*latest, Work work, Done done)
{
    const quint64 ticket = (receiver->*latest).next();
    offThread(pool, receiver, std::move(work), [latest, ticket, done = std::move(done)](Receiver& r, auto value) mutable {
        if ((r.*latest).is(ticket))
            done(r, std::move(value));
    });
}

} // namespace orvelle
