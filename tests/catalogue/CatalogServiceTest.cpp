#include "catalogue/CatalogService.h"
#include "catalogue/CatalogueStore.h"
#include "catalogue/DemoSite.h"
#include "platform/JSONFile.h"
#include "platform/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QFile>
#include <QJsonDocument>

#include <atomic>
#include <mutex>

#include <condition_variable>
#include <gtest/gtest.h>
#include <QThreadPool>

using namespace orvelle;
using namespace std::chrono_literals;

namespace {

TEST(Dump, DecodesForgivingly)
{
    // Only a top level that is not an object fails. An empty object is a valid dump with every
    // part empty.
    EXPECT_FALSE(Dump::decode("[1,2]"));
    EXPECT_FALSE(Dump::decode("not json"));
    const auto empty = Dump::decode("{}");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->seasonLabel.isEmpty() && empty->videos.isEmpty() && empty->videosToCourses.isEmpty());

    // Each list here holds one kind of damage: wrongly typed fields, a null element, and a mixed
    // tag list. None of them may fail the dump as a whole.
    const auto dump = Dump::decode(R"({"patch":{"patchVal":"14.1"},
        "videos":[{"uuid":"a","role":7,"durSec":"12","rDate":1700000000000},{"uuid":"b","durSec":3.5}],
        "commentaries":[null],
        "courses":[{"uuid":"c","tags":["x",1]}],
        "videosToCourses":{"C":{"chapters":[{"vids":[{"uuid":"a"},{"uuid":""}]},{"vids":[{"uuid":"b"}]}]}}})");
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->patchVal, QStringLiteral("14.1"));
    ASSERT_EQ(dump->videos.size(), 2);
    // A role of the wrong type becomes "all", not an empty text.
    EXPECT_EQ(dump->videos[0].role, QStringLiteral("all"));
    EXPECT_EQ(dump->videos[0].durSec, 0);
    EXPECT_EQ(dump->videos[0].rDate, 1700000000000.0);
    EXPECT_EQ(dump->videos[1].durSec, 0) << "a fractional number is not an integer";
    EXPECT_TRUE(dump->commentaries.isEmpty()) << "one bad element empties the list";
    ASSERT_EQ(dump->courses.size(), 1);
    // The bad tag costs the course its tags but not its place in the list, since the damage is
    // contained in the innermost list.
    EXPECT_TRUE(dump->courses[0].tags.isEmpty());
    // Chapters stay separate and the empty identifier is kept at this stage; joining the chapters
    // is left to the build step.
    EXPECT_EQ(dump->videosToCourses.value(QStringLiteral("C")).chapters,
              (QList<QStringList>{{QStringLiteral("a"), QString()}, {QStringLiteral("b")}}));
    EXPECT_TRUE(Dump::decode(R"({"videosToCourses":[1]})")->videosToCourses.isEmpty());
}

TEST(CatalogService, BuildsTheCatalogue)
{
    // The tId values are positions in tagInfo counted from 0: 0 is Laning and 1 is Vision, while
    // -1 and 2 fall outside the table. The keys of videosToCourses are course titles, one
    // differing in case from its course, one standing for a course without a title, and one
    // matching no course at all.
    const auto dump = Dump::decode(R"({"seasonLabel":"S","patch":{"patchVal":"P"},
        "tagInfo":[{"name":"Laning"},{"name":"Vision"}],
        "videos":[
          {"uuid":"v1","title":"One","role":"top","tId":0,"rDate":2000},
          {"uuid":"v2","title":"","role":"","tId":-1,"rDate":3000},
          {"uuid":"v3","title":"Three","role":"mid","tId":2},
          {"uuid":"","title":"dropped"}],
        "commentaries":[{"uuid":"c1","staff":"Coach","rDate":2000},{"uuid":"c2","yourChampion":"Ahri","theirChampion":"Zed","k":7,"d":2,"a":11,"tId":1}],
        "courses":[{"uuid":"k1","title":"Wave Control {TOP}","rDate":2000,"tags":["Fundamentals","Laning"],"courseImage":"i1","courseImage3":"i3"},
                   {"uuid":"k2","title":""}],
        "videosToCourses":{"Wave Control {top}":{"chapters":[{"vids":[{"uuid":"v1"}]},{"vids":[{"uuid":"v3"}]}]},
                           "k2":{"chapters":[{"vids":[{"uuid":"v2"}]}]},
                           "Nobody's course":{"chapters":[{"vids":[{"uuid":"v2"}]}]}}})");
    ASSERT_TRUE(dump);
    // The build takes the current time as an argument, so the result can be compared exactly.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    const RemoteCatalog catalog = CatalogService::build(*dump, QStringLiteral("http://dump"), now);
    EXPECT_EQ(catalog.generatedAt, now);
    QStringList order;
    for (const CatalogItem& item : catalog.items)
        order << item.id;
    // Newest first; equal dates keep videos, commentaries, courses; undated last.
    EXPECT_EQ(order, (QStringList{QStringLiteral("v2"), QStringLiteral("v1"), QStringLiteral("c1"), QStringLiteral("k1"),
                                  QStringLiteral("v3"), QStringLiteral("c2"), QStringLiteral("k2")}));
    // Returns a copy, and an empty item for an unknown identifier, so a missing entry shows up as
    // failed field checks instead of a crash.
    auto item = [&](const char* id) {
        for (const CatalogItem& i : catalog.items) {
            if (i.id == QLatin1String(id))
                return i;
        }
        return CatalogItem{};
    };
    // The identifier stands in for an empty title, and "all" for an empty role.
    EXPECT_EQ(item("v2").title, QStringLiteral("v2"));
    EXPECT_EQ(item("v2").role, QStringLiteral("all"));
    EXPECT_TRUE(item("v2").category.isEmpty());
    EXPECT_TRUE(item("v3").category.isEmpty()) << "tId equal to the table's length";
    // The category comes from position 0 of the tag table and is followed by the role.
    EXPECT_EQ(item("v1").tags, (QStringList{QStringLiteral("Laning"), QStringLiteral("top")}));
    EXPECT_EQ(item("v1").courseTitle, QStringLiteral("Wave Control (Top)"));
    EXPECT_EQ(item("v2").courseTitle.has_value(), true);
    // With a coach but no champions, the title joins the staff name and a fixed word that is not
    // in the dump. The champions text is empty and the three missing counts read as 0.
    EXPECT_EQ(item("c1").title, QStringLiteral("Coach \u2014 Smurf"));
    EXPECT_EQ(item("c1").champions, QString());
    EXPECT_EQ(item("c1").kda, QStringLiteral("0/0/0"));
    // Without staff the title uses the identifier, even though both champions are known.
    EXPECT_EQ(item("c2").title, QStringLiteral("Commentary c2"));
    EXPECT_EQ(item("c2").champions, QStringLiteral("Ahri vs Zed"));
    EXPECT_EQ(item("c2").kda, QStringLiteral("7/2/11"));
    EXPECT_FALSE(item("c2").staff);
    EXPECT_EQ(item("k1").title, QStringLiteral("Wave Control (Top)"));
    // The chapters are joined in their order: v1 from the first, v3 from the second. The key is
    // matched although it says {top} where the course says {TOP}.
    EXPECT_EQ(item("k1").lessonIds, (QStringList{QStringLiteral("v1"), QStringLiteral("v3")}));
    EXPECT_EQ(item("k1").videoCount, 2);
    // Fundamentals comes first among the course's tags, but Laning is the one that tagInfo also
    // names.
    EXPECT_EQ(item("k1").category, QStringLiteral("Laning"));
    // The third image is preferred when both are given.
    EXPECT_EQ(item("k1").thumb, QStringLiteral("i3"));
    EXPECT_EQ(item("k2").title, QStringLiteral("k2"));
    // A course without a title is looked up under its identifier, which also serves as its title.
    EXPECT_EQ(item("k2").lessonIds, QStringList{QStringLiteral("v2")});
    EXPECT_EQ(catalog.lessons(item("k1")).size(), 2);
    EXPECT_EQ(catalog.roles, RemoteCatalog::allRoles());
    // Every non-empty tag, commentaries' staff and champions included, in scalar order.
    EXPECT_EQ(catalog.categories,
              (QStringList{QStringLiteral("Ahri"), QStringLiteral("Coach"), QStringLiteral("Fundamentals"), QStringLiteral("Laning"),
                           QStringLiteral("Vision"), QStringLiteral("all"), QStringLiteral("mid"), QStringLiteral("top")}));
    // Writing and decoding must lose nothing, neither the item order nor the unset optional
    // fields.
    EXPECT_EQ(RemoteCatalog::decode(catalog.toJson()), catalog);
    // Braces become parentheses, and the role inside gets its display form whatever its case, so
    // {All} and {adc} turn into (All Roles) and (ADC).
    EXPECT_EQ(CatalogService::displayTitle(QStringLiteral("{All} and {adc} {Support}")), QStringLiteral("(All Roles) and (ADC) (Support)"));
}

// A site on loopback whose answers each test sets, counting the requests it gets.
class Site
{
public:
    std::atomic<int> lookups{0}, dumps{0};
    // The handler copies a reply while holding this lock.
    std::mutex lock;
    LoopbackHttpServer::Reply lookupReply, dumpReply;
    // Declared last, so the counters, lock and replies exist before the server can call the
    // handler and outlive the server at the end. Requests are told apart by path alone: one
    // containing "firestore" is a lookup, and any other counts as a dump request.
    LoopbackHttpServer server{[this](const LoopbackHttpServer::Request& r) {
        std::lock_guard guard(lock);
        if (r.path.contains(QLatin1String("firestore"))) {
            ++lookups;
            return lookupReply;
        }
        ++dumps;
        return dumpReply;
    }};
    Site()
    {
        // Set in the body and not in an initializer because the answer must contain the address of
        // the running server. It sends the service back to this same site for the dump.
        lookupReply = {200,
                       "application/json",
                       R"({"fields":{"dumpUrl":{"stringValue":")" + server.base().toUtf8() + R"(/dump.json"}}})",
                       {},
                       false,
                       false,
                       {}};
        dumpReply = {200, "application/json", R"({"seasonLabel":"Live","videos":[{"uuid":"v1","title":"One"}]})", {}, false, false, {}};
    }
    QString location() const
    {
        return server.base() +
               QStringLiteral("/firestore/v1/projects/p/databases/(default)/documents/content-location/lol-content-location?key=k");
    }
};

class CatalogServiceTest : public ::testing::Test
{
protected:
    Site site;
    orvelle::testing::TempDir dir;
    ManualClock clock;
    QList<std::chrono::milliseconds> waits;
    // Declared after the site, folder, clock and list of waits, which it uses. The sleep only
    // notes the delay and moves the manual clock forward by it, so a retry happens at once while
    // time still passes for the service.
    CatalogService service{HttpClient::shared(), clock,
                           [this](std::chrono::milliseconds d, std::stop_token) {
                               waits << d;
                               clock.advance(d);
                           },
                           site.location(), dir / QStringLiteral("remote-catalog.json")};
};

TEST_F(CatalogServiceTest, RetriesTwiceThenReportsWhichRequestFailed)
{
    site.lookupReply = {404, "text/plain", {}, {}, false, false, {}};
    auto outcome = service.load(false);
    ASSERT_TRUE(std::holds_alternative<CatalogError>(outcome));
    EXPECT_EQ(std::get<CatalogError>(outcome).description(), QStringLiteral("The content location answered HTTP 404."));
    EXPECT_EQ(
        std::get<CatalogError>(outcome).plain(),
        QStringLiteral("The catalogue server turned the request down (HTTP 404). Try again later; if it keeps happening, the site may "
                       "have moved."));
    EXPECT_EQ(site.lookups, 3);
    EXPECT_EQ(waits, (QList<std::chrono::milliseconds>{400ms, 800ms}));

    site.lookupReply = {
        200, "application/json", R"({"fields":{"dumpUrl":{"stringValue":")" + site.server.base().toUtf8() + R"(/d"}}})", {}, false, false,
        {}};
    site.dumpReply = {503, "text/plain", {}, {}, false, false, {}};
    outcome = service.load(true);
    EXPECT_EQ(std::get<CatalogError>(outcome).description(), QStringLiteral("The course dump answered HTTP 503."));
    EXPECT_EQ(std::get<CatalogError>(outcome).plain(),
              QStringLiteral("The catalogue server is not answering (HTTP 503). Try again in a minute."));
    EXPECT_EQ(site.dumps, 3);

    struct Case
    {
        QByteArray lookup;
        QByteArray dump;
    };
    for (const Case& c : {Case{R"({"fields":{"dumpUrl":{"integerValue":"3"}}})", "{}"}, Case{"<html>", "{}"}, Case{"", "[]"}}) {
        if (!c.lookup.isEmpty())
            site.lookupReply.body = c.lookup;
        else
            site.lookupReply.body = R"({"fields":{"dumpUrl":{"stringValue":")" + site.server.base().toUtf8() + R"(/d"}}})";
        site.dumpReply = {200, "application/json", c.dump, {}, false, false, {}};
        outcome = service.load(true);
        EXPECT_EQ(std::get<CatalogError>(outcome).description(), QStringLiteral("The course dump did not look like a catalogue."))
            << c.lookup.toStdString();
    }
}

TEST_F(CatalogServiceTest, AnswersFromTheCacheWhileFreshAndWheneverTheSiteFails)
{
    const auto first = service.load(false);
    ASSERT_TRUE(std::holds_alternative<RemoteCatalog>(first));
    EXPECT_EQ(std::get<RemoteCatalog>(first).season, QStringLiteral("Live"));
    EXPECT_EQ(site.dumps, 1);

    clock.advance(10min);
    ASSERT_TRUE(std::holds_alternative<RemoteCatalog>(service.load(false)));
    EXPECT_EQ(site.lookups, 1) << "a 10-minute-old cache answers without a request";

    clock.advance(21min);
    site.dumpReply.body = R"({"seasonLabel":"Newer","courses":[{"uuid":"c1","title":"Course"}]})";
    EXPECT_EQ(std::get<RemoteCatalog>(service.load(false)).season, QStringLiteral("Newer"));
    EXPECT_EQ(site.lookups, 2) << "a 31-minute-old cache is fetched again";

    // A dump with no lessons at all (an empty or error answer) keeps the good cache.
    for (const QByteArray& empty : {QByteArray("{}"), QByteArray(R"({"error":{"code":429,"message":"quota"}})")}) {
        site.dumpReply.body = empty;
        std::optional<CatalogError> fellBack;
        const auto kept = service.load(true, 1800, {}, &fellBack);
        ASSERT_TRUE(std::holds_alternative<RemoteCatalog>(kept)) << empty.toStdString();
        EXPECT_EQ(std::get<RemoteCatalog>(kept).season, QStringLiteral("Newer")) << empty.toStdString();
        ASSERT_TRUE(fellBack);
        EXPECT_EQ(fellBack->description(), QStringLiteral("The course dump did not look like a catalogue."));
    }
    EXPECT_EQ(RemoteCatalog::decode(JSONFile::read(dir / QStringLiteral("remote-catalog.json")))->season, QStringLiteral("Newer"));

    clock.advance(31min);
    site.lookupReply = {500, "text/plain", {}, {}, false, false, {}};
    const auto fallback = service.load(true);
    ASSERT_TRUE(std::holds_alternative<RemoteCatalog>(fallback)) << "the site fails: the old cache answers";
    EXPECT_EQ(std::get<RemoteCatalog>(fallback).season, QStringLiteral("Newer"));

    // A cache that does not decode counts as absent.
    dir.write(QStringLiteral("remote-catalog.json"), R"({"season":"x"})");
    EXPECT_TRUE(std::holds_alternative<CatalogError>(service.load(false)));
}

TEST_F(CatalogServiceTest, StoreRunsOneLoadAtATime)
{
    auto shared = std::make_shared<CatalogService>(
        HttpClient::shared(), clock, [](std::chrono::milliseconds, std::stop_token) {}, site.location(),
        dir / QStringLiteral("store.json"));
    CatalogueStore store(shared);
    int loads = 0;
    QObject::connect(&store, &CatalogueStore::loadingChanged, [&] { loads += store.loading(); });
    store.load(false);
    store.load(false);
    store.load(true);
    EXPECT_EQ(loads, 1);
    ASSERT_TRUE(orvelle::testing::waitUntil([&] { return !store.loading(); }));
    ASSERT_TRUE(store.catalog());
    EXPECT_EQ(store.index().byId().size(), 1);
    store.load(false);
    EXPECT_FALSE(store.loading()) << "a catalogue is there: no load without force";
    store.load(true);
    EXPECT_TRUE(store.loading());
    ASSERT_TRUE(orvelle::testing::waitUntil([&] { return !store.loading(); }));
    EXPECT_EQ(site.lookups, 2);

    site.lookupReply = {503, "text/plain", {}, {}, false, false, {}};
    CatalogueStore failing(std::make_shared<CatalogService>(
        HttpClient::shared(), clock, [](std::chrono::milliseconds, std::stop_token) {}, site.location(),
        dir / QStringLiteral("none.json")));
    failing.load(false);
    ASSERT_TRUE(orvelle::testing::waitUntil([&] { return !failing.loading(); }));
    EXPECT_EQ(failing.error(), QStringLiteral("The catalogue server is not answering (HTTP 503). Try again in a minute."));
    EXPECT_TRUE(failing.index().isEmpty());
}

// Closing the app while the site does not answer: the store's end stops the load at once, and no
// thread of the shared pool is left waiting on the network.
TEST(CatalogueStoreEnd, StopsALoadThatWaitsOnTheSite)
{
    // These locals come before the server because its handler waits on them for as long as a
    // request is open.
    orvelle::testing::TempDir dir;
    std::mutex lock;
    std::condition_variable released;
    bool over = false;
    std::atomic<int> asked{0};
    LoopbackHttpServer silent{[&](const LoopbackHttpServer::Request&) -> LoopbackHttpServer::Reply {
        ++asked;
        std::unique_lock guard(lock);
        // Holds the request open until the test sets the flag, so the load gets no answer by
        // itself.
        released.wait(guard, [&] { return over; });
        return {503, "text/plain", {}, {}, true, false, {}};
    }};
    {
        auto service = std::make_shared<CatalogService>(HttpClient::shared(), SystemClock::shared(), CatalogService::realSleep(),
                                                        silent.base() + QStringLiteral("/firestore/x"), dir / QStringLiteral("c.json"));
        CatalogueStore store(service);
        store.load(true);
        // Waits until the request has arrived; otherwise the store could end before the load
        // reached the network, and the test would prove nothing.
        ASSERT_TRUE(orvelle::testing::waitUntil([&] { return asked > 0; }));
    }
    // The store is gone but the site is still silent, so a count of 0 means the load was stopped
    // and did not merely finish. The pool is shared by the process, so work left over from another
    // test would also be counted here.
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0) << "a load still holds a thread of the shared pool";
    {
        // The flag changes under the lock so that the handler cannot miss the wake-up between
        // testing it and going to sleep. The handler must be let go before the locals it uses are
        // destroyed.
        std::lock_guard guard(lock);
        over = true;
    }
    released.notify_all();
}

TEST(DemoSite, ServesACatalogueAndItsRenditions)
{
    // The real service runs against the demo site here, so its lookup and dump must have the same
    // form as the live ones. A port other than 0 shows that it is listening.
    DemoSite site;
    ASSERT_NE(site.port(), 0);
    orvelle::testing::TempDir dir;
    ManualClock clock;
    CatalogService service(
        HttpClient::shared(), clock, [](std::chrono::milliseconds, std::stop_token) {}, site.settings().contentLocationUrl(),
        dir / QStringLiteral("c.json"));
    const auto outcome = service.load(true);
    ASSERT_TRUE(std::holds_alternative<RemoteCatalog>(outcome));
    const RemoteCatalog& catalog = std::get<RemoteCatalog>(outcome);
    EXPECT_EQ(catalog.itemsOfKind(QStringLiteral("course")).size(), 2);
    EXPECT_EQ(catalog.itemsOfKind(QStringLiteral("commentary")).size(), 1);
    // Equal counts mean that every lesson a course lists leads to an item in the catalogue.
    for (const CatalogItem& course : catalog.itemsOfKind(QStringLiteral("course")))
        EXPECT_EQ(catalog.lessons(course).size(), course.videoCount) << course.title.toStdString();

    for (const CatalogItem& item : catalog.items) {
        // A course only groups lessons and has no stream of its own to request.
        if (item.kind == QLatin1String("course"))
            continue;
        for (const char* rendition : {"1500", "2500"}) {
            const auto playlist = HttpClient::shared().send(HttpRequest::get(site.settings().cdnBase + item.id + QStringLiteral("/HIDDEN") +
                                                                             QLatin1String(rendition) + QStringLiteral(".m3u8")));
            // The result holds either a response or an error; std::get throws if no response came,
            // which fails the test.
            ASSERT_EQ(std::get<HttpResponse>(playlist).status, 200) << item.id.toStdString();
            EXPECT_TRUE(std::get<HttpResponse>(playlist).body.contains("HIDDEN" + QByteArray(rendition) + "-00001.ts"));
        }
        // A HEAD request gives the segment's size without its body. The length must look like real
        // content, not an empty placeholder.
        const auto head =
            HttpClient::shared().send(HttpRequest::head(site.settings().cdnBase + item.id + QStringLiteral("/HIDDEN2500-00001.ts")));
        EXPECT_EQ(std::get<HttpResponse>(head).status, 200);
        EXPECT_GT(std::get<HttpResponse>(head).header("Content-Length").toLongLong(), 1000);
    }
    // A rendition the site does not offer is answered with 404, not with a neighbouring one.
    const auto missing =
        HttpClient::shared().send(HttpRequest::get(site.settings().cdnBase + QStringLiteral("demo-wave-1/HIDDEN4500.m3u8")));
    EXPECT_EQ(std::get<HttpResponse>(missing).status, 404);
    // The replacement works in place, so it is done on a copy of the address. A wrong key gives
    // 403, which keeps it distinct from the 404 of a missing file.
    const auto wrongKey = HttpClient::shared().send(
        HttpRequest::get(QString(site.settings().contentLocationUrl()).replace(QLatin1String(DemoSite::key), QStringLiteral("x"))));
    EXPECT_EQ(std::get<HttpResponse>(wrongKey).status, 403);
}

} // namespace
