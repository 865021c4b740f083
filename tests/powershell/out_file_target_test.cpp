// Where the console's redirection writes, as Windows PowerShell 5.1's Out-File -FilePath does: a path
// with wildcard characters must match exactly one existing item, so a result file not yet there cannot be
// written into a folder whose name has brackets, and another item the pattern matches is taken instead.
#include "console_process.h"
#include "out_file_target.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void MakeFolder(const std::wstring& path) {
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << "error " << GetLastError();
}

void MakeFile(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    CloseHandle(file);
}

TEST(OutFileTarget, WildcardPathsResolveAgainstWhatExists) {
    const struct {
        const char* name;
        // What exists beforehand, under the scratch folder, in order: a folder where the path ends in a
        // backslash, else an empty file.
        std::vector<const wchar_t*> made;
        const wchar_t* target; // under the scratch folder
        const wchar_t* path;   // where the file goes, under the scratch folder; nullptr: nowhere
        const wchar_t* failure;
    } cases[] = {
        {"plain path", {L"\\Tools\\"}, L"\\Tools\\Corvalin.out", L"\\Tools\\Corvalin.out", nullptr},
        {"brackets, no file yet",
         {L"\\F [RDP]\\"},
         L"\\F [RDP]\\Corvalin.out",
         nullptr,
         L"did not resolve to a file"},
        {"brackets matching another folder's file",
         {L"\\F [RDP]\\", L"\\F R\\", L"\\F R\\Corvalin.out"},
         L"\\F [RDP]\\Corvalin.out",
         L"\\F R\\Corvalin.out",
         nullptr},
        {"a closing bracket alone, its own file there",
         {L"\\a]b\\", L"\\a]b\\Corvalin.out"},
         L"\\a]b\\Corvalin.out",
         L"\\a]b\\Corvalin.out",
         nullptr},
        {"two files matched",
         {L"\\f1.out", L"\\f2.out"},
         L"\\f[12].out",
         nullptr,
         L"resolved to more than one file"},
        {"an unclosed bracket", {L"\\a[b\\"}, L"\\a[b\\x.out", nullptr, L"pattern is not valid: a[b"},
        {"escaped brackets, no file yet: the path as written",
         {L"\\q`[1`]\\"},
         L"\\q`[1`]\\Corvalin.out",
         L"\\q`[1`]\\Corvalin.out",
         nullptr},
        {"escaped brackets naming an existing file: that file",
         {L"\\q[1]\\", L"\\q[1]\\Corvalin.out"},
         L"\\q`[1`]\\Corvalin.out",
         L"\\q[1]\\Corvalin.out",
         nullptr},
        {"a doubled backtick naming an existing file: that file",
         {L"\\t`b\\", L"\\t`b\\Corvalin.out"},
         L"\\t``b\\Corvalin.out",
         L"\\t`b\\Corvalin.out",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TScratchDirectory scratch(L"target");
        for (const std::wstring item : c.made) {
            if (item.back() == L'\\')
                MakeFolder(scratch.Path() + item.substr(0, item.size() - 1));
            else
                MakeFile(scratch.Path() + item);
        }
        const TOutFileTarget target = ResolveOutFileTarget(scratch.Path() + c.target);
        if (c.path) {
            EXPECT_EQ(target.failure, L"");
            EXPECT_EQ(target.path, scratch.Path() + c.path);
        } else {
            EXPECT_EQ(target.path, L"");
            EXPECT_NE(target.failure.find(c.failure), std::wstring::npos) << "failure: " << target.failure;
        }
    }
}

} // namespace
