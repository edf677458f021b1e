#include "SocketIo.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace orvelle {

UniqueFd SocketIo::listenOn(sockaddr_in& address, int backlog)
{
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int yes = 1;
    socklen_t length = sizeof address;
    if (!fd || ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
        ::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd.get(), backlog) != 0 ||
        ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        const int error = errno;
        fd.reset();
        errno = error;
    }
    return fd;
}

std::optional<QByteArray> SocketIo::readHead(int fd, std::size_t limit, std::chrono::milliseconds within)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + within;
    QByteArray buffer;
    char block[65536];
    for (;;) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end >= 0)
            return buffer.left(end);
        if (std::size_t(buffer.size()) > limit)
            return std::nullopt;
        if (within > std::chrono::milliseconds::zero()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left <= std::chrono::milliseconds::zero())
                return std::nullopt;
            pollfd ready{fd, POLLIN, 0};
            const int polled = ::poll(&ready, 1, int(std::min<qint64>(left.count(), 1 << 30)));
            if (polled < 0 && errno == EINTR)
                continue;
            if (polled <= 0)
                return std::nullopt;
        }
        const ssize_t n = ::recv(fd, block, sizeof block, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        buffer.append(block, n);
    }
}

bool SocketIo::sendAll(int fd, const char* data, std::size_t n, bool more)
{
    while (n > 0) {
        // MSG_NOSIGNAL turns a closed peer into an error return; SIGPIPE would by default end the
        // process.
        const ssize_t sent = ::send(fd, data, n, MSG_NOSIGNAL | (more ? MSG_MORE : 0));
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        n -= std::size_t(sent);
    }
    return true;
}

} // namespace orvelle
