#include "cardhost/CardHost.h"
#include "card/DebugReport.h"
#include "card/DownloadActivityAttributes.h"
#include "platform/ActivityRecords.h"
#include "platform/CardFrame.h"
#include "platform/CardHostLink.h"
#include "platform/HostActivityService.h"
#include "platform/ManualScheduler.h"
#include "support/CardHostProcess.h"
#include "support/DesktopSettings.h"
#include "support/SessionBus.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace orvelle;
using namespace std::chrono_literals;
using orvelle::testing::cardHostProcess;
using orvelle::testing::TempDir;
using orvelle::testing::waitUntil;

namespace {

ActivityService::Content content(const char* state, std::optional<QDateTime> stale = std::nullopt)
{
    return {QByteArray(state), stale, 0};
}

QByteArray frameOf(const QByteArray& body)
{
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian(quint32(body.size()), frame.data());
    return frame + body;
}

// Frames come whole, split over reads or several at once; anything that is not a JSON object
// within the size limit is refused.
TEST(CardFrame, TakesWholeMessagesAndRefusesTheRest)
{
    const QByteArray one = CardFrame::encode({{QStringLiteral("op"), QStringLiteral("list")}});
    const QByteArray two = CardFrame::encode({{QStringLiteral("op"), QStringLiteral("hello")}});
    QJsonObject message;
    QByteArray buffer = one.left(3);
    EXPECT_EQ(CardFrame::take(buffer, message), CardFrame::Status::NeedMore);
    buffer = one.left(one.size() - 1);
    EXPECT_EQ(CardFrame::take(buffer, message), CardFrame::Status::NeedMore);
    buffer = one + two;
    ASSERT_EQ(CardFrame::take(buffer, message), CardFrame::Status::Message);
    EXPECT_EQ(message.value(QLatin1String("op")).toString(), QStringLiteral("list"));
    ASSERT_EQ(CardFrame::take(buffer, message), CardFrame::Status::Message);
    EXPECT_EQ(message.value(QLatin1String("op")).toString(), QStringLiteral("hello"));
    EXPECT_TRUE(buffer.isEmpty());

    for (const QByteArray& bad : {frameOf("[1,2]"), frameOf("{\"op\":"), frameOf("not json"), QByteArray("\xff\xff\xff\xff", 4),
                                  frameOf(QByteArray(CardFrame::maximum + 1, ' '))}) {
        QByteArray b = bad;
        EXPECT_EQ(CardFrame::take(b, message), CardFrame::Status::Malformed) << bad.left(16).toHex().constData();
    }
}

TEST(CardFrame, RequestsSurviveTheirEncodingAndBadOnesAreRefused)
{
    CardRequest request;
    request.op = CardRequest::Op::Request;
    request.attributes = "{\"startedAt\":1}";
    request.content = content("{\"lessonsLeft\":2}", QDateTime::fromMSecsSinceEpoch(1'700'000'090'000, Qt::UTC));
    const auto back = CardRequest::decode(request.encoded());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->op, CardRequest::Op::Request);
    EXPECT_EQ(back->attributes, request.attributes);
    EXPECT_EQ(back->content, request.content);

    CardRequest end;
    end.op = CardRequest::Op::End;
    end.id = 7;
    end.dismissal.after = QDateTime::fromMSecsSinceEpoch(1'700'000'006'000, Qt::UTC);
    const auto endBack = CardRequest::decode(end.encoded());
    ASSERT_TRUE(endBack);
    EXPECT_EQ(endBack->id, 7U);
    EXPECT_EQ(endBack->content, std::nullopt);
    EXPECT_EQ(endBack->dismissal.after, end.dismissal.after);

    CardRequest front;
    front.op = CardRequest::Op::Front;
    front.front = true;
    const auto frontBack = CardRequest::decode(front.encoded());
    ASSERT_TRUE(frontBack);
    EXPECT_EQ(frontBack->op, CardRequest::Op::Front);
    EXPECT_EQ(frontBack->front, true);

    auto object = [](const char* json) { return QJsonDocument::fromJson(json).object(); };
    for (const char* bad :
         {"{}", "{\"op\":\"launch\"}", "{\"op\":\"update\",\"id\":3}", "{\"op\":\"update\",\"id\":0,\"content\":{\"state\":\"e30=\"}}",
          "{\"op\":\"update\",\"id\":\"3\",\"content\":{\"state\":\"e30=\"}}",
          "{\"op\":\"update\",\"id\":3.5,\"content\":{\"state\":\"e30=\"}}",
          "{\"op\":\"request\",\"attributes\":\"%%%\",\"content\":{\"state\":\"e30=\"}}",
          "{\"op\":\"request\",\"attributes\":\"e30=\",\"content\":{\"state\":\"e30=\",\"staleDate\":\"soon\"}}",
          "{\"op\":\"request\",\"attributes\":\"e30=\",\"content\":{\"state\":\"e30=\",\"relevance\":\"high\"}}",
          "{\"op\":\"request\",\"attributes\":\"e30=\",\"content\":[]}", "{\"op\":\"end\",\"id\":2,\"dismissAfter\":true}",
          "{\"op\":\"front\"}", "{\"op\":\"front\",\"front\":1}", "{\"op\":\"list\",\"front\":true}"})
        EXPECT_EQ(CardRequest::decode(object(bad)), std::nullopt) << bad;
}

// A card is active until its stale date passes without news, stale after; an ended card stays with
// its final content until its dismissal time and is then removed.
TEST(ActivityRecords, KeepCardsUntilTheirDismissal)
{
    ManualClock clock;
    ActivityRecords records(clock);
    const auto a = records.request("attributes", content("first", clock.now().addSecs(90)));
    const auto b = records.request("attributes", content("other"));
    EXPECT_EQ(records.ids(), (QList<ActivityRecords::Id>{a, b})) << "oldest first";
    EXPECT_EQ(records.state(a), ActivityService::State::Active);
    clock.advance(91s);
    EXPECT_EQ(records.state(a), ActivityService::State::Stale);
    EXPECT_TRUE(records.update(a, content("second", clock.now().addSecs(90))));
    EXPECT_EQ(records.state(a), ActivityService::State::Active);

    EXPECT_TRUE(records.end(a, content("final"), {clock.now().addSecs(6)}));
    EXPECT_EQ(records.state(a), ActivityService::State::Ended);
    EXPECT_EQ(records.record(a)->content.state, QByteArray("final"));
    EXPECT_FALSE(records.update(a, content("late"))) << "an ended card keeps its final content";
    EXPECT_EQ(records.sweep(), std::optional(6000ms));
    clock.advance(5999ms);
    EXPECT_EQ(records.sweep(), std::optional(1ms));
    clock.advance(1ms);
    EXPECT_EQ(records.sweep(), std::nullopt);
    EXPECT_EQ(records.state(a), ActivityService::State::Dismissed);
    EXPECT_EQ(records.ids(), (QList<ActivityRecords::Id>{b}));

    EXPECT_TRUE(records.end(b, std::nullopt, {}));
    EXPECT_TRUE(records.empty()) << "an immediate dismissal removes the card at once";
    EXPECT_FALSE(records.end(b, std::nullopt, {}));
}

// The running cards of an app that went away go at once (its downloads stopped with it); its final
// card stays until its dismissal, another app's cards stay. Only the connection that requested a
// card updates or ends it.
TEST(ActivityRecords, DropTheRunningCardsOfAnAppThatWentAway)
{
    ManualClock clock;
    ActivityRecords records(clock);
    const auto running = records.request("a", content("running"), 1);
    const auto finished = records.request("a", content("running"), 1);
    const auto others = records.request("a", content("running"), 2);
    EXPECT_FALSE(records.update(running, content("not yours"), 3));
    EXPECT_FALSE(records.end(running, content("not yours"), {}, 2));
    EXPECT_EQ(records.record(running)->content.state, QByteArray("running"));
    EXPECT_TRUE(records.update(running, content("later"), 1));
    EXPECT_TRUE(records.end(finished, content("final"), {clock.now().addSecs(6)}, 1));
    EXPECT_TRUE(records.disown(1));
    EXPECT_EQ(records.ids(), (QList<ActivityRecords::Id>{finished, others}));
    EXPECT_EQ(records.state(running), ActivityService::State::Dismissed);
    EXPECT_FALSE(records.disown(1)) << "nothing more to drop";
    EXPECT_FALSE(records.disown(0)) << "cards with no owner stay";
}

// The host's answers and its end: the final card goes 6 s after it ended, and the host asks to end
// once nothing came for a while after that.
TEST(CardHost, AnswersAndEndsWhenNoCardIsLeft)
{
    ManualClock clock;
    ManualScheduler scheduler(clock);
    CardHost host(QString(), clock, scheduler);
    int idle = 0, changes = 0;
    QObject::connect(&host, &CardHost::idle, [&] { ++idle; });
    QObject::connect(&host, &CardHost::changed, [&] { ++changes; });
    CardRequest request;
    request.op = CardRequest::Op::Request;
    request.attributes = "a";
    request.content = content("running");
    const qint64 id = host.answer(request).value(QLatin1String("id")).toInteger();
    ASSERT_GE(id, 1);
    CardRequest end;
    end.op = CardRequest::Op::End;
    end.id = ActivityService::Id(id);
    end.content = content("final");
    end.dismissal.after = clock.now().addSecs(6);
    EXPECT_TRUE(host.answer(end).value(QLatin1String("ok")).toBool());
    CardRequest list;
    list.op = CardRequest::Op::List;
    EXPECT_EQ(host.answer(list).value(QLatin1String("states")).toArray(), QJsonArray{QStringLiteral("ended")});
    scheduler.advance(6001ms);
    EXPECT_TRUE(host.answer(list).value(QLatin1String("ids")).toArray().isEmpty()) << "gone 6 s after it ended";
    EXPECT_EQ(idle, 0);
    scheduler.advance(CardHost::lingerAfterLast);
    EXPECT_EQ(idle, 1);
    EXPECT_EQ(changes, 3) << "added, ended, removed";
    CardRequest unknown = end;
    unknown.id = 99;
    EXPECT_FALSE(host.answer(unknown).value(QLatin1String("ok")).toBool());
}

// The real host process with the app's client: it is started by the first card, keeps the cards,
// shrugs off malformed and oversized frames, refuses a second host, and after being killed is
// started again by the next change.
TEST(CardHost, TheHostProcessKeepsTheAppsCards)
{
    TempDir dir;
    const QString socketPath = dir / QStringLiteral("run/orvelle-card/socket");
    HostActivityService service(QStringLiteral(ORVELLE_CARD_HOST), socketPath);
    EXPECT_TRUE(service.areActivitiesEnabled());
    EXPECT_TRUE(service.activities().isEmpty()) << "reading does not start the host";
    EXPECT_FALSE(QFileInfo::exists(socketPath));

    const auto made = service.request("attributes", content("running"));
    ASSERT_TRUE(std::holds_alternative<ActivityService::Id>(made)) << std::get<QString>(made).toStdString();
    const auto id = std::get<ActivityService::Id>(made);
    EXPECT_EQ(service.activities(), QList<ActivityService::Id>{id});
    EXPECT_EQ(service.state(id), ActivityService::State::Active);
    struct stat folder
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(socketPath).absolutePath()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700U) << "only the user reaches the socket";
    struct stat socketFile
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(socketPath).constData(), &socketFile), 0);
    EXPECT_TRUE(S_ISSOCK(socketFile.st_mode));
    EXPECT_EQ(socketFile.st_mode & 0777, 0600U);

    // Garbage, then a frame over the limit: each closes its own connection, the host goes on.
    for (const QByteArray& bad : {frameOf("nonsense"), QByteArray("\x7f\xff\xff\xff", 4) + QByteArray(1000, 'x')}) {
        QLocalSocket raw;
        raw.connectToServer(socketPath);
        ASSERT_TRUE(raw.waitForConnected(1000));
        raw.write(bad);
        raw.waitForBytesWritten(1000);
        EXPECT_TRUE(raw.state() == QLocalSocket::UnconnectedState || raw.waitForDisconnected(3000)) << "the connection was closed";
    }
    EXPECT_EQ(service.state(id), ActivityService::State::Active) << "the host kept running";

    // An app that ends its card as it quits: the end arrives with the connection's close, and is
    // kept (the final card shows until its dismissal) rather than dropped with the app's cards.
    {
        QLocalSocket quitting;
        quitting.connectToServer(socketPath);
        ASSERT_TRUE(quitting.waitForConnected(1000));
        CardRequest request;
        request.op = CardRequest::Op::Request;
        request.attributes = "attributes";
        request.content = content("running");
        quitting.write(CardFrame::encode(request.encoded()));
        ASSERT_TRUE(quitting.waitForReadyRead(3000));
        QByteArray answer = quitting.readAll();
        QJsonObject made;
        ASSERT_EQ(CardFrame::take(answer, made), CardFrame::Status::Message);
        CardRequest end;
        end.op = CardRequest::Op::End;
        end.id = ActivityService::Id(made.value(QLatin1String("id")).toInteger());
        end.content = content("final");
        end.dismissal.after = QDateTime::currentDateTimeUtc().addSecs(60);
        quitting.write(CardFrame::encode(end.encoded()));
        quitting.disconnectFromServer(); // writes what is pending, then closes
        ASSERT_TRUE(quitting.state() == QLocalSocket::UnconnectedState || quitting.waitForDisconnected(3000));
        EXPECT_TRUE(waitUntil([&] { return service.state(end.id) == ActivityService::State::Ended; }, 3000))
            << "the final card of an app that quit is kept";
        service.end(end.id, std::nullopt, {});
    }

    QProcess second;
    second.start(QStringLiteral(ORVELLE_CARD_HOST), {QStringLiteral("--socket"), socketPath});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 1) << "one host per user";
    EXPECT_TRUE(second.readAllStandardError().contains("another card host is running"));

    // Killed mid-download: the next change starts a new host, which knows no card.
    const qint64 pid = cardHostProcess(socketPath);
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return service.activities().isEmpty(); }, 3000));
    service.update(id, content("later"));
    EXPECT_EQ(service.state(id), ActivityService::State::Dismissed) << "the new host never had it";
    const auto again = service.request("attributes", content("again"));
    ASSERT_TRUE(std::holds_alternative<ActivityService::Id>(again));
    service.end(std::get<ActivityService::Id>(again), std::nullopt, {});
    EXPECT_TRUE(service.activities().isEmpty());
    // With nothing left the host ends by itself.
    EXPECT_TRUE(waitUntil(
        [&] {
            QLocalSocket probe;
            probe.connectToServer(socketPath);
            return !probe.waitForConnected(100);
        },
        10000));
}

// The host's socket is the user's alone: its folder is made and checked without following links,
// inside a folder no one else may write to, and there is no host at all without a runtime folder
// (never a shared temporary one).
TEST(CardHost, ItsSocketIsTheUsersAlone)
{
    TempDir dir;
    ManualClock clock;
    ManualScheduler scheduler(clock);
    QDir().mkpath(dir / QStringLiteral("elsewhere"));
    QDir().mkpath(dir / QStringLiteral("run"));
    ASSERT_TRUE(QFile::link(dir / QStringLiteral("elsewhere"), dir / QStringLiteral("run/orvelle-card")));
    QDir().mkpath(dir / QStringLiteral("shared"));
    ASSERT_EQ(::chmod(QFile::encodeName(dir / QStringLiteral("shared")).constData(), 01777), 0);
    struct Case
    {
        QString socket;
        const char* why;
    };
    for (const Case& c : {Case{dir / QStringLiteral("run/orvelle-card/socket"), "is not the user's own"},
                          Case{dir / QStringLiteral("shared/orvelle-card/socket"), "is not the user's own"},
                          Case{QString(), "there is no runtime folder for it"}}) {
        CardHost host(c.socket, clock, scheduler);
        QString why;
        EXPECT_FALSE(host.listen(&why)) << c.socket.toStdString();
        EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
    }
    EXPECT_TRUE(QDir(dir / QStringLiteral("elsewhere")).isEmpty()) << "nothing made through the link";
    EXPECT_FALSE(QFileInfo::exists(dir / QStringLiteral("shared/orvelle-card")));

    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_TRUE(HostActivityService::defaultSocket().isEmpty());
    HostActivityService none(QStringLiteral(ORVELLE_CARD_HOST), HostActivityService::defaultSocket());
    const auto refused = none.request("attributes", content("running"));
    qputenv("XDG_RUNTIME_DIR", runtime);
    ASSERT_TRUE(std::holds_alternative<QString>(refused));
    EXPECT_EQ(std::get<QString>(refused), QStringLiteral("there is no runtime folder for the card host (XDG_RUNTIME_DIR is not set)"));
}

// The host stays bounded whatever its connections do: a frame begun must end in time, connections
// beyond the limit are closed, and only a program of the same user is answered.
TEST(CardHost, ItsConnectionsAreBounded)
{
    TempDir dir;
    ManualClock clock;
    ManualScheduler scheduler(clock);
    const QString socketPath = dir / QStringLiteral("run/orvelle-card/socket");
    CardHost host(socketPath, clock, scheduler);
    QString why;
    ASSERT_TRUE(host.listen(&why)) << why.toStdString();
    auto closed = [](QLocalSocket& s) {
        return waitUntil(
            [&] {
                s.waitForReadyRead(1);
                return s.state() == QLocalSocket::UnconnectedState;
            },
            2000);
    };

    QLocalSocket half;
    half.connectToServer(socketPath);
    ASSERT_TRUE(half.waitForConnected(1000));
    half.write(frameOf("{\"op\":\"list\"}").left(6));
    half.flush();
    waitUntil([] { return false; }, 100); // the host reads the half frame
    EXPECT_EQ(half.state(), QLocalSocket::ConnectedState);
    scheduler.advance(CardHost::frameWithin);
    EXPECT_TRUE(closed(half)) << "a half-sent frame is not waited on past its time";

    std::vector<std::unique_ptr<QLocalSocket>> many;
    for (std::size_t i = 0; i < CardHost::connectionLimit + 4; ++i) {
        many.push_back(std::make_unique<QLocalSocket>());
        many.back()->connectToServer(socketPath);
        ASSERT_TRUE(many.back()->waitForConnected(1000)) << i;
        waitUntil([] { return false; }, 5); // the host takes it
    }
    waitUntil([] { return false; }, 200);
    const auto open = std::count_if(many.begin(), many.end(), [](const auto& s) {
        s->waitForReadyRead(10);
        return s->state() == QLocalSocket::ConnectedState;
    });
    EXPECT_EQ(std::size_t(open), CardHost::connectionLimit);
    many.clear();

    // Another user's program that reaches the socket (its folder opened up, as root can) is closed
    // unanswered.
    if (::getuid() != 0)
        GTEST_SKIP() << "another user's connection needs root to make";
    for (const QString& folder : {dir.path(), dir / QStringLiteral("run"), dir / QStringLiteral("run/orvelle-card")})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0711), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(socketPath).constData(), 0777), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(4);
        const QByteArray hello = frameOf("{\"op\":\"hello\"}");
        (void)!::write(fd, hello.constData(), size_t(hello.size()));
        char byte = 0;
        ::_exit(::read(fd, &byte, 1) > 0 ? 1 : 0); // 0: closed without an answer
    }
    int status = -1;
    ASSERT_TRUE(waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 5000));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "another user's program was answered";
}

// The diagnostics ask a running host once, briefly, and start none: a host that takes the
// connection but does not answer (stopped) is reported as such, not as "everything in place".
TEST(LiveActivityInspector, AHostThatDoesNotAnswerIsSaidSo)
{
    HostActivityService service(QStringLiteral(ORVELLE_CARD_HOST), HostActivityService::defaultSocket());
    const auto made = service.request("attributes", content("running"));
    ASSERT_TRUE(std::holds_alternative<ActivityService::Id>(made)) << std::get<QString>(made).toStdString();
    EXPECT_EQ(LiveActivityInspector::readHost(std::nullopt, QStringLiteral("com.quellin.orvellelocal")).cards,
              QStringList{QStringLiteral("active")});
    const qint64 pid = cardHostProcess(HostActivityService::defaultSocket());
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGSTOP);
    const LiveActivityReport stopped = LiveActivityInspector::readHost(std::nullopt, QStringLiteral("com.quellin.orvellelocal"));
    ::kill(pid_t(pid), SIGKILL);
    ::kill(pid_t(pid), SIGCONT);
    EXPECT_EQ(stopped.verdict(), LiveActivityReport::Verdict::Silent);
    EXPECT_EQ(stopped.sentence(), QStringLiteral("The card host does not answer (it may be stopped), so no card can be drawn now."));
}

// The app's link to the host: its calls return at once, the host gets every change on the link's
// thread, a killed host is replaced by the next change (which brings the card back with its latest
// content), and an end reaches it.
TEST(CardHostLink, HandsTheCardsToTheHostAndOutlivesIt)
{
    TempDir dir;
    const QString socketPath = dir / QStringLiteral("run/orvelle-card/socket");
    const HostActivityService host(QStringLiteral(ORVELLE_CARD_HOST), socketPath);
    auto hostStates = [&] {
        CardRequest list;
        list.op = CardRequest::Op::List;
        const auto answer = host.call(list, false);
        const QJsonArray states = answer ? answer->value(QLatin1String("states")).toArray() : QJsonArray{QStringLiteral("no host")};
        return QJsonDocument(states).toJson(QJsonDocument::Compact).toStdString();
    };
    const Clock& clock = SystemClock::shared(); // the host reads the real time
    CardHostLink link(QStringLiteral(ORVELLE_CARD_HOST), socketPath, clock);
    const auto made = link.request("attributes", content("first", clock.now().addSecs(90)));
    ASSERT_TRUE(std::holds_alternative<ActivityService::Id>(made));
    const auto id = std::get<ActivityService::Id>(made);
    EXPECT_EQ(link.state(id), ActivityService::State::Active) << "known at once, before the host answered";
    link.flush();
    EXPECT_EQ(hostStates(), R"(["active"])") << "the first card started the host";
    EXPECT_EQ(link.trouble(), std::nullopt);

    const qint64 pid = cardHostProcess(socketPath);
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGKILL);
    // Gone, socket and all: a process's command line goes before its descriptors are closed.
    ASSERT_TRUE(waitUntil(
        [&] {
            QLocalSocket probe;
            probe.connectToServer(socketPath);
            return cardHostProcess(socketPath) == 0 && !probe.waitForConnected(100);
        },
        3000));
    link.update(id, content("second", clock.now().addSecs(90)));
    link.flush();
    EXPECT_EQ(hostStates(), R"(["active"])") << "a new host, given the card again";
    EXPECT_EQ(link.state(id), ActivityService::State::Active);

    link.end(id, content("final"), {clock.now().addSecs(3600)});
    link.flush();
    EXPECT_EQ(hostStates(), R"(["ended"])");
    EXPECT_EQ(link.state(id), ActivityService::State::Ended);
    link.end(id, std::nullopt, {});
    link.flush();
    EXPECT_EQ(link.activities(), QList<ActivityService::Id>{});
    EXPECT_EQ(hostStates(), "[]");
}

// A host on its way out (crashed, its socket not closed yet) still takes connections and closes
// them unanswered: the app's next change, which finds its old connection broken and then reaches
// the dying host, starts a new host instead of giving up.
TEST(HostActivityService, StartsANewHostPastOneThatIsGoingAway)
{
    TempDir dir;
    const QString socketPath = dir / QStringLiteral("run/socket");
    ASSERT_TRUE(QDir().mkpath(dir / QStringLiteral("run")));
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listening, 4), 0);
    std::thread dying([&] {
        ::close(::accept(listening, nullptr, nullptr));
        const int last = ::accept(listening, nullptr, nullptr);
        ::close(listening); // gone before the last connection is seen to close
        ::unlink(path.constData());
        ::close(last);
    });
    HostActivityService service(QStringLiteral(ORVELLE_CARD_HOST), socketPath);
    const auto made = service.request("attributes", content("running"));
    dying.join();
    ASSERT_TRUE(std::holds_alternative<ActivityService::Id>(made)) << std::get<QString>(made).toStdString();
    EXPECT_EQ(service.state(std::get<ActivityService::Id>(made)), ActivityService::State::Active) << "a new host keeps it";
    service.end(std::get<ActivityService::Id>(made), std::nullopt, {});
}

// A host that cannot be started (no program, or one that never answers): the cards go on in the
// process and the link says why.
TEST(CardHostLink, KeepsTheCardsWhenNoHostCanBeStarted)
{
    TempDir dir;
    const struct
    {
        QString program;
        QString trouble;
    } cases[] = {
        {dir / QStringLiteral("missing/orvelle-card"),
         QStringLiteral("the card host %1 could not be started").arg(dir / QStringLiteral("missing/orvelle-card"))},
        {QStringLiteral("/bin/true"), QStringLiteral("the card host did not answer")},
    };
    for (const auto& c : cases) {
        ManualClock clock;
        CardHostLink link(c.program, dir / QStringLiteral("run/socket"), clock, 300ms);
        int told = 0;
        QObject::connect(&link, &CardHostLink::troubleChanged, [&] { ++told; });
        EXPECT_TRUE(link.areActivitiesEnabled());
        const auto id = std::get<ActivityService::Id>(link.request("attributes", content("first")));
        link.flush();
        EXPECT_EQ(link.trouble(), c.trouble) << c.program.toStdString();
        EXPECT_EQ(told, 1);
        link.update(id, content("second"));
        link.flush();
        EXPECT_EQ(told, 1) << "no retry within " << CardHostLink::retryAfter.count() << " s, nothing new to tell";
        EXPECT_EQ(link.state(id), ActivityService::State::Active) << "kept in the process";
        link.end(id, std::nullopt, {});
        EXPECT_EQ(link.state(id), ActivityService::State::Dismissed);
    }
}

} // namespace

namespace {

// The host loads the widget plug-in only when its manifest vouches for every file, and says so in
// its hello: a copy with one byte changed is refused, and the host still keeps cards.
TEST(CardHost, LoadsTheWidgetOnlyWhenItsManifestMatches)
{
    TempDir dir;
    for (const bool tamper : {false, true}) {
        const QString folder = dir / (tamper ? QStringLiteral("changed") : QStringLiteral("whole"));
        QDir().mkpath(folder);
        for (const QString& name : QDir(QStringLiteral(ORVELLE_WIDGET_DIR)).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELLE_WIDGET_DIR "/") + name, folder + QLatin1Char('/') + name));
        if (tamper) {
            QFile library(folder + QStringLiteral("/OrvelleLocalWidget.so"));
            ASSERT_TRUE(library.open(QIODevice::ReadWrite));
            library.seek(100);
            library.write("\x01", 1);
        }
        const QString socketPath = folder + QStringLiteral("-run/socket");
        ASSERT_TRUE(QProcess::startDetached(QStringLiteral(ORVELLE_CARD_HOST),
                                            {QStringLiteral("--socket"), socketPath, QStringLiteral("--widget"), folder}));
        HostActivityService service(QStringLiteral(ORVELLE_CARD_HOST), socketPath);
        CardRequest hello;
        hello.op = CardRequest::Op::Hello;
        std::optional<QJsonObject> answer;
        ASSERT_TRUE(waitUntil([&] { return (answer = service.call(hello, false)).has_value(); }, 5000));
        const QJsonObject widget = answer->value(QLatin1String("widget")).toObject();
        EXPECT_TRUE(widget.value(QLatin1String("present")).toBool());
        EXPECT_EQ(widget.value(QLatin1String("verified")).toBool(), !tamper);
        EXPECT_EQ(widget.value(QLatin1String("loaded")).toBool(), !tamper);
        EXPECT_EQ(widget.value(QLatin1String("identifier")).toString(), QStringLiteral("com.quellin.orvellelocal.widget"));
        if (tamper) {
            EXPECT_EQ(widget.value(QLatin1String("problem")).toString(),
                      QStringLiteral("OrvelleLocalWidget.so does not match the manifest"));
        }
        const auto made = service.request("attributes", content("running"));
        ASSERT_TRUE(std::holds_alternative<ActivityService::Id>(made));
        service.end(std::get<ActivityService::Id>(made), std::nullopt, {}); // the host ends on its own

        // The extension check shows only what a loaded plug-in draws.
        QProcess check;
        check.start(QStringLiteral(ORVELLE_CARD_HOST), {QStringLiteral("--check"), QStringLiteral("--widget"), folder});
        if (tamper) {
            ASSERT_TRUE(check.waitForFinished(10000));
            EXPECT_EQ(check.exitCode(), 1);
            EXPECT_TRUE(check.readAllStandardError().contains("the widget plug-in was not loaded: OrvelleLocalWidget.so does not match"));
        } else {
            ASSERT_TRUE(waitUntil([&] { return check.canReadLine(); }, 10000));
            EXPECT_EQ(check.readLine(), "com.quellin.orvellelocal.widget 0.1.0: Extension loaded\n");
            check.kill();
            check.waitForFinished();
        }
    }
}

} // namespace

namespace {

// What the host says it shows (Hello's "shown"), or nothing when no host answers.
QJsonObject shownBy(const HostActivityService& host)
{
    CardRequest hello;
    hello.op = CardRequest::Op::Hello;
    const auto answer = host.call(hello, false);
    return answer ? answer->value(QLatin1String("shown")).toObject() : QJsonObject();
}

// The app says whether it is in front: with its first card to a host it starts, and to a running
// host when that changes. The host does not draw the card over the app meanwhile.
TEST(CardHostLink, TellsTheHostWhetherTheAppIsInFront)
{
    TempDir dir;
    const QString socketPath = dir / QStringLiteral("run/socket");
    const HostActivityService host(QStringLiteral(ORVELLE_CARD_HOST), socketPath);
    auto shown = [&] { return shownBy(host); };
    const Clock& clock = SystemClock::shared();
    CardHostLink link(QStringLiteral(ORVELLE_CARD_HOST), socketPath, clock);
    link.setAppInFront(true);
    using State = orvelle::DownloadActivityAttributes::ContentState;
    const QByteArray state = State{1, 1, 4, 1000, QStringLiteral("Wave Control"), std::nullopt, false, std::nullopt}.encode();
    ASSERT_TRUE(std::holds_alternative<ActivityService::Id>(link.request("{}", {state, std::nullopt, 0})));
    link.flush();
    EXPECT_TRUE(shown().value(QLatin1String("appInFront")).toBool()) << "told with the first card";
    EXPECT_FALSE(shown().value(QLatin1String("visible")).toBool());
    link.setAppInFront(false);
    link.flush();
    EXPECT_TRUE(waitUntil([&] { return shown().value(QLatin1String("visible")).toBool(); }, 3000)) << "drawn once the app is away";
}

// On Wayland a window can neither put itself at the screen's corner nor stay above the others:
// the host keeps the card and the tray entry carries it, and no card window is drawn. Run by
// ctest's wayland-card, on a compositor of its own.
TEST(CardHost, OnWaylandTheTrayCarriesTheCard)
{
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("wayland"))
        GTEST_SKIP() << "for a Wayland session (ctest's wayland-card)";
    TempDir dir;
    HostActivityService service(QStringLiteral(ORVELLE_CARD_HOST), dir / QStringLiteral("run/socket"));
    using State = orvelle::DownloadActivityAttributes::ContentState;
    const auto made = service.request(
        "{}", {State{1, 1, 4, 1000, QStringLiteral("Wave Control"), std::nullopt, false, std::nullopt}.encode(), std::nullopt, 0});
    ASSERT_TRUE(std::holds_alternative<ActivityService::Id>(made)) << std::get<QString>(made).toStdString();
    const QJsonObject shown = shownBy(service);
    EXPECT_FALSE(shown.value(QLatin1String("visible")).toBool()) << QJsonDocument(shown).toJson().constData();
    EXPECT_FALSE(shown.value(QLatin1String("tray")).toString().isEmpty()) << "the tray entry carries it";
}

// The card follows the desktop's look: on its light colours where the desktop is light, back on
// the dark ones when the desktop turns dark, while the card is up.
TEST(CardHost, TheCardFollowsTheDesktopsLightOrDarkLook)
{
    if (!orvelle::testing::privateSessionBus())
        GTEST_SKIP() << "no dbus-daemon here";
    orvelle::testing::DesktopSettings desktop(2); // light
    TempDir dir;
    HostActivityService service(QStringLiteral(ORVELLE_CARD_HOST), dir / QStringLiteral("run/socket"));
    using State = orvelle::DownloadActivityAttributes::ContentState;
    const auto made = service.request(
        "{}", {State{1, 1, 4, 1000, QStringLiteral("Wave Control"), std::nullopt, false, std::nullopt}.encode(), std::nullopt, 0});
    ASSERT_TRUE(std::holds_alternative<ActivityService::Id>(made));
    QJsonObject shown = shownBy(service);
    ASSERT_TRUE(shown.value(QLatin1String("visible")).toBool()) << QJsonDocument(shown).toJson().constData();
    EXPECT_TRUE(shown.value(QLatin1String("light")).toBool());
    desktop.change(1u);
    EXPECT_TRUE(waitUntil([&] { return !shownBy(service).value(QLatin1String("light")).toBool(true); }, 5000)) << "dark again";
}

// The host draws the newest card from the widget's texts: the lesson's title and its percentage,
// "Paused" while paused, the final state when ended, and nothing once the card is gone.
TEST(CardHost, DrawsTheNewestCard)
{
    TempDir dir;
    const QString socketPath = dir / QStringLiteral("run/socket");
    HostActivityService service(QStringLiteral(ORVELLE_CARD_HOST), socketPath);
    auto shown = [&] { return shownBy(service); };
    using State = orvelle::DownloadActivityAttributes::ContentState;
    const auto made = service.request(
        "{}",
        {State{2, 7, 9, 3'000'000, QStringLiteral("Wave Control"), QStringLiteral("Roaming"), false, QStringLiteral("2 min left")}.encode(),
         std::nullopt, 0});
    ASSERT_TRUE(std::holds_alternative<ActivityService::Id>(made));
    const auto id = std::get<ActivityService::Id>(made);
    QJsonObject card = shown();
    ASSERT_TRUE(card.value(QLatin1String("visible")).toBool()) << QJsonDocument(card).toJson().constData();
    EXPECT_EQ(card.value(QLatin1String("title")).toString(), QStringLiteral("Wave Control"));
    // Not drawn over the app while the app is in front.
    auto appInFront = [&](bool front) {
        CardRequest r;
        r.op = CardRequest::Op::Front;
        r.front = front;
        ASSERT_TRUE(service.call(r, false));
    };
    appInFront(true);
    EXPECT_FALSE(shown().value(QLatin1String("visible")).toBool());
    EXPECT_TRUE(shown().value(QLatin1String("appInFront")).toBool());
    appInFront(false);
    EXPECT_TRUE(shown().value(QLatin1String("visible")).toBool());
    EXPECT_EQ(card.value(QLatin1String("percent")).toString(), QStringLiteral("78%"));
    EXPECT_EQ(card.value(QLatin1String("footnote")).toString(), QStringLiteral("Roaming \u00b7 2 min left"));

    service.update(id,
                   {State{2, 8, 9, 3'500'000, QStringLiteral("Wave Control"), std::nullopt, true, std::nullopt}.encode(), std::nullopt, 0});
    card = shown();
    EXPECT_EQ(card.value(QLatin1String("header")).toString(), QStringLiteral("Paused"));
    EXPECT_EQ(card.value(QLatin1String("percent")).toString(), QStringLiteral("89%"));
    EXPECT_EQ(card.value(QLatin1String("icon")).toString(), QStringLiteral("pause.circle.fill"));

    service.end(id,
                ActivityService::Content{
                    State{0, 9, 9, 4'000'000, QStringLiteral("Wave Control"), std::nullopt, false, std::nullopt}.encode(), std::nullopt, 0},
                {QDateTime::currentDateTimeUtc().addSecs(60)});
    card = shown();
    EXPECT_EQ(card.value(QLatin1String("percent")).toString(), QStringLiteral("100%")) << "the final state, until its dismissal";
    EXPECT_EQ(card.value(QLatin1String("header")).toString(), QStringLiteral("0 lessons left \u00b7 4.0 MB"));
    service.end(id, std::nullopt, {});
    EXPECT_FALSE(shown().value(QLatin1String("visible")).toBool()) << "gone with the card";
}

} // namespace
