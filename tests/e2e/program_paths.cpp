/*
 * Turns the build's Unix paths for the programs under test into Windows paths, and adds small
 * whole-file helpers. PlantedLibraryPaths splits a '|'-separated list. ResultFilePathOf swaps the
 * program's extension for ".out". The helpers that read and write files throw DriverError when a
 * file cannot be opened, and they close the handle through UniqueFile on every path out.
 */
#include "program_paths.h"

#include "build_path.h"
#include "driver.h"

#include <windows.h>

#include <memory>
#include <type_traits>

namespace e2e {

std::wstring WindowsPath(const char* unixPath) {
    return BuildTreePath(unixPath);
}

std::wstring CorvalinPath() {
    return WindowsPath(CORVALIN_EXE);
}

std::wstring ConsolePath() {
    return WindowsPath(POWERSHELL_EXE);
}

std::wstring ReadOnlyCorvalinPath() {
    return WindowsPath(READONLY_CORVALIN_EXE);
}

// Splits on '|'. For example, "/b/msftedit.dll|/b/crypt32.dll" gives two paths. The last piece
// runs to the end because `bar` is npos there.
std::vector<std::wstring> PlantedLibraryPaths() {
    std::vector<std::wstring> paths;
    std::string list = PLANTED_LIBRARIES;
    for (size_t start = 0;;) {
        const size_t bar = list.find('|', start);
        paths.push_back(WindowsPath(list.substr(start, bar - start).c_str()));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return paths;
}

std::wstring ForeignConsolePath() {
    return WindowsPath(FOREIGN_CONSOLE_EXE);
}

// Cuts at the last dot, so "Z:\b\Corvalin.exe" becomes "Z:\b\Corvalin.out". A path with no dot
// keeps its whole text and gets ".out" appended.
std::wstring ResultFilePathOf(const std::wstring& exe) {
    return exe.substr(0, exe.find_last_of(L'.')) + L".out";
}

std::wstring ResultFilePath() {
    return ResultFilePathOf(CorvalinPath());
}

// Folders count as absent.
bool FileExists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {
struct TCloser {
    void operator()(HANDLE h) const { ::CloseHandle(h); }
};
using UniqueFile = std::unique_ptr<std::remove_pointer_t<HANDLE>, TCloser>;
} // namespace

// CREATE_ALWAYS truncates an existing file. A short write counts as a failure and throws.
void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE raw =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (raw == INVALID_HANDLE_VALUE) throw driver::DriverError(L"cannot create " + path);
    UniqueFile file(raw);
    DWORD written = 0;
    if (!::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size())
        throw driver::DriverError(L"cannot write " + path);
}

// Reads in 64 KiB chunks until ReadFile reports zero bytes (end of file) or fails. A read that
// fails partway through returns what was gathered so far.
std::string ReadFileBytes(const std::wstring& path) {
    HANDLE raw = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (raw == INVALID_HANDLE_VALUE) throw driver::DriverError(L"cannot open " + path);
    UniqueFile file(raw);
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (::ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    return bytes;
}

} // namespace e2e
