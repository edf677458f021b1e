/*
 * Repackages a transport stream as MP4, plays it in headless Chromium and reads the outcome from
 * the page the browser prints. Chromium prints the page once it has loaded, so a small local
 * server holds back the answer to the last script until the video reports its end, and a request
 * from the page itself releases it. The server has to be listening before the page is written,
 * because the page contains its port.
 */
#include "media/TSRemux.h"
#include "support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Holds the page's last script back until the page reports the video's end (or a time-out), so
// headless Chromium dumps the page only after playback, which runs in real time.
class Gate
{
public:
    // Binds to the loopback address with the port left at zero, so the system picks a free one
    // that getsockname() then reports. The thread starts last, when the socket is listening and
    // port is set.
    Gate()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // getsockname() reads this as the buffer's size and writes back the length used.
        socklen_t length = sizeof address;
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd, 8);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        thread = std::thread([this] { loop(); });
    }
    // The order matters. Opening the gate frees handlers that are still waiting, and shutdown()
    // makes the blocked accept() return, so that join() can finish. The socket is closed after
    // that, because its number could otherwise be reused while the loop still calls accept() on
    // it.
    ~Gate()
    {
        {
            std::lock_guard guard(lock);
            open = true;
            stopping = true;
        }
        opened.notify_all();
        ::shutdown(fd, SHUT_RDWR);
        thread.join();
        ::close(fd);
    }
    quint16 port = 0;

private:
    void loop()
    {
        std::vector<std::thread> handlers;
        // Each connection gets its own thread, since the held script request blocks its handler
        // while the request that releases it has to be served. The loop ends when accept() fails,
        // which the destructor brings about.
        for (int c; (c = ::accept(fd, nullptr, nullptr)) >= 0;)
            handlers.emplace_back([this, c] { handle(c); });
        // Handlers use the members of this object, so all of them have to end before it can be
        // destroyed.
        for (auto& h : handlers)
            h.join();
    }
    void handle(int c)
    {
        char buffer[4096];
        const ssize_t n = ::recv(c, buffer, sizeof buffer - 1, 0);
        // A failed read returns -1, which is raised to 0 and gives an empty request. That is then
        // treated like any other request that is not /ended.
        const std::string request(buffer, std::size_t(std::max<ssize_t>(n, 0)));
        if (request.find("GET /ended") == 0) {
            std::lock_guard guard(lock);
            open = true;
            opened.notify_all();
        } else {
            std::unique_lock guard(lock);
            // Sleeping releases the lock, so the /ended handler can take it. After 20 seconds the
            // reply goes out anyway, and a page that never reported is printed with its last state
            // instead of hanging the test.
            opened.wait_for(guard, std::chrono::seconds(20), [this] { return open; });
        }
        // An empty script is enough, as only the moment of its arrival matters. The zero length
        // tells the browser that the answer is complete.
        const char reply[] = "HTTP/1.1 200 OK\r\nContent-Type: application/javascript\r\nAccess-Control-Allow-Origin: *\r\n"
                             "Content-Length: 0\r\nConnection: close\r\n\r\n";
        ::send(c, reply, sizeof reply - 1, MSG_NOSIGNAL);
        ::close(c);
    }

    int fd = -1;
    // Started in the constructor's body, not its initialiser, so the members declared below are
    // ready before the thread uses them.
    std::thread thread;
    // Guards the two flags below; the condition variable waits on it.
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;
    bool stopping = false;
};

// A repackaged lesson plays to its end in a real browser.
TEST(BrowserPlayback, ChromiumPlaysTheMp4ToItsEnd)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    ASSERT_FALSE(chromium.isEmpty()) << "needs Debian's chromium (scripts/setup installs it)";
    orvelle::testing::TempDir dir;
    const auto outcome = orvelle::TSRemux::toMP4(QStringLiteral(ORVELLE_FIXTURES "/media/h264-aac.ts"), dir / QStringLiteral("v.mp4"), {},
                                                 [] { return false; });
    // A double means the repackaging succeeded; any other outcome ends the test before a browser
    // is started.
    ASSERT_TRUE(std::holds_alternative<double>(outcome));

    Gate gate;
    const QString gateUrl = QStringLiteral("http://127.0.0.1:%1").arg(gate.port);
    // One arg() call fills both places where the server's address stands. The waiting script comes
    // last, so the video and its listeners exist before loading stalls. The end, an error and a
    // refused play() each write their text first and then release the gate, so a failure is
    // reported without waiting for the time-out.
    dir.write(QStringLiteral("index.html"), QStringLiteral(R"(<!doctype html><html><body>
<video id="v" src="v.mp4" muted autoplay playsinline></video><div id="state">waiting</div>
<script>
const v = document.getElementById('v'), s = document.getElementById('state');
const release = () => fetch('%1/ended', {mode: 'no-cors'}).catch(() => {});
v.addEventListener('ended', () => { s.textContent = 'ended at ' + v.currentTime.toFixed(2) + ' of ' + v.duration.toFixed(2); release(); });
v.addEventListener('error', () => { s.textContent = 'error ' + (v.error && v.error.code); release(); });
v.play().catch(e => { s.textContent = 'no play: ' + e; release(); });
</script>
<script src="%1/wait.js"></script>
</body></html>)")
                                                .arg(gateUrl)
                                                .toUtf8());

    // A fresh profile keeps the user's own browser data out of the run. Declared before the
    // process, it is removed after the process is gone.
    orvelle::testing::TempDir profile;
    QProcess browser;
    browser.start(chromium,
                  {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                   QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
                   QStringLiteral("--disable-sync"), QStringLiteral("--no-first-run"), QStringLiteral("--user-data-dir=") + profile.path(),
                   QStringLiteral("--autoplay-policy=no-user-gesture-required"), QStringLiteral("--allow-file-access-from-files"),
                   QStringLiteral("--dump-dom"), QStringLiteral("file://") + dir / QStringLiteral("index.html")});
    // Longer than the gate's 20 seconds, so a video that stalls normally shows up as a wrong state
    // below and not as a browser that never finished.
    ASSERT_TRUE(browser.waitForFinished(60000));
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    const qsizetype at = dom.indexOf(QStringLiteral("<div id=\"state\">"));
    ASSERT_GE(at, 0) << dom.toStdString();
    // 16 is the length of the opening tag searched for above. The text runs from there to the next
    // angle bracket, giving for example ended at 2.00 of 2.00.
    const QString state = dom.mid(at + 16, dom.indexOf(QLatin1Char('<'), at + 16) - at - 16);
    EXPECT_TRUE(state.startsWith(QStringLiteral("ended at "))) << state.toStdString();
}

} // namespace
