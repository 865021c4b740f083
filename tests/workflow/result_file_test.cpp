// The result file and the program's own path as Windows gives them to the workflow: a file another program
// holds open or has locked in part is in use (the run reads it again after a pause), every other failure
// to read is not; and a program whose path is longer than MAX_PATH gets its whole path, and a clear error
// for a result path of 260 code units or more.
#include "CredentialRules.h"
#include "Win32SystemServices.h"
#include "build_path.h"
#include "file_tree.h"
#include "toolkit/system_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

struct THandleCloser {
    void operator()(HANDLE h) const {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, THandleCloser>;

// A folder of its own under the temporary folder, removed with everything in it at the end.
class TScratchFolder {
public:
    TScratchFolder() {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH, temp);
        FPath = std::wstring(temp) + L"corvalin-result-file-" + std::to_wstring(GetCurrentProcessId());
        RemoveTree(FPath);
        CreateDirectoryW(FPath.c_str(), nullptr);
    }
    ~TScratchFolder() { RemoveTree(FPath); }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const std::wstring& Path() const { return FPath; }
    // A path of exactly `length` code units in this folder, ending in `\name`, through as many folders
    // (of at most 200 code units each) as that takes; the folders are made.
    std::wstring PathOfLength(size_t length, const std::wstring& name) const {
        std::wstring folder = FPath;
        // What is left to make of "\folder" parts; a part of no code unit at all cannot be made.
        size_t left = length - FPath.size() - 1 - name.size();
        while (left > 1) {
            size_t part = std::min<size_t>(200, left - 1);
            if (left - (part + 1) == 1) --part;
            folder += L"\\" + std::wstring(part, L'd');
            CreateDirectoryW(folder.c_str(), nullptr);
            left -= part + 1;
        }
        return folder + L"\\" + name;
    }

private:
    std::wstring FPath;
};

void WriteBytes(const std::wstring& path, const std::vector<unsigned char>& bytes) {
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr));
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

enum class TRead { Bytes, InUse, Error };

// What ReadAllBytes made of the file: its bytes, "in use", or another error, whose text is kept.
TRead Read(const std::wstring& path, const std::vector<unsigned char>& expected,
           std::wstring* error = nullptr) {
    try {
        const std::vector<unsigned char> bytes = TWin32SystemServices().ReadAllBytes(path);
        EXPECT_EQ(bytes, expected);
        return TRead::Bytes;
    } catch (const EFileInUse&) {
        return TRead::InUse;
    } catch (const Exception& e) {
        if (error) *error = e.Message();
        return TRead::Error;
    }
}

UniqueHandle OpenForReading(const std::wstring& path) {
    return UniqueHandle(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
}

// The file open for reading, with a range of it locked (LockFileEx's flags: exclusive, or shared).
UniqueHandle LockedRange(const std::wstring& path, DWORD flags, DWORD offset, DWORD length) {
    UniqueHandle file = OpenForReading(path);
    OVERLAPPED range{};
    range.Offset = offset;
    EXPECT_TRUE(LockFileEx(file.get(), flags | LOCKFILE_FAIL_IMMEDIATELY, 0, length, 0, &range));
    return file;
}

const std::vector<unsigned char> kResult = {0xFF, 0xFE, '0', 0, '1', 0, 'a', 0, 'b', 0, '\r', 0, '\n', 0};

// Another program's hold on the file, as the console has while it writes it, or a tool (a virus scanner,
// a backup) that reads or locks it; the hold ends when the handle goes.
TEST(ResultFileRead, HeldOrLockedIsInUseUntilLetGo) {
    const struct {
        const char* name;
        std::function<UniqueHandle(const std::wstring&)> hold;
        TRead whileHeld;
    } cases[] = {
        {"open for writing",
         [](const std::wstring& path) {
             return UniqueHandle(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                             nullptr, OPEN_EXISTING, 0, nullptr));
         },
         TRead::InUse},
        {"a byte range locked",
         [](const std::wstring& path) { return LockedRange(path, LOCKFILE_EXCLUSIVE_LOCK, 4, 4); },
         TRead::InUse},
        {"a byte range locked for reading alone",
         [](const std::wstring& path) { return LockedRange(path, 0, 0, 8); }, TRead::Bytes},
        {"open for reading", [](const std::wstring& path) { return OpenForReading(path); }, TRead::Bytes},
    };
    const TScratchFolder folder;
    const std::wstring path = folder.Path() + L"\\Corvalin.out";
    WriteBytes(path, kResult);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            const UniqueHandle held = c.hold(path);
            ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
            EXPECT_EQ(Read(path, kResult), c.whileHeld);
        }
        EXPECT_EQ(Read(path, kResult), TRead::Bytes) << "once let go";
    }
}

TEST(ResultFileRead, MissingFileIsAnErrorNotAFileInUse) {
    const TScratchFolder folder;
    std::wstring error;
    EXPECT_EQ(Read(folder.Path() + L"\\Corvalin.out", {}, &error), TRead::Error);
    EXPECT_EQ(error.rfind(L"Cannot open file \"" + folder.Path() + L"\\Corvalin.out\". ", 0), 0u) << error;
}

// The program's own path through its whole length, the result file beside it, and the read refused from
// 260 code units on, as Windows refuses it to a program that does not declare long paths. Wine cannot start
// a program from such a path, so a library loaded from it stands in for the program.
TEST(LongPaths, WholePathOfTheProgramAndAClearErrorForItsResultFrom260CodeUnits) {
    const TScratchFolder folder;
    const std::wstring module = BuildTreePath(STAND_IN_MODULE);
    for (const size_t length : {size_t(259), size_t(260), size_t(261), size_t(600)}) {
        SCOPED_TRACE(testing::Message() << "a path of " << length << " code units");
        const std::wstring exe = folder.PathOfLength(length, L"Corvalin.dll");
        ASSERT_EQ(exe.size(), length);
        ASSERT_TRUE(CopyFileW(module.c_str(), exe.c_str(), FALSE));
        const HMODULE loaded = LoadLibraryW(exe.c_str());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(ModuleFileName(loaded), exe);
        FreeLibrary(loaded);

        const std::wstring psFile = GetPsFile(exe);
        WriteBytes(psFile, kResult);
        std::wstring error;
        if (psFile.size() < MAX_PATH) {
            EXPECT_EQ(Read(psFile, kResult), TRead::Bytes);
        } else {
            EXPECT_EQ(Read(psFile, kResult, &error), TRead::Error);
            EXPECT_EQ(error.rfind(L"Cannot open file \"" + psFile + L"\". ", 0), 0u) << error;
            EXPECT_GT(error.size(), psFile.size() + 20) << "the system's description follows";
            EXPECT_TRUE(Exists(psFile)) << "a file that could not be read stays";
        }
    }
}

} // namespace
