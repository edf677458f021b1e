// Casting against a renderer the test plays: the hand-over and back at the renderer's second,
// what a renderer plays, the failures that bring the lesson home, and the MP4 copy.
#include "playback/CastControl.h"
#include "media/LessonServer.h"
#include "SessionTest.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QProcess>

#include <gtest/gtest.h>

using namespace orvelle;
using namespace std::chrono_literals;
using orvelle::testing::FakePlayer;

namespace {

class FakeRenderer : public CastPlayer
{
public:
    explicit FakeRenderer(Renderer r) : who(std::move(r)) {}
    FakePlayer* state = nullptr; // what the test moves; kept by the directory
    QStringList protocols;
    QList<double> speeds;
    CastItem told;

    void load(const QUrl& next, double seconds) override { state->load(next, seconds); }
    void play() override { state->setPaused(false); }
    void pause() override { state->setPaused(true); }
    void setRate(double rate) override { state->speed = rate; }
    [[nodiscard]] double rate() const override { return state->speed; }
    void seek(double seconds) override { state->seek(seconds); }
    void seekNear(double) override {}
    [[nodiscard]] double currentTime() const override { return state->time; }
    [[nodiscard]] std::optional<double> duration() const override { return state->length; }
    [[nodiscard]] Status status() const override { return state->status(); }
    void setVolume(double v) override { state->level = v; }
    [[nodiscard]] double volume() const override { return state->level; }
    void stop() override { ++state->stops; }
    [[nodiscard]] const Renderer& renderer() const override { return who; }
    void describe(const CastItem& item) override { told = item; }
    void probe() override {}
    [[nodiscard]] QStringList sink() const override { return protocols; }
    [[nodiscard]] QList<double> rates() const override { return speeds; }
    void answer() { emit probed(); }
    void vanish() { emit lost(); }
    void refuse() { emit failed(QStringLiteral("714 Illegal MIME-type")); }

private:
    Renderer who;
};

class FakeDirectory : public RendererDirectory
{
public:
    QList<Renderer> listed;
    int searches = 0;
    FakePlayer remote;
    QStringList sink{QStringLiteral("http-get:*:video/mp2t:*"), QStringLiteral("http-get:*:video/mp4:*")};
    QPointer<QObject> made;
    FakeRenderer* last = nullptr;

    void search() override { ++searches; }
    [[nodiscard]] QList<Renderer> renderers() const override { return listed; }
    std::unique_ptr<CastPlayer> player(const QString& id) override
    {
        for (const Renderer& r : listed) {
            if (r.id == id) {
                auto p = std::make_unique<FakeRenderer>(r);
                p->state = &remote;
                p->protocols = sink;
                last = p.get();
                made = p.get();
                return p;
            }
        }
        return nullptr;
    }
    void add(const Renderer& r)
    {
        listed << r;
        emit changed();
    }
    void drop(const QString& id)
    {
        listed.removeIf([&](const Renderer& r) { return r.id == id; });
        emit gone(id);
    }
};

class CastControlTest : public orvelle::testing::SessionTest
{
protected:
    LessonServer server;
    FakeDirectory directory;
    QList<QString> copied;
    std::function<void(const QString&)> finishCopy;
    const Renderer tv{QStringLiteral("uuid:tv"), QStringLiteral("Living Room TV"), QStringLiteral("127.0.0.1")};
    QList<Lesson> course;
    CastControl control{{session, directory, server, scheduler, player, [](const Lesson& l, double) { return QUrl::fromLocalFile(l.url); },
                         [](const Lesson&) { return QStringLiteral("Opening Basics"); },
                         [this](const Lesson&) { return dir.write(QStringLiteral("poster.jpg"), "jpeg"); },
                         [this](const QString& ts, std::function<void(const QString&)> done) {
                             copied << ts;
                             finishCopy = std::move(done);
                         }}};

    Lesson lesson(const QString& name)
    {
        Lesson made;
        made.id = QStringLiteral("Courses/Opening Basics/") + name;
        made.url = dir.write(made.id, QByteArray(4000, 'x'));
        made.title = name;
        made.seconds = 600;
        return made;
    }
    void SetUp() override
    {
        course = {lesson(QStringLiteral("01 Start.ts")), lesson(QStringLiteral("02 Next.ts"))};
        directory.add(tv);
        coordinator.play(course[0], course);
        session.open();
        player.readDuration(600);
        player.time = 100;
        scheduler.advance(250ms);
    }
    // The renderer plays on for `ms`.
    void castFor(std::chrono::milliseconds ms)
    {
        for (auto left = ms; left > 0ms; left -= 250ms) {
            if (!directory.remote.paused)
                directory.remote.time += 0.25;
            scheduler.advance(250ms);
        }
    }
    void castToTv()
    {
        control.castTo(tv.id);
        ASSERT_TRUE(directory.last);
        directory.last->answer();
    }
};

} // namespace

TEST_F(CastControlTest, TheLessonGoesToTheRendererAndComesBackAtItsSecond)
{
    castToTv();
    ASSERT_TRUE(control.casting());
    EXPECT_EQ(&session.output(), directory.made.data());
    EXPECT_EQ(directory.remote.startedAt, 100) << "the renderer starts where the lesson was";
    EXPECT_FALSE(directory.remote.paused);
    EXPECT_TRUE(player.paused) << "this computer's player let go of it";
    EXPECT_GE(player.stops, 1);
    const QUrl item = directory.remote.item;
    EXPECT_EQ(item.host(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(item.path().contains(QLatin1String("/cast/")));
    EXPECT_EQ(directory.last->told.title, QStringLiteral("01 Start.ts"));
    EXPECT_EQ(directory.last->told.course, QStringLiteral("Opening Basics"));
    EXPECT_EQ(directory.last->told.mimeType, QStringLiteral("video/mp2t"));
    EXPECT_TRUE(directory.last->told.posterUrl.endsWith(QLatin1String("/poster.jpg"))) << directory.last->told.posterUrl.toStdString();
    EXPECT_EQ(CastControl::playingOnText(control.castName()), QStringLiteral("Playing on Living Room TV"));

    // The renderer's playhead is the lesson's, and it is recorded as it plays.
    directory.remote.length = 600;
    castFor(30s);
    EXPECT_NEAR(session.position(), 130, 0.3);
    EXPECT_NEAR(progress.entries().value(course[0].progressKey()).position, 130, 5.3);

    // Pausing and the next lesson go to the renderer.
    session.togglePlay();
    EXPECT_TRUE(directory.remote.paused);
    session.togglePlay();
    session.step(true);
    EXPECT_EQ(directory.last->told.title, QStringLiteral("02 Next.ts"));
    EXPECT_NE(directory.remote.item, item);
    directory.remote.time = 42;
    castFor(1s);

    control.backToComputer();
    EXPECT_FALSE(control.casting());
    EXPECT_EQ(&session.output(), &player);
    EXPECT_NEAR(player.startedAt, 43, 0.3) << "back at the renderer's second";
    EXPECT_FALSE(player.paused);
    EXPECT_FALSE(server.castAddress()) << "nothing is served on the network any more";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(directory.made) << "the renderer's player is gone";
}

// Each way a cast ends by itself brings the lesson back here at the same second, with one sentence.
TEST_F(CastControlTest, ARendererThatFailsHandsTheLessonBack)
{
    const struct
    {
        const char* what;
        bool askedForBytes;
        std::function<void()> fault;
        QString sentence;
    } cases[] = {
        {"went off the network", true, [this] { directory.last->vanish(); }, CastControl::goneText(tv.name)},
        {"left the directory", true, [this] { directory.drop(tv.id); }, CastControl::goneText(tv.name)},
        {"refused the lesson", true, [this] { directory.last->refuse(); }, CastControl::refusedText(tv.name)},
        {"never asked for a byte", false, [this] { directory.last->refuse(); }, CastControl::unreachableText(tv.name)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (directory.listed.isEmpty())
            directory.add(tv);
        castToTv();
        const double from = session.position();
        castFor(2s);
        const double at = session.position();
        EXPECT_NEAR(at, from + 2, 0.3);
        if (c.askedForBytes) {
            // What the renderer would do: fetch the lesson from the cast listener.
            const QUrl item = directory.remote.item;
            QProcess curl;
            curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"), item.toString()});
            ASSERT_TRUE(curl.waitForFinished());
            EXPECT_GT(server.castRequests(), 0);
        }
        c.fault();
        EXPECT_FALSE(control.casting());
        EXPECT_EQ(control.notice(), c.sentence);
        EXPECT_EQ(&session.output(), &player);
        EXPECT_EQ(player.startedAt, at);
        EXPECT_FALSE(player.paused) << "it plays on here";
        EXPECT_FALSE(server.castAddress());
        control.dismissNotice();
        EXPECT_TRUE(control.notice().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(directory.made);
    }
}

TEST_F(CastControlTest, WhatARendererPlays)
{
    const QString ts = QStringLiteral("/l/01 a.ts"), mp4 = QStringLiteral("/l/01 a.mp4");
    const struct
    {
        QStringList sink;
        CastControl::Fit ts, mp4;
    } cases[] = {
        {{}, CastControl::Fit::AsItIs, CastControl::Fit::AsItIs},
        {{QStringLiteral("http-get:*:video/mpegts:*"), QStringLiteral("http-get:*:video/quicktime:*")},
         CastControl::Fit::AsItIs,
         CastControl::Fit::AsItIs},
        {{QStringLiteral("http-get:*:video/mp4:DLNA.ORG_PN=AVC_MP4_BL_CIF15_AAC_520")},
         CastControl::Fit::NeedsMp4,
         CastControl::Fit::AsItIs},
        {{QStringLiteral("http-get:*:VIDEO/MP2T:*")}, CastControl::Fit::AsItIs, CastControl::Fit::Neither},
        {{QStringLiteral("http-get:*:audio/mpeg:*"), QStringLiteral("http-get:*:image/jpeg:*")},
         CastControl::Fit::Neither,
         CastControl::Fit::Neither},
        {{QStringLiteral("http-get:*:*:*")}, CastControl::Fit::AsItIs, CastControl::Fit::AsItIs},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CastControl::fit(ts, c.sink), c.ts) << c.sink.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(CastControl::fit(mp4, c.sink), c.mp4) << c.sink.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(CastControlTest, ATransportStreamGoesAsAnMp4CopyWhereOnlyThatPlays)
{
    directory.sink = {QStringLiteral("http-get:*:video/mp4:*")};
    castToTv();
    EXPECT_TRUE(control.copyOffered());
    EXPECT_EQ(control.notice(), CastControl::needsMp4Text(tv.name));
    EXPECT_EQ(&session.output(), &player) << "nothing is sent before the copy";
    control.makeCopy();
    EXPECT_TRUE(control.copying());
    ASSERT_EQ(copied, QList<QString>{course[0].url});
    finishCopy(dir.write(QStringLiteral("cache/01 Start.mp4"), "mp4"));
    EXPECT_EQ(&session.output(), directory.made.data());
    EXPECT_TRUE(directory.remote.item.path().endsWith(QLatin1String("/lesson.mp4")));
    EXPECT_EQ(directory.last->told.mimeType, QStringLiteral("video/mp4"));
    control.backToComputer();

    // A copy that fails leaves the lesson here.
    castToTv();
    control.makeCopy();
    finishCopy(QString());
    EXPECT_FALSE(control.casting());
    EXPECT_EQ(control.notice(), CastControl::copyFailedText());

    // A renderer that plays neither says so, and nothing is cast.
    directory.sink = {QStringLiteral("http-get:*:audio/mpeg:*")};
    castToTv();
    EXPECT_FALSE(control.casting());
    EXPECT_EQ(control.notice(), CastControl::neitherText(tv.name));
    EXPECT_FALSE(server.castAddress());
}

TEST_F(CastControlTest, TheListSaysWhileItLooksAndWhenNobodyAnswered)
{
    directory.drop(tv.id);
    EXPECT_EQ(control.looking(), CastControl::Looking::Idle);
    control.search();
    EXPECT_EQ(directory.searches, 1);
    EXPECT_EQ(control.looking(), CastControl::Looking::Searching);
    scheduler.advance(CastControl::answerWait);
    EXPECT_EQ(control.looking(), CastControl::Looking::Silent);
    directory.add(tv);
    EXPECT_EQ(control.looking(), CastControl::Looking::Answered);
}
