/*
 * Makes a copy of a program in a fresh folder under the temporary folder and removes that folder
 * again when the object is destroyed. The constructor builds the folder, copies the program in as
 * Corvalin.exe and copies any extra files beside it. Files() then reports what is in the folder at
 * that moment.
 */
#include "program_copy.h"

#include "driver.h"
#include "file_tree.h"
#include "program_paths.h"

#include <windows.h>

namespace e2e {

namespace {

// Keeps what follows the last backslash. With no backslash, find_last_of gives npos, and npos + 1
// wraps to 0, so "a.dll" is returned whole.
std::wstring FileName(const std::wstring& path) {
    return path.substr(path.find_last_of(L'\\') + 1);
}

} // namespace

TProgramCopy::TProgramCopy(const std::wstring& folder, const std::vector<std::wstring>& besideIt,
                           const std::wstring& program) {
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH, temp);
    // The process id keeps test programs running side by side out of each other's way.
    FRoot = std::wstring(temp) + L"corvalin-e2e-" + std::to_wstring(::GetCurrentProcessId());
    // CreateDirectoryW fails on an existing folder, so anything an earlier killed run with the
    // same id left behind is cleared first.
    RemoveTree(FRoot);
    FFolder = FRoot + L"\\" + folder;
    if (!::CreateDirectoryW(FRoot.c_str(), nullptr) || !::CreateDirectoryW(FFolder.c_str(), nullptr))
        throw driver::DriverError(L"cannot make the folder " + FFolder);
    FExe = FFolder + L"\\Corvalin.exe";
    // An empty `program` means the built Corvalin.
    const std::wstring source = program.empty() ? CorvalinPath() : program;
    // With fail-if-exists set to TRUE, two files in `besideIt` with the same file name make the
    // second copy fail, and the constructor throws.
    if (!::CopyFileW(source.c_str(), FExe.c_str(), TRUE))
        throw driver::DriverError(L"cannot copy " + source + L" into " + FFolder);
    for (const std::wstring& file : besideIt)
        if (!::CopyFileW(file.c_str(), (FFolder + L"\\" + FileName(file)).c_str(), TRUE))
            throw driver::DriverError(L"cannot copy " + file + L" into " + FFolder);
}

TProgramCopy::~TProgramCopy() {
    RemoveTree(FRoot);
}

std::vector<std::wstring> TProgramCopy::Files() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    // The search also returns subfolders and the "." and ".." entries, which are skipped below.
    // When the search fails, the result is an empty list.
    const HANDLE search = ::FindFirstFileW((FFolder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

} // namespace e2e
