// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "console_platform.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Run by Node, Emscripten's poll cannot wait on Node's descriptors, its sleep_for spins
// and its isatty says yes for every descriptor. Node's main thread may block in
// Atomics.wait, which costs no CPU, and Node knows which descriptor is a terminal.
EM_JS(void, node_block, (int milliseconds), {
    Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, milliseconds);
});
EM_JS(int, node_is_terminal, (int fd), { return require("tty").isatty(fd) ? 1 : 0; });
#endif

namespace console::platform {
namespace {

bool would_block(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

// A descriptor left non-blocking by whoever gave it to us (a shell, an editor, a test
// harness) is waited on; the wait ends when it is ready or hung up, and the call that
// follows tells which.
void wait_until_ready(int fd, short events)
{
#ifdef __EMSCRIPTEN__
    static_cast<void>(fd);
    static_cast<void>(events);
    node_block(10);  // the call that follows tells whether the descriptor is ready
#else
    pollfd ready{fd, events, 0};
    while (poll(&ready, 1, -1) < 0 && errno == EINTR) {
    }
#endif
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

bool is_terminal(int fd)
{
#ifdef __EMSCRIPTEN__
    return node_is_terminal(fd) == 1;
#else
    return isatty(fd) == 1;
#endif
}

void pause(std::chrono::milliseconds length)
{
#ifdef __EMSCRIPTEN__
    node_block(static_cast<int>(length.count()));
#else
    std::this_thread::sleep_for(length);
#endif
}

void write_to_standard_error(const std::string& text)
{
    [[maybe_unused]] const auto ignored = ::write(STDERR_FILENO, text.data(), text.size());
}

}  // namespace console::platform
