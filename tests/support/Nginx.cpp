/*
 * Runs a real nginx on a loopback port, with its configuration, logs and temporary paths in one
 * directory. The constructor picks a port, writes the configuration, starts the process and polls
 * until a connection succeeds; only then is the address filled in. When no attempt succeeds the
 * address stays empty, and a missing program or failed start leaves its reason as text. The
 * destructor stops the process, and requests are read back from the access log.
 */
#include "Nginx.h"

#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvelle::testing {

namespace {

// Binding to port 0 makes the kernel choose a free port, which getsockname then reports. The
// socket is closed before returning, so the port is not reserved. A failure gives 0.
quint16 freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool accepts(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

} // namespace

Nginx::Nginx(const QString& root, const QByteArray& serverExtra)
{
    const QString nginx =
        QStandardPaths::findExecutable(QStringLiteral("nginx"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    if (nginx.isEmpty()) {
        why = QStringLiteral("nginx is not installed (scripts/setup installs nginx-light)");
        return;
    }
    const QByteArray d = dir.path().toUtf8();
    // A port found free can be taken before nginx binds it: a few tries.
    for (int attempt = 0; attempt < 5 && address.isEmpty(); ++attempt) {
        const quint16 port = freePort();
        QFile conf(dir.filePath(QStringLiteral("nginx.conf")));
        if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate))
            break;
        // Without daemon and master modes the started process is the server itself, so its state
        // tells whether nginx still runs, and stopping it leaves no workers behind. The temporary
        // paths avoid the built-in defaults, which an ordinary user may be unable to write.
        conf.write("daemon off; master_process off; pid " + d + "/nginx.pid; error_log " + d +
                   "/error.log;\n"
                   "events { worker_connections 256; }\n"
                   "http {\n"
                   "  log_format plain '$request_method $uri $status';\n"
                   "  access_log " +
                   d +
                   "/access.log plain;\n"
                   "  sendfile on; default_type application/octet-stream;\n"
                   "  types { application/vnd.apple.mpegurl m3u8; video/mp2t ts; }\n"
                   "  client_body_temp_path " +
                   d + "/body; proxy_temp_path " + d + "/proxy; fastcgi_temp_path " + d +
                   "/fastcgi;\n"
                   "  uwsgi_temp_path " +
                   d + "/uwsgi; scgi_temp_path " + d +
                   "/scgi;\n"
                   "  server { listen 127.0.0.1:" +
                   QByteArray::number(port) + "; root \"" + root.toUtf8() + "\"; " + serverExtra +
                   " }\n"
                   "}\n");
        conf.close();
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(nginx, {QStringLiteral("-c"), conf.fileName(), QStringLiteral("-p"), dir.path(), QStringLiteral("-e"),
                              dir.filePath(QStringLiteral("error.log"))});
        // Waits about five seconds at most, 100 rounds of 50 ms, and gives up early if nginx
        // exits, as it does when it cannot bind the port.
        for (int i = 0; i < 100 && process.state() != QProcess::NotRunning; ++i) {
            if (accepts(port)) {
                address = QStringLiteral("http://127.0.0.1:%1").arg(port);
                break;
            }
            QThread::msleep(50);
        }
        if (address.isEmpty()) {
            process.kill();
            process.waitForFinished();
            QFile log(dir.filePath(QStringLiteral("error.log")));
            why = QStringLiteral("nginx did not start: ") + QString::fromUtf8(process.readAll());
            if (log.open(QIODevice::ReadOnly))
                why += QString::fromUtf8(log.readAll());
        }
    }
}

Nginx::~Nginx()
{
    // Asks for a normal stop first and kills only after five seconds without an exit.
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
        }
    }
}

QStringList Nginx::requests() const
{
    QFile log(dir.filePath(QStringLiteral("access.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace orvelle::testing
