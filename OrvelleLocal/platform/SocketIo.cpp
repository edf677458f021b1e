/*
 * Loops over recv and send until a whole request head is in or a whole buffer is out, retrying
 * calls that a signal interrupted.
 */
#include "SocketIo.h"

#include <cerrno>
#include <sys/socket.h>

namespace orvelle {

std::optional<QByteArray> SocketIo::readHead(int fd, std::size_t limit)
{
    QByteArray buffer;
    char block[65536];
    for (;;) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end >= 0)
            return buffer.left(end);
        // Checked after the search, so a head completed by the latest block is still returned.
        if (std::size_t(buffer.size()) > limit)
            return std::nullopt;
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
