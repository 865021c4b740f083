#pragma once
// Libraries come from the system folder only. Corvalin is often run from a downloads folder, where a web
// page can drop files unasked: a DLL there named like a system library must never be loaded into it.
#include <windows.h>

#include <string>

// Loads a library of Windows itself from the system folder (System32), never from the program's folder or
// the current one; null when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* Name);

// A function of a library of the system folder, the library loaded for it; null when either is missing. F is
// the function's pointer type.
template <class F> F SystemFunction(const wchar_t* Library, const char* Name) {
    const HMODULE module = LoadSystemLibrary(Library);
    return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, Name))) : nullptr;
}

// Makes the system folder the only place where the libraries loaded from now on are looked for, by the
// program and by the system libraries it uses. Where Windows lacks the means (Windows 7 without its
// update), the current folder at least is taken out of the search.
void RestrictLibrarySearchToSystemFolder();

// The full path of a loaded module's file, however long it is; null gives the running executable's.
std::wstring ModuleFileName(HMODULE Module);
