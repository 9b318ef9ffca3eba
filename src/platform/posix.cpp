// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "platform.hpp"
#include "posix_wait.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace pellumar::platform {
namespace {

bool would_block(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

template <typename Call>
Transfer transfer(int fd, short events, Call call)
{
    for (;;) {
        const ssize_t count = call();
        if (count >= 0) {
            return {static_cast<std::size_t>(count), false, {}};
        }
        if (would_block(errno)) {
            wait_until_ready(fd, events);
        } else if (errno != EINTR) {
            return {0, true, std::strerror(errno)};
        }
    }
}

}  // namespace

Transfer read_some(int fd, char* bytes, std::size_t size)
{
    return transfer(fd, POLLIN, [&] { return ::read(fd, bytes, size); });
}

Transfer write_some(int fd, const char* bytes, std::size_t size)
{
    // A closed pipe, or a file grown to its size limit, must surface as a failed write
    // that we report, not as a silent death.
    [[maybe_unused]] static const bool signals_ignored = [] {
        std::signal(SIGPIPE, SIG_IGN);
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    Transfer written = transfer(fd, POLLOUT, [&] { return ::write(fd, bytes, size); });
    if (!written.failed && written.count == 0) {
        return {0, true, std::strerror(EIO)};
    }
    return written;
}

void write_to_standard_error(const std::string& text)
{
    [[maybe_unused]] const auto ignored = ::write(STDERR_FILENO, text.data(), text.size());
}

}  // namespace pellumar::platform
