#pragma once

#include <unistd.h>

#include <utility>

namespace orvelle {

// A file descriptor this object owns: closed when the object goes, unless released.
class UniqueFd
{
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    [[nodiscard]] int get() const { return fd; }
    [[nodiscard]] bool valid() const { return fd >= 0; }
    explicit operator bool() const { return valid(); }
    // Hands the descriptor over; this object holds none after.
    int release() { return std::exchange(fd, -1); }
    // Closes the descriptor held, if any, and holds `next`. False when the close failed: for a file
    // written to, the last of its data may not have reached it.
    bool reset(int next = -1)
    {
        const int old = std::exchange(fd, next);
        return old < 0 || ::close(old) == 0;
    }

private:
    int fd = -1;
};

} // namespace orvelle
