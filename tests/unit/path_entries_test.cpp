// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "path_entries.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace pellumar::installer;

namespace {

const std::wstring folder = L"C:\\Program Files\\Pellumar\\bin";

// PATHs without the folder: the install adds it once, and the uninstall gives back the
// same bytes, however the PATH was written.
TEST(PathEntries, AnAddedFolderIsTakenOutToTheSameBytes)
{
    // Built in steps: with _FORTIFY_SOURCE, g++ 12 warns falsely on std::wstring + L"...".
    std::wstring long_path(1400, L'x');
    long_path.append(L";C:\\y");
    const std::wstring paths[] = {
        L"",
        L"C:\\Windows\\system32",
        L"%SystemRoot%\\system32;%SystemRoot%;C:\\Tools",
        L"C:\\a;;C:\\b",
        L"C:\\a;C:\\b;",
        L";;",
        L"C:\\Program Files\\Pellumar",
        L"C:\\Program Files\\Pellumar\\binaries;D:\\Program Files\\Pellumar\\bin",
        long_path,
    };
    for (const std::wstring& path : paths) {
        const std::wstring installed = with_entry(path, folder);
        EXPECT_TRUE(has_entry(installed, folder));
        EXPECT_FALSE(has_entry(path, folder));
        EXPECT_EQ(installed, path.empty() ? folder : path + L";" + folder);
        EXPECT_EQ(without_entry(installed, folder), path);
    }
}

TEST(PathEntries, AFolderAlreadyThereIsKeptOnceAndTakenOutWherever)
{
    const struct {
        std::wstring path;
        std::wstring without;
    } cases[] = {
        {folder, L""},
        {L"C:\\a;" + folder, L"C:\\a"},
        {folder + L";C:\\a", L"C:\\a"},
        {L"C:\\a;" + folder + L";C:\\b", L"C:\\a;C:\\b"},
        {L"C:\\a;c:\\program files\\PELLUMAR\\BIN;C:\\b", L"C:\\a;C:\\b"},
        {L"C:\\a;" + folder + L"\\;C:\\b", L"C:\\a;C:\\b"},
        {folder + L";C:\\a;" + folder, L"C:\\a"},
        {L"C:\\a;;" + folder + L";", L"C:\\a;;"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(has_entry(c.path, folder));
        EXPECT_EQ(with_entry(c.path, folder), c.path) << "an upgrade must not add the folder twice";
        EXPECT_EQ(without_entry(c.path, folder), c.without);
    }
}

TEST(PathEntries, FoldersAreTheSameButForAsciiCaseAndOneTrailingBackslash)
{
    EXPECT_TRUE(same_folder(L"C:\\Tools", L"c:\\tools"));
    EXPECT_TRUE(same_folder(L"C:\\AZ", L"c:\\az"));   // both ends of the letters folded
    EXPECT_FALSE(same_folder(L"C:\\@[", L"C:\\`{"));  // and what lies next to them not
    EXPECT_TRUE(same_folder(L"C:\\Tools\\", L"C:\\Tools"));
    EXPECT_FALSE(same_folder(L"C:\\Tools\\\\", L"C:\\Tools"));
    EXPECT_FALSE(same_folder(L"C:\\Tools2", L"C:\\Tools"));
    EXPECT_FALSE(same_folder(L"", L"C:\\Tools"));
    EXPECT_FALSE(same_folder(L"C:\\\u00c4", L"C:\\\u00e4"));
}

}  // namespace
