/*
 * Finds, ends, starts and talks to PowerShell consoles for the end-to-end tests. Processes are
 * matched case-insensitively on powershell.exe through a Toolhelp snapshot, while the substitute
 * console is reached through its window and asked questions with a private message.
 */
#include "consoles.h"

#include "console_messages.h"
#include "program_paths.h"

#include <tlhelp32.h>

#include <memory>
#include <type_traits>

namespace e2e {

namespace {

struct THandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, THandleCloser>;

bool IsConsoleName(const wchar_t* exeFile) {
    return ::CompareStringOrdinal(exeFile, -1, L"powershell.exe", -1, TRUE) == CSTR_EQUAL;
}

} // namespace

std::vector<DWORD> ConsoleProcesses() {
    std::vector<DWORD> found;
    UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (snapshot.get() == INVALID_HANDLE_VALUE) {
        // INVALID_HANDLE_VALUE is not null, so the unique_ptr would hand it to CloseHandle;
        // releasing it first keeps the deleter off it.
        snapshot.release();
        throw driver::DriverError(L"cannot take a process snapshot");
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL got = ::Process32FirstW(snapshot.get(), &entry); got;
         got = ::Process32NextW(snapshot.get(), &entry))
        if (IsConsoleName(entry.szExeFile)) found.push_back(entry.th32ProcessID);
    return found;
}

void KillConsoles() {
    for (DWORD id : ConsoleProcesses()) {
        UniqueHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
        if (!process) continue; // ended meanwhile
        ::TerminateProcess(process.get(), 1);
        ::WaitForSingleObject(process.get(), 5000);
    }
    // Each check takes a fresh snapshot, so the wait ends only once no powershell.exe is left,
    // including one started after the loop above.
    if (!driver::WaitUntil([] { return ConsoleProcesses().empty(); }))
        throw driver::DriverError(L"a powershell.exe process does not go away");
}

TStartedConsole StartConsole(const std::vector<std::pair<std::wstring, std::wstring>>& environment) {
    driver::TStartOptions options;
    options.environment = environment;
    TStartedConsole console{driver::StartProgram(ConsolePath(), options), nullptr};
    console.window = driver::WaitForWindow(console.process, L"Windows PowerShell");
    return console;
}

unsigned long long AskConsole(HWND console, unsigned question) {
    DWORD_PTR answer = 0;
    // SMTO_ABORTIFHUNG gives up at once on a hung window, and a zero return, from a hang or the
    // step timeout, becomes the error.
    if (!::SendMessageTimeoutW(console, kConsoleQueryMessage, question, 0, SMTO_ABORTIFHUNG,
                               driver::kStepTimeoutMs, &answer))
        throw driver::DriverError(L"the console does not answer");
    return answer;
}

HWND ConsoleWindow() {
    return ::FindWindowW(nullptr, L"Windows PowerShell");
}

void TypeIntoConsole(HWND console, std::wstring_view line) {
    // Each WM_CHAR is sent, so it is handled before the next one; the posted Enter waits in the
    // queue until the window reads it.
    for (wchar_t unit : line)
        ::SendMessageW(console, WM_CHAR, unit, 0);
    ::PostMessageW(console, WM_KEYDOWN, VK_RETURN, 0);
}

} // namespace e2e
