// Work off the window's thread: it runs on its pool (the low ones at a low priority), its answer
// comes back on the main thread, to a receiver still there, for the newest request only.
#include "platform/OffThread.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <QThread>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <semaphore>

#include <gtest/gtest.h>

using namespace orvelle;
using orvelle::testing::waitUntil;

namespace {

struct Receiver : QObject
{
    Latest searches;
    QList<int> answers;
    QList<QThread*> answeredOn;
    void ask(WorkPool pool, std::function<int()> work)
    {
        offThread(pool, this, &Receiver::searches, std::move(work), [](Receiver& r, int value) {
            r.answers << value;
            r.answeredOn << QThread::currentThread();
        });
    }
};

} // namespace

TEST(OffThread, RunsOnItsPoolAndAnswersOnTheMainThread)
{
    for (const WorkPool pool : {WorkPool::Folders, WorkPool::Lists, WorkPool::Art, WorkPool::Waits}) {
        Receiver receiver;
        std::atomic<QThread*> ranOn{nullptr};
        std::atomic<int> nice{-100};
        receiver.ask(pool, [&] {
            ranOn = QThread::currentThread();
            nice = ::getpriority(PRIO_PROCESS, ::gettid());
            return 7;
        });
        ASSERT_TRUE(waitUntil([&] { return !receiver.answers.isEmpty(); }, 5000)) << int(pool);
        EXPECT_EQ(receiver.answers, QList<int>{7});
        EXPECT_NE(ranOn.load(), QCoreApplication::instance()->thread());
        EXPECT_EQ(receiver.answeredOn, QList<QThread*>{QCoreApplication::instance()->thread()});
        if (pool == WorkPool::Waits)
            EXPECT_EQ(nice.load(), ::getpriority(PRIO_PROCESS, 0)) << "the shared pool keeps its priority";
        else
            EXPECT_GT(nice.load(), ::getpriority(PRIO_PROCESS, 0)) << int(pool) << ": the window's thread comes first";
    }
}

TEST(OffThread, OnlyTheNewestAnswerReachesAReceiverStillThere)
{
    auto receiver = std::make_unique<Receiver>();
    std::binary_semaphore first(0);
    receiver->ask(WorkPool::Folders, [&first] {
        first.acquire(); // still at work when the next request is made
        return 1;
    });
    receiver->ask(WorkPool::Folders, [] { return 2; });
    ASSERT_TRUE(waitUntil([&] { return !receiver->answers.isEmpty(); }, 5000));
    first.release();
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(receiver->answers, QList<int>{2}) << "the older answer is dropped";

    // A receiver that went meanwhile hears nothing (and nothing crashes).
    std::binary_semaphore held(0);
    std::atomic<bool> done{false};
    receiver->ask(WorkPool::Waits, [&] {
        held.acquire();
        done = true;
        return 3;
    });
    receiver.reset();
    held.release();
    ASSERT_TRUE(waitUntil([&] { return done.load(); }, 5000));
    waitUntil([] { return false; }, 200);
}
