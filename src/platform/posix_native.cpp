// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "platform.hpp"
#include "posix_wait.hpp"

#include <unistd.h>

#include <cerrno>
#include <thread>

namespace pellumar::platform {

// A descriptor left non-blocking by whoever gave it to us (a shell, an editor, a test
// harness) is waited on in poll, which costs no CPU.
void wait_until_ready(int fd, short events)
{
    pollfd ready{fd, events, 0};
    while (poll(&ready, 1, -1) < 0 && errno == EINTR) {
    }
}

bool is_terminal(int fd)
{
    return isatty(fd) == 1;
}

void pause(std::chrono::milliseconds length)
{
    std::this_thread::sleep_for(length);
}

}  // namespace pellumar::platform
