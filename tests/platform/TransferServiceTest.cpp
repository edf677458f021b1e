/*
 * Runs real downloads against a loopback server and records what the service reports about them. A
 * transfer that gets a response delivers its status and body first and then its completion, which
 * may carry an error or a cancellation. The server can hold one address back until told otherwise,
 * which keeps a transfer pending for as long as a test needs. The second test also hands pending
 * transfers from one service to the next through a shared folder.
 */
#include "platform/TransferService.h"
#include "platform/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>

#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

// What is known of one transfer. A status of -1 means no response was ever delivered, and
// completed is set by the final callback alone.
struct Outcome
{
    TransferService::Task task;
    long status = -1;
    QByteArray body;
    bool inFile = false;
    QString error;
    bool cancelled = false;
    bool completed = false;
};

// Collects what the delegate hears, keyed by description.
struct Recorder
{
    // Guards outcomes, since callbacks may write while the test thread polls.
    std::mutex lock;
    std::map<QString, Outcome> outcomes;
    // Copied into the delegate when delegate() is called, so it has to be set before that. Left
    // empty, it gives the service no filter.
    std::function<bool(const TransferService::Task&)> stillWanted;
    // The callbacks capture this recorder, so it must outlive the service that holds them.
    TransferService::Delegate delegate()
    {
        // The body is copied out here because a file behind it does not last beyond the call.
        return {[this](const TransferService::Task& task, long status, TransferService::Body& body) {
                    QFile f(body.file);
                    if (body.inFile())
                        f.open(QIODevice::ReadOnly);
                    std::lock_guard guard(lock);
                    Outcome& o = outcomes[task.description];
                    o.task = task;
                    o.status = status;
                    o.body = body.inFile() ? f.readAll() : body.bytes;
                    o.inFile = body.inFile();
                },
                [this](const TransferService::Task& task, const QString& error, bool cancelled) {
                    std::lock_guard guard(lock);
                    Outcome& o = outcomes[task.description];
                    o.task = task;
                    o.error = error;
                    o.cancelled = cancelled;
                    o.completed = true;
                },
                stillWanted};
    }
    // Looks the key up before indexing, because indexing would add an empty outcome for a transfer
    // that was never heard of.
    bool done(const QString& description)
    {
        std::lock_guard guard(lock);
        return outcomes.count(description) && outcomes[description].completed;
    }
    // Returns a copy, so the caller can examine it without the lock.
    Outcome get(const QString& description)
    {
        std::lock_guard guard(lock);
        return outcomes[description];
    }
};

// A CDN that serves /part-N and can hold /held until released.
class Cdn
{
public:
    std::mutex lock;
    std::condition_variable released;
    bool open = false;
    // Declared after the lock, condition and flag that its handler uses, so it is destroyed before
    // them.
    LoopbackHttpServer server{[this](const LoopbackHttpServer::Request& r) -> LoopbackHttpServer::Reply {
        if (r.path == QLatin1String("/held")) {
            std::unique_lock guard(lock);
            // The flag is checked before sleeping, so a request that arrives after the release is
            // answered at once.
            released.wait(guard, [this] { return open; });
            return {200, "video/mp2t", "held bytes", {}, false, false, {}};
        }
        // The path at the end makes each body different, so a mix-up between parallel parts would
        // show.
        if (r.path.startsWith(QLatin1String("/part-")))
            return {200, "video/mp2t", QByteArray(100000, 'p') + r.path.toUtf8(), {}, false, false, {}};
        // Three bytes past the limit, enough to push the body out of memory and into a file.
        if (r.path == QLatin1String("/big"))
            return {200, "video/mp2t", QByteArray(TransferService::memoryLimit, 'b') + "end", {}, false, false, {}};
        return {404, "text/plain", "missing", {}, false, false, {}};
    }};
    void release()
    {
        {
            // Changing the flag under the lock keeps a handler from missing the wake-up between
            // its check and its sleep.
            std::lock_guard guard(lock);
            open = true;
        }
        released.notify_all();
    }
    // Lets waiting handlers finish before the server member is torn down, even when a test ends
    // early.
    ~Cdn() { release(); }
};

TEST(TransferService, DownloadsReportsStatusesAndCancels)
{
    Cdn cdn;
    orvelle::testing::TempDir dir;
    Recorder recorder;
    // Declared last and so destroyed first, while the recorder, folder and server it uses still
    // exist.
    TransferService service(dir.path(), recorder.delegate());
    for (int i = 1; i <= 10; ++i)
        service.start(cdn.server.base() + QStringLiteral("/part-%1").arg(i), QStringLiteral("part %1").arg(i));
    service.start(cdn.server.base() + QStringLiteral("/nothing"), QStringLiteral("missing"));
    service.start(cdn.server.base() + QStringLiteral("/big"), QStringLiteral("big"));
    const TransferService::TaskId held = service.start(cdn.server.base() + QStringLiteral("/held"), QStringLiteral("held"));

    // Waits for twelve of the thirteen transfers; the held one can't finish.
    ASSERT_TRUE(orvelle::testing::waitUntil([&] {
        for (int i = 1; i <= 10; ++i) {
            if (!recorder.done(QStringLiteral("part %1").arg(i)))
                return false;
        }
        return recorder.done(QStringLiteral("missing")) && recorder.done(QStringLiteral("big"));
    }));
    const Outcome seven = recorder.get(QStringLiteral("part 7"));
    EXPECT_EQ(seven.status, 200);
    EXPECT_EQ(seven.body, QByteArray(100000, 'p') + "/part-7");
    EXPECT_FALSE(seven.inFile) << "a part's body is handed over from memory";
    EXPECT_TRUE(seven.error.isEmpty());
    // A body past the memory limit goes on in a file, whole; the file goes after the call.
    const Outcome big = recorder.get(QStringLiteral("big"));
    EXPECT_TRUE(big.inFile);
    EXPECT_EQ(big.body.size(), TransferService::memoryLimit + 3);
    EXPECT_TRUE(big.body.endsWith("end") && big.body.startsWith("bbbb"));
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("transfer-*")}, QDir::Files).isEmpty());
    EXPECT_EQ(recorder.get(QStringLiteral("missing")).status, 404);

    // Only the held transfer is still pending, and it can be listed and cancelled.
    ASSERT_EQ(service.allTasks().size(), 1);
    EXPECT_EQ(service.allTasks().first().description, QStringLiteral("held"));
    // Zero rather than empty: the transfer is known but no body has arrived. Once it is gone, the
    // same question gives an empty optional.
    EXPECT_EQ(service.bytesReceived(held), 0);
    service.cancel(held);
    ASSERT_TRUE(orvelle::testing::waitUntil([&] { return recorder.done(QStringLiteral("held")); }));
    EXPECT_TRUE(recorder.get(QStringLiteral("held")).cancelled);
    EXPECT_EQ(recorder.get(QStringLiteral("held")).status, -1) << "a cancelled transfer delivers no file";
    EXPECT_TRUE(service.allTasks().isEmpty());
    EXPECT_EQ(service.bytesReceived(held), std::nullopt);
}

// Ending the inner scope stands for the end of a process; only the folder carries over.
TEST(TransferService, ALaterProcessListsAndCompletesPendingTransfers)
{
    Cdn cdn;
    orvelle::testing::TempDir dir;
    TransferService::TaskId id = 0;
    {
        Recorder first;
        TransferService service(dir.path(), first.delegate());
        id = service.start(cdn.server.base() + QStringLiteral("/held"), QStringLiteral("{\"uuid\":\"a\",\"index\":4}"));
        service.start(cdn.server.base() + QStringLiteral("/held"), QStringLiteral("landed already"));
        // Makes sure the transfer is under way before the service goes.
        ASSERT_TRUE(orvelle::testing::waitUntil([&] { return service.bytesReceived(id).has_value(); }));
    } // the process ends with the transfers pending
    // Released only after the first service is gone, so neither transfer can complete there.
    cdn.release();
    Recorder second;
    // Set before delegate() copies it. It turns down one of the two transfers left in the folder.
    second.stillWanted = [](const TransferService::Task& task) { return task.description != QLatin1String("landed already"); };
    TransferService later(dir.path(), second.delegate());
    const QString description = QStringLiteral("{\"uuid\":\"a\",\"index\":4}");
    ASSERT_TRUE(orvelle::testing::waitUntil([&] { return second.done(description); }));
    const Outcome outcome = second.get(description);
    // The identifier survives the restart, so callers can still match it to what they started.
    EXPECT_EQ(outcome.task.id, id);
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(outcome.body, QByteArray("held bytes"));
    EXPECT_TRUE(later.allTasks().isEmpty());
    later.drain();
    // Checks with count, as get() would create the very entry that must be absent.
    EXPECT_FALSE(second.outcomes.count(QStringLiteral("landed already"))) << "a transfer no longer wanted is dropped";
    // A new identifier must not repeat one restored from the folder.
    EXPECT_NE(later.start(cdn.server.base() + QStringLiteral("/part-1"), QStringLiteral("next")), id) << "identifiers stay unique";
}

} // namespace
