// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The Windows installer's PATH helper: adds a folder to the machine's PATH, or takes it
// out, at any length and leaving every other entry as it was. NSIS's own PATH code is
// not used: it cuts a PATH at its string limit (1,024 characters in Debian's build),
// which would lose the rest, and reads the installer's environment rather than the
// registry.
//
// Usage: pellumar-path add FOLDER | remove FOLDER
// Exits 0 when the PATH holds what was asked, 1 with a message on standard error.

#include "path_entries.hpp"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

const wchar_t* const environment_key = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

int fail(const char* what, LSTATUS status)
{
    std::fprintf(stderr, "pellumar-path: %s (error %ld)\n", what, static_cast<long>(status));
    return 1;
}

}  // namespace

int main()
{
    int argc = 0;
    wchar_t** const argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc != 3 || (std::wstring(argv[1]) != L"add" && std::wstring(argv[1]) != L"remove")) {
        std::fputs("usage: pellumar-path add FOLDER | remove FOLDER\n", stderr);
        return 1;
    }
    const bool adding = std::wstring(argv[1]) == L"add";
    const std::wstring folder = argv[2];

    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, environment_key, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key);
    if (status != ERROR_SUCCESS) {
        return fail("cannot open the machine's environment", status);
    }
    // The value keeps its type: REG_EXPAND_SZ, so that %SystemRoot% and its like still
    // expand, or REG_SZ where someone made it so.
    DWORD type = REG_EXPAND_SZ;
    DWORD bytes = 0;
    status = RegQueryValueExW(key, L"Path", nullptr, &type, nullptr, &bytes);
    std::wstring path;
    if (status == ERROR_SUCCESS) {
        path.resize(bytes / sizeof(wchar_t) + 1);
        status = RegQueryValueExW(key, L"Path", nullptr, &type, reinterpret_cast<BYTE*>(path.data()), &bytes);
        path.resize(bytes / sizeof(wchar_t));
        while (!path.empty() && path.back() == L'\0') {
            path.pop_back();
        }
    } else if (status == ERROR_FILE_NOT_FOUND) {
        status = ERROR_SUCCESS;
    }
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        RegCloseKey(key);
        return fail("cannot read the machine's PATH", status);
    }
    const std::wstring changed =
        adding ? pellumar::installer::with_entry(path, folder) : pellumar::installer::without_entry(path, folder);
    if (changed != path) {
        status = RegSetValueExW(key, L"Path", 0, type, reinterpret_cast<const BYTE*>(changed.c_str()),
                                static_cast<DWORD>((changed.size() + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) {
        return fail("cannot write the machine's PATH", status);
    }
    // Programs started from now on, by Explorer too, see the new PATH.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"), SMTO_ABORTIFHUNG,
                        5000, &result);
    return 0;
}
