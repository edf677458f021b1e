#pragma once

#include "UniqueFd.h"

#include <QByteArray>

#include <chrono>
#include <cstddef>
#include <optional>

struct sockaddr_in;

namespace orvelle {

// Blocking socket helpers shared by the loopback servers.
struct SocketIo
{
    // Reads until the blank line that ends an HTTP request head; returns the bytes before it, or
    // nothing when the peer stops, fails or sends more than `limit` bytes without one. With `within`,
    // the whole head must arrive in that time (a peer that trickles it cannot hold the connection).
    [[nodiscard]] static std::optional<QByteArray> readHead(int fd, std::size_t limit,
                                                            std::chrono::milliseconds within = std::chrono::milliseconds::zero());
    // A listening TCP socket on `address`, its port filled in (0 asks the system for one); none,
    // with errno set, when it cannot be made.
    [[nodiscard]] static UniqueFd listenOn(sockaddr_in& address, int backlog);
    // Sends every byte (MSG_MORE when more follows at once); false when the peer is gone.
    static bool sendAll(int fd, const char* data, std::size_t n, bool more = false);
};

} // namespace orvelle
