// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// Run by Node, Emscripten's poll cannot wait on Node's descriptors, its sleep_for spins
// and its isatty says yes for every descriptor. Node's main thread may block in
// Atomics.wait, which costs no CPU, and Node knows which descriptor is a terminal.

#include "platform.hpp"
#include "posix_wait.hpp"

#include <emscripten.h>

namespace {

// The body is JavaScript, which the C++ formatter would fold.
// clang-format off
EM_JS(void, node_block, (int milliseconds), {
    Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, milliseconds);
});
// clang-format on
EM_JS(int, node_is_terminal, (int fd), { return require("tty").isatty(fd) ? 1 : 0; });

}  // namespace

namespace pellumar::platform {

void wait_until_ready(int, short)
{
    node_block(10);
}

bool is_terminal(int fd)
{
    return node_is_terminal(fd) == 1;
}

void pause(std::chrono::milliseconds length)
{
    node_block(static_cast<int>(length.count()));
}

}  // namespace pellumar::platform
