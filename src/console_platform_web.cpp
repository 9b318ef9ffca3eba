// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "console_platform.hpp"

#include <emscripten.h>

#include <algorithm>

// The page is the terminal (web/page.js): it echoes what is typed, edits the line, and
// hands over each line as Enter ends it. A read waits for that through Asyncify, so
// that the page stays responsive while the calculator waits in the middle of main.

namespace {

// Up to size bytes of the next line entered; 0 at the end of input.
EM_ASYNC_JS(int, read_from_page, (char* bytes, int size), {
    const line = await Module.readLine(size);
    HEAPU8.set(line, bytes);
    return line.length;
});

EM_JS(void, write_to_page, (const char* bytes, int size), {
    Module.showOutput(HEAPU8.slice(bytes, bytes + size));
});

EM_JS(void, report_to_page, (const char* text), {
    console.error(UTF8ToString(text));
});

int clamped(std::size_t size)
{
    return static_cast<int>(std::min<std::size_t>(size, 1U << 30));
}

}  // namespace

namespace console::platform {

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

}  // namespace console::platform
