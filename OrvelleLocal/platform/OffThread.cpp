#include "OffThread.h"

#include "BackgroundPriority.h"

#include <QThreadPool>

namespace orvelle {

namespace {

QThreadPool* made(int threads)
{
    auto* pool = new QThreadPool(QCoreApplication::instance());
    pool->setMaxThreadCount(threads);
    return pool;
}

} // namespace

QThreadPool& poolFor(WorkPool pool)
{
    // Made on first use and kept by the application: the window's thread is never among them.
    static QThreadPool* folders = made(2);
    static QThreadPool* lists = made(1);
    static QThreadPool* art = made(2);
    switch (pool) {
    case WorkPool::Folders:
        return *folders;
    case WorkPool::Lists:
        return *lists;
    case WorkPool::Art:
        return *art;
    case WorkPool::Waits:
        break;
    }
    return *QThreadPool::globalInstance();
}

void prioritise(WorkPool pool)
{
    if (pool != WorkPool::Waits)
        lowerThreadPriority();
}

void runOn(WorkPool pool, std::function<void()> job)
{
    poolFor(pool).start(std::move(job));
}

} // namespace orvelle
