/*
 * Starts the console program under Wine with a chosen environment, finds its windows, types into
 * them, and waits for files. The constructor builds the environment from the current one, with
 * every CORVALIN_PS_ variable removed and the given ones added. The destructor terminates a
 * process still running. Scratch folders are named by process id and removed on entry and on exit.
 */
#include "console_process.h"

#include "file_tree.h"

#include "ps_text.h"

#include <algorithm>

namespace {

// The build gives the console's path as a Unix path; Wine shows the Unix root as drive Z:.
std::wstring ConsolePath() {
    // Each byte is widened on its own and '/' becomes '\'. For example, "/b/ps.exe" gives
    // "Z:\b\ps.exe".
    const std::string unixPath = POWERSHELL_EXE;
    std::wstring path = L"Z:";
    for (const char c : unixPath)
        path += c == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(c));
    return path;
}

std::vector<wchar_t> EnvironmentBlock(const std::map<std::wstring, std::wstring>& faults) {
    static const std::wstring kPrefix = L"CORVALIN_PS_";
    std::vector<std::wstring> entries;
    if (wchar_t* block = GetEnvironmentStringsW()) {
        // The block is null-terminated strings ended by an empty one. Entries starting with the
        // prefix (compared with SameText) are left out, so only `faults` set such variables.
        for (const wchar_t* p = block; *p; p += wcslen(p) + 1) {
            const std::wstring entry(p);
            if (!SameText(std::wstring_view(entry).substr(0, kPrefix.size()), kPrefix))
                entries.push_back(entry);
        }
        FreeEnvironmentStringsW(block);
    }
    for (const auto& [name, value] : faults)
        entries.push_back(name + L"=" + value);
    std::vector<wchar_t> result;
    for (const std::wstring& e : entries)
        result.insert(result.end(), e.c_str(), e.c_str() + e.size() + 1);
    result.push_back(L'\0');
    return result;
}

struct TWindowSearch {
    DWORD process;
    std::vector<HWND> found;
};

// Collects top-level windows of the process. Returning TRUE keeps EnumWindows going through every
// window.
BOOL CALLBACK CollectWindow(HWND window, LPARAM search) {
    auto* s = reinterpret_cast<TWindowSearch*>(search);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == s->process) s->found.push_back(window);
    return TRUE;
}

} // namespace

TConsoleProcess::TConsoleProcess(const std::map<std::wstring, std::wstring>& faults) {
    const std::wstring path = ConsolePath();
    // The command line is quoted for paths with spaces and passed as a writable buffer, which
    // CreateProcessW requires. If creation fails, FProcess stays empty and Running() is false.
    std::wstring commandLine = L"\"" + path + L"\"";
    std::vector<wchar_t> environment = EnvironmentBlock(faults);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                       environment.data(), nullptr, &startup, &info)) {
        FProcess = TWinHandle(info.hProcess);
        // Only the process handle is kept.
        CloseHandle(info.hThread);
        FId = info.dwProcessId;
    }
}

TConsoleProcess::~TConsoleProcess() {
    if (Running()) {
        // The process is terminated and waited on for up to 5 s, so it is normally gone before the
        // next test starts.
        TerminateProcess(FProcess.Get(), 1);
        WaitForSingleObject(FProcess.Get(), 5000);
    }
}

bool TConsoleProcess::Running() const {
    // A zero-timeout wait that times out means the process has not exited.
    return FProcess && WaitForSingleObject(FProcess.Get(), 0) == WAIT_TIMEOUT;
}

bool TConsoleProcess::WaitForExit(DWORD ms) const {
    return FProcess && WaitForSingleObject(FProcess.Get(), ms) == WAIT_OBJECT_0;
}

DWORD TConsoleProcess::ExitCode() const {
    // STILL_ACTIVE is returned when there is no process.
    DWORD code = STILL_ACTIVE;
    if (FProcess) GetExitCodeProcess(FProcess.Get(), &code);
    return code;
}

std::vector<HWND> TConsoleProcess::Windows() const {
    TWindowSearch search{FId, {}};
    EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Polls every 50 ms for the first visible window of the process. It gives up with null when time
// runs out or the process has exited.
HWND TConsoleProcess::WaitForWindow(DWORD ms) const {
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        for (HWND w : Windows())
            if (IsWindowVisible(w)) return w;
        if (GetTickCount64() >= end || !Running()) return nullptr;
        Sleep(50);
    }
}

// Characters are sent one by one, each handled before the next. Enter is posted, so it is queued
// behind them and this returns before the line is acted on.
void TypeLine(HWND window, std::wstring_view text) {
    for (const wchar_t c : text)
        SendMessageW(window, WM_CHAR, WPARAM(c), 0);
    PostMessageW(window, WM_KEYDOWN, VK_RETURN, 0);
}

std::optional<std::vector<unsigned char>> ReadDenyingWrite(const std::wstring& path, DWORD* error) {
    // Sharing only reading makes the open fail while another process has the file open for
    // writing, and stops writers for as long as it is open.
    const TWinHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        if (error) *error = GetLastError();
        return std::nullopt;
    }
    // Reads in a single call sized by GetFileSize. `bytes` is then cut to what was actually read.
    std::vector<unsigned char> bytes(GetFileSize(file.Get(), nullptr));
    DWORD read = 0;
    if (!bytes.empty() && !ReadFile(file.Get(), bytes.data(), DWORD(bytes.size()), &read, nullptr)) {
        if (error) *error = GetLastError();
        return std::nullopt;
    }
    bytes.resize(read);
    return bytes;
}

// Polls every 50 ms. Only a file counts, not a folder.
bool WaitForFile(const std::wstring& path, DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
        if (GetTickCount64() >= end) return false;
        Sleep(50);
    }
}

TScratchDirectory::TScratchDirectory(const std::wstring& name) {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    // The process id and `name` keep scratch folders of parallel runs and tests apart. RemoveTree
    // clears any leftover, and a failed CreateDirectoryW is not reported.
    FPath = std::wstring(temp) + L"corvalin-ps-" + std::to_wstring(GetCurrentProcessId()) + L"-" + name;
    RemoveTree(FPath);
    CreateDirectoryW(FPath.c_str(), nullptr);
}

TScratchDirectory::~TScratchDirectory() {
    RemoveTree(FPath);
}
