#pragma once
// Removing a folder a test made, with everything in it (read-only files included).
#include <windows.h>

#include <string>

inline void RemoveTree(const std::wstring& Path) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((Path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring child = Path + L"\\" + name;
            SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(Path.c_str());
}
