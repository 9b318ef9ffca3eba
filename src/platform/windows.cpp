// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "platform.hpp"

#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <thread>

namespace pellumar::platform {
namespace {

// The handle itself, not the C runtime's stream: its text mode would turn "\n" into
// CR LF and stop reading at a 0x1A in a file, and the output must be byte for byte
// what it is everywhere else.
HANDLE handle_of(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool is_console(HANDLE handle)
{
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

std::string reason_for(DWORD error)
{
    char* text = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = length > 0 ? std::string(text, length) : "Windows error " + std::to_string(error);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) {
        reason.pop_back();
    }
    return reason;
}

// Whole reads and writes stay far below what a DWORD counts.
DWORD clamped(std::size_t size)
{
    return static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30));
}

}  // namespace

Transfer read_some(int fd, char* bytes, std::size_t size)
{
    const HANDLE handle = handle_of(fd);
    DWORD count = 0;
    if (ReadFile(handle, bytes, clamped(size), &count, nullptr) == 0) {
        const DWORD error = GetLastError();
        // The writer of a pipe closing it is the end of the input, not a failure.
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
            return {0, false, {}};
        }
        return {0, true, reason_for(error)};
    }
    // At a console, Ctrl+Z at the start of a line is the end of input, as every Windows
    // console program treats it; in a pipe or a file it is just a byte.
    if (count > 0 && bytes[0] == '\x1A' && is_console(handle)) {
        return {0, false, {}};
    }
    return {count, false, {}};
}

Transfer write_some(int fd, const char* bytes, std::size_t size)
{
    DWORD count = 0;
    if (WriteFile(handle_of(fd), bytes, clamped(size), &count, nullptr) == 0) {
        return {0, true, reason_for(GetLastError())};
    }
    if (count == 0) {
        return {0, true, reason_for(ERROR_WRITE_FAULT)};
    }
    return {count, false, {}};
}

bool is_terminal(int fd)
{
    return is_console(handle_of(fd));
}

void pause(std::chrono::milliseconds length)
{
    std::this_thread::sleep_for(length);
}

void write_to_standard_error(const std::string& text)
{
    DWORD count = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), clamped(text.size()), &count, nullptr);
}

}  // namespace pellumar::platform
