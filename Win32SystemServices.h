/*
 * Implements ISystemServices by passing most calls straight to Win32, with a few calls that do
 * more. ShellExecuteW and CryptUnprotectData look their function up in a system library on first
 * use and keep it in a function-local static. Sleep keeps answering sent messages while it waits.
 * ReadAllBytes rejects long paths and locked files. The clipboard calls go to the toolkit's
 * Clipboard. The class keeps no other state.
 */
#pragma once
// The system services as Windows gives them.
#include "SystemServices.h"

class TWin32SystemServices : public ISystemServices {
public:
    HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId) override;
    BOOL Process32FirstW(HANDLE snapshot, PROCESSENTRY32W* entry) override;
    BOOL Process32NextW(HANDLE snapshot, PROCESSENTRY32W* entry) override;
    BOOL CloseHandle(HANDLE handle) override;
    // Returns nullptr when shell32's function cannot be loaded, where CryptUnprotectData throws
    // instead.
    HINSTANCE ShellExecuteW(HWND hwnd, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                            const wchar_t* directory, int showCmd) override;
    HWND FindWindowW(const wchar_t* className, const wchar_t* windowName) override;
    HWND FindWindowExW(HWND parent, HWND childAfter, const wchar_t* className,
                       const wchar_t* windowName) override;
    HWND GetForegroundWindow() override;
    BOOL SetForegroundWindow(HWND hwnd) override;
    DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) override;
    // Waits the whole span, answering only sent messages; input and posted messages stay queued
    // until the pause ends.
    void Sleep(DWORD milliseconds) override;
    LRESULT SendMessageTimeoutW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                                DWORD_PTR* result) override;
    BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    int MessageBoxW(HWND hwnd, const wchar_t* text, const wchar_t* caption, UINT type) override;
    UINT GetACP() override;
    UINT GetSystemDirectoryW(wchar_t* buffer, UINT size) override;
    BOOL CryptUnprotectData(DATA_BLOB* dataIn, wchar_t** description, DATA_BLOB* entropy, void* reserved,
                            CRYPTPROTECT_PROMPTSTRUCT* prompt, DWORD flags, DATA_BLOB* dataOut) override;
    HLOCAL LocalFree(HLOCAL memory) override;
    DWORD SetClipboardSecret(std::wstring_view text) override;
    void EmptyClipboardIfUnchanged(DWORD sequenceNumber) override;
    std::wstring GetExeFileName() override;
    bool FileExists(const std::wstring& path) override;
    bool PathExists(const std::wstring& path) override;
    // A failed delete is ignored.
    void RemoveFile(const std::wstring& path) override;
    // CREATE_NEW fails on an existing file, so this returns false for it; a created file is
    // deleted when its handle closes.
    bool CanCreateFile(const std::wstring& path) override;
    // Throws EFileInUse on a sharing or lock violation, and Exception on any other failure.
    std::vector<unsigned char> ReadAllBytes(const std::wstring& path) override;
    void ProcessMessages() override;
};
