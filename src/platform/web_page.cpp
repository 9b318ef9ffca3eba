// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "platform.hpp"

#include <emscripten.h>

#include <algorithm>

// The calculator in a web page. The page's script (web/page.js) makes the module with
// createPellumar and gives it three functions, which are the whole contract:
// - readLine(size): a promise of the next text handed over (a line with its line end,
//   or what Ctrl+D sends without one), as a Uint8Array of at most size bytes (the rest of a longer line comes with the
//   next calls); an empty array is the end of input. A read waits for it through Asyncify, so that the page stays
//   responsive while the calculator waits in the middle of main.
// - showOutput(bytes): the calculator's output, UTF-8 in pieces of any size, to be
//   shown at once.
// - onExit(): the run has ended.
// The page edits the line and echoes it after its prompt; the calculator sees a
// console in line mode, and every write shows at once.

namespace {

// The bodies of these functions are JavaScript, which the C++ formatter would fold.
// Up to size bytes of the next line entered; 0 at the end of input.
// clang-format off
EM_ASYNC_JS(int, read_from_page, (char* bytes, int size), {
    const line = await Module.readLine(size);
    HEAPU8.set(line, bytes);
    return line.length;
});
// clang-format on

// clang-format off
EM_JS(void, write_to_page, (const char* bytes, int size), {
    Module.showOutput(HEAPU8.slice(bytes, bytes + size));
});
// clang-format on

// clang-format off
EM_JS(void, report_to_page, (const char* text), {
    console.error(UTF8ToString(text));
});
// clang-format on

int clamped(std::size_t size)
{
    return static_cast<int>(std::min<std::size_t>(size, 1U << 30));
}

}  // namespace

namespace pellumar::platform {

Transfer read_some(int, char* bytes, std::size_t size)
{
    return {static_cast<std::size_t>(read_from_page(bytes, clamped(size))), false, {}};
}

Transfer write_some(int, const char* bytes, std::size_t size)
{
    const int count = clamped(size);
    write_to_page(bytes, count);
    return {static_cast<std::size_t>(count), false, {}};
}

bool is_terminal(int)
{
    return true;
}

void pause(std::chrono::milliseconds length)
{
    emscripten_sleep(static_cast<unsigned>(length.count()));
}

void write_to_standard_error(const std::string& text)
{
    report_to_page(text.c_str());
}

}  // namespace pellumar::platform
