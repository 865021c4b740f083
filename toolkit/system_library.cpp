#include "system_library.h"

#include <string>

namespace {

std::wstring SystemFolder() {
    std::wstring folder(MAX_PATH, L'\0');
    for (;;) {
        const UINT length = GetSystemDirectoryW(folder.data(), UINT(folder.size()));
        if (length == 0) return {};
        if (length < folder.size()) {
            folder.resize(length);
            return folder;
        }
        folder.resize(length);
    }
}

} // namespace

std::wstring ModuleFileName(HMODULE Module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A name that does not fit is cut to the buffer's size, and its length is then the buffer's.
        const DWORD length = GetModuleFileNameW(Module, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

HMODULE LoadSystemLibrary(const wchar_t* Name) {
    if (HMODULE library = LoadLibraryExW(Name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) return library;
    if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
    // Windows 7 without KB2533623 does not know the flag: the full path names the same file, and its own
    // libraries are then looked for beside it first.
    const std::wstring folder = SystemFolder();
    if (folder.empty()) return nullptr;
    return LoadLibraryExW((folder + L"\\" + Name).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void RestrictLibrarySearchToSystemFolder() {
    using TSetDefaultDllDirectories = BOOL(WINAPI*)(DWORD);
    const auto setDefault =
        SystemFunction<TSetDefaultDllDirectories>(L"kernel32.dll", "SetDefaultDllDirectories");
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
    SetDllDirectoryW(L"");
}
