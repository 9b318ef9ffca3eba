// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// What a POSIX program run by the kernel and one run by Node do differently is how they
// wait: posix_native.cpp and posix_node.cpp each define this, with is_terminal and
// pause of the platform interface.

#include <poll.h>

namespace pellumar::platform {

// Returns once fd is ready for events (POLLIN or POLLOUT) or hung up, or after a short
// wait where the system cannot tell; the call that follows says which.
void wait_until_ready(int fd, short events);

}  // namespace pellumar::platform
