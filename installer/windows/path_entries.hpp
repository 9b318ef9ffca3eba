// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

// The Windows PATH as the installer changes it: one folder added at the end, once, and
// taken out again, leaving every other byte as it was. Entries are separated by ';',
// and empty ones, a trailing ';' and entries such as %SystemRoot%\system32 are kept as
// they stand. Two entries name the same folder when they differ only in the case of
// ASCII letters or in one trailing backslash, as Windows compares folder names.
namespace pellumar::installer {

// Whether the two name the same folder.
bool same_folder(std::wstring_view first, std::wstring_view second);

// Whether one of path's entries names folder.
bool has_entry(std::wstring_view path, std::wstring_view folder);

// path, if it already has folder; else path with ";" and folder after it (folder
// alone, if path is empty).
std::wstring with_entry(std::wstring_view path, std::wstring_view folder);

// path with each entry that names folder taken out, together with the ';' before it
// (or after it, for the first entry), so that an entry with_entry added leaves the path
// byte for byte as it was before.
std::wstring without_entry(std::wstring_view path, std::wstring_view folder);

inline bool same_folder(std::wstring_view first, std::wstring_view second)
{
    const auto without_trailing_backslash = [](std::wstring_view name) {
        return name.ends_with(L'\\') ? name.substr(0, name.size() - 1) : name;
    };
    first = without_trailing_backslash(first);
    second = without_trailing_backslash(second);
    if (first.size() != second.size()) {
        return false;
    }
    const auto folded = [](wchar_t letter) {
        return letter >= L'A' && letter <= L'Z' ? static_cast<wchar_t>(letter - L'A' + L'a') : letter;
    };
    for (std::size_t index = 0; index < first.size(); ++index) {
        if (folded(first[index]) != folded(second[index])) {
            return false;
        }
    }
    return true;
}

inline bool has_entry(std::wstring_view path, std::wstring_view folder)
{
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(L';', start), path.size());
        if (same_folder(path.substr(start, end - start), folder)) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

inline std::wstring with_entry(std::wstring_view path, std::wstring_view folder)
{
    if (has_entry(path, folder)) {
        return std::wstring(path);
    }
    return path.empty() ? std::wstring(folder) : std::wstring(path) + L";" + std::wstring(folder);
}

inline std::wstring without_entry(std::wstring_view path, std::wstring_view folder)
{
    std::wstring kept;
    bool first_kept = true;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(L';', start), path.size());
        const std::wstring_view entry = path.substr(start, end - start);
        if (!same_folder(entry, folder)) {
            if (!first_kept) {
                kept += L';';
            }
            kept += entry;
            first_kept = false;
        }
        start = end + 1;
    }
    return kept;
}

}  // namespace pellumar::installer
