/*
 * Drives a program from outside as a person would: starts it with a chosen environment and folder,
 * finds its windows and controls, moves the pointer and sends key strokes through SendInput, reads
 * texts with timed messages, and uses the clipboard. Nearly every wait goes through WaitUntil,
 * which polls a condition every 20 ms until a deadline. Failures throw DriverError, most of them
 * with the last system error code appended. Message boxes are found by their dialog class among
 * the process's visible top-level windows, read for their longest static text, and asked for their
 * icon through the hook library. Input lands in the foreground window, so Click first activates
 * and uncovers the control's root window.
 */
#include "driver.h"

#include "box_icon_hook.h"
#include "build_path.h"

#include <wincrypt.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <type_traits>

namespace driver {

namespace {

// Two passes: the first call only measures the UTF-8 size, the second fills a string of exactly
// that size; an empty view gives an empty string.
std::string Utf8(std::wstring_view text) {
    int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                     nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                          nullptr, nullptr);
    return result;
}

// The default argument is evaluated at the call, before the body builds the message, so the
// failing call's error is kept; StartProgram saves its code first and passes it.
[[noreturn]] void Fail(std::wstring_view what, DWORD error = ::GetLastError()) {
    throw DriverError(std::wstring(what) + L" (error " + std::to_wstring(error) + L")");
}

// Deleters for unique_ptr: LocalFree for CryptUnprotectData's output, GlobalFree for clipboard
// memory not yet handed over.
struct LocalFreer {
    void operator()(void* p) const { ::LocalFree(p); }
};
struct GlobalFreer {
    void operator()(void* p) const { ::GlobalFree(p); }
};
// The clipboard opened by this process for the lifetime of the object. Another program may hold it for a
// moment, so opening is retried for a while.
class TOpenClipboard {
public:
    // OpenClipboard is retried within WaitUntil's default timeout; failing to open within it
    // throws.
    TOpenClipboard() {
        if (!WaitUntil([] { return ::OpenClipboard(nullptr) != FALSE; })) Fail(L"cannot open the clipboard");
    }
    ~TOpenClipboard() { ::CloseClipboard(); }
    TOpenClipboard(const TOpenClipboard&) = delete;
    TOpenClipboard& operator=(const TOpenClipboard&) = delete;
};

// Locks a moveable global block for the object's lifetime; Data is null when the lock failed, and
// then the destructor unlocks nothing.
class TGlobalLock {
public:
    explicit TGlobalLock(HGLOBAL memory) : FMemory(memory), FData(::GlobalLock(memory)) {}
    ~TGlobalLock() {
        if (FData) ::GlobalUnlock(FMemory);
    }
    TGlobalLock(const TGlobalLock&) = delete;
    TGlobalLock& operator=(const TGlobalLock&) = delete;
    void* Data() const { return FData; }

private:
    HGLOBAL FMemory;
    void* FData;
};

// The last argument TRUE makes the comparison ignore case, so "Path" and "PATH" name the same
// variable.
bool SameTextOrdinal(std::wstring_view a, std::wstring_view b) {
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

// Example: "=C:=C:\dir" gives "=C:", because the search skips the leading "="; "PATH=x" gives
// "PATH"; an entry without "=" is its own name.
std::wstring_view VariableName(std::wstring_view entry) {
    // Entries such as "=C:=C:\dir" have a name that starts with "=".
    size_t equals = entry.find(L'=', 1);
    return entry.substr(0, equals);
}

// The test's own environment with the given variables added or replaced, as CreateProcessW takes it.
std::wstring EnvironmentBlock(const std::vector<std::pair<std::wstring, std::wstring>>& extra) {
    std::vector<std::wstring> entries;
    // Each entry ends with its own null and the block ends with an empty string, so the loop stops
    // at the double null.
    if (wchar_t* own = ::GetEnvironmentStringsW()) {
        for (const wchar_t* p = own; *p; p += std::wcslen(p) + 1)
            entries.emplace_back(p);
        ::FreeEnvironmentStringsW(own);
    }
    // Each added variable removes every entry of the same name in any case; a name given twice
    // keeps only its last value.
    for (const auto& [name, value] : extra) {
        std::erase_if(entries,
                      [&](const std::wstring& entry) { return SameTextOrdinal(VariableName(entry), name); });
        entries.push_back(name + L"=" + value);
    }
    // CreateProcessW expects the block sorted by name without regard to case; only the names are
    // compared, never the values.
    std::sort(entries.begin(), entries.end(), [](const std::wstring& a, const std::wstring& b) {
        std::wstring_view x = VariableName(a), y = VariableName(b);
        return ::CompareStringOrdinal(x.data(), static_cast<int>(x.size()), y.data(),
                                      static_cast<int>(y.size()), TRUE) == CSTR_LESS_THAN;
    });
    // Each entry is followed by its null, and one more null ends the block.
    std::wstring block;
    for (const std::wstring& entry : entries)
        block += entry + L'\0';
    return block + L'\0';
}

// GA_ROOT follows parents, not owners, up to the top-level window.
HWND RootOf(HWND hwnd) {
    return ::GetAncestor(hwnd, GA_ROOT);
}

// Screen coordinates of the middle of the window rectangle.
POINT Centre(HWND hwnd) {
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

INPUT KeyInput(WORD virtualKey, WORD scanCode, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = scanCode;
    input.ki.dwFlags = flags;
    return input;
}

// SendInput returns how many events it inserted; fewer than given throws. The events of one call
// enter the input stream with no other input between them.
void Send(std::vector<INPUT> inputs) {
    UINT sent = ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    if (sent != inputs.size()) Fail(L"SendInput refused the input");
}

// Without the extended flag these keys' scan codes are read as the numeric keypad keys that share
// them.
bool IsExtendedKey(WORD virtualKey) {
    switch (virtualKey) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_INSERT:
    case VK_DELETE:
        return true;
    default:
        return false;
    }
}

// The kind of icon the box shows, read in the box's own process by the tests' hook library: the icon
// control's handle compared there with the system's icons. Nothing on the screen is looked at, so another
// window lying over the box changes nothing.
TBoxIcon IconKind(HWND box) {
    // Loaded once per process and never freed, so the hook procedure stays valid for every later
    // query; a failed load stays null, and every call then throws.
    static const HMODULE library = ::LoadLibraryW(BuildTreePath(BOX_ICON_HOOK).c_str());
    const auto hook =
        library
            ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(::GetProcAddress(library, "BoxIconHook")))
            : nullptr;
    if (!hook) Fail(L"cannot load the box icon hook library");
    // A message-only window (parent HWND_MESSAGE) that receives the answer; it is never shown and
    // never enumerated as a top-level window.
    const HWND answer =
        ::CreateWindowExW(0, L"Static", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!answer) Fail(L"cannot make a window for the answer");
    // The hook covers only the box's thread; the system loads the library into the box's process,
    // where the icon handle means something.
    const HHOOK hooked =
        ::SetWindowsHookExW(WH_GETMESSAGE, hook, library, ::GetWindowThreadProcessId(box, nullptr));
    if (!hooked) {
        ::DestroyWindow(answer);
        Fail(L"cannot hook the box's thread");
    }
    ::PostMessageW(box, BoxIconQuery(), reinterpret_cast<WPARAM>(answer), 0);
    // Zero means no answer yet, since BoxIconAnswer adds one. Every message of the answer window
    // is removed, and those other than the answer are dropped.
    WPARAM kind = 0;
    WaitUntil([&] {
        MSG message;
        while (::PeekMessageW(&message, answer, 0, 0, PM_REMOVE))
            if (message.message == BoxIconQuery()) kind = message.wParam;
        return kind != 0;
    });
    ::UnhookWindowsHookEx(hooked);
    ::DestroyWindow(answer);
    if (kind == 0) throw DriverError(L"the box did not say which icon it shows");
    // Subtracts the one that BoxIconAnswer added.
    return TBoxIcon(kind - 1);
}

} // namespace

// The message is stored as UTF-8, so what() keeps non-ASCII characters.
DriverError::DriverError(std::wstring_view message) : std::runtime_error(Utf8(message)) {}

TProcess::TProcess(HANDLE process, DWORD processId, DWORD threadId)
    : FProcess(process), FProcessId(processId), FThreadId(threadId) {}

// The source is left with a null handle, so its destructor neither kills nor closes anything.
TProcess::TProcess(TProcess&& other) noexcept
    : FProcess(std::exchange(other.FProcess, nullptr)), FProcessId(other.FProcessId),
      FThreadId(other.FThreadId) {}

// Assigning over a running program ends it before the other's handle is taken.
TProcess& TProcess::operator=(TProcess&& other) noexcept {
    if (this != &other) {
        Kill();
        if (FProcess) ::CloseHandle(FProcess);
        FProcess = std::exchange(other.FProcess, nullptr);
        FProcessId = other.FProcessId;
        FThreadId = other.FThreadId;
    }
    return *this;
}

// The program ends with the object.
TProcess::~TProcess() {
    Kill();
    if (FProcess) ::CloseHandle(FProcess);
}

// A zero-length wait only polls; a null handle counts as not running.
bool TProcess::Running() const {
    return FProcess && ::WaitForSingleObject(FProcess, 0) == WAIT_TIMEOUT;
}

// nullopt on a timeout, a failed wait or no handle; otherwise the program's exit code.
std::optional<DWORD> TProcess::WaitForExit(DWORD timeoutMs) {
    if (!FProcess || ::WaitForSingleObject(FProcess, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    ::GetExitCodeProcess(FProcess, &code);
    return code;
}

// Ends the program with exit code 1 and waits up to five seconds for it to go; neither call's
// failure is reported.
void TProcess::Kill() {
    if (!Running()) return;
    ::TerminateProcess(FProcess, 1);
    ::WaitForSingleObject(FProcess, 5000);
}

TProcess StartProgram(const std::wstring& exePath, const TStartOptions& options) {
    // Coordinates must be the screen's own pixels whatever the display's resolution.
    ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // The path is quoted so that spaces in it survive; the arguments follow as given.
    std::wstring commandLine = L"\"" + exePath + L"\"";
    if (!options.arguments.empty()) commandLine += L" " + options.arguments;
    std::wstring environment;
    // No variables given leaves the block empty, and a null block makes the program inherit the
    // test's environment; CREATE_UNICODE_ENVIRONMENT matches the wide block.
    if (!options.environment.empty()) environment = EnvironmentBlock(options.environment);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = options.showCommand;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                          CREATE_UNICODE_ENVIRONMENT, environment.empty() ? nullptr : environment.data(),
                          options.workingDirectory.empty() ? nullptr : options.workingDirectory.c_str(),
                          &startup, &info)) {
        // Saved before the message is built.
        DWORD error = ::GetLastError();
        Fail(L"cannot start " + exePath, error);
    }
    ::CloseHandle(info.hThread);
    // Only the process handle is kept; the main thread's id serves FocusedWindow.
    return TProcess(info.hProcess, info.dwProcessId, info.dwThreadId);
}

// The condition is checked before the deadline, so a true condition returns at once even with a
// zero timeout. With 100 ms, checks run at about 0, 20, 40, 60, 80 and 100 ms, six in all, the
// last one false and then the deadline passed.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        if (::GetTickCount64() >= end) return false;
        ::Sleep(20);
    }
}

// Only visible top-level windows of that process; the lambda has no captures so it converts to the
// callback pointer, and its state travels through LPARAM.
std::vector<HWND> TopLevelWindows(DWORD processId) {
    struct TSearch {
        DWORD processId;
        std::vector<HWND> found;
    } search{processId, {}};
    ::EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<TSearch*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(hwnd, &owner);
            if (owner == s->processId && ::IsWindowVisible(hwnd)) s->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The whole caption must equal the title and the window must be enabled, so a form disabled under
// a modal box does not count. The process's end is checked only when nothing matched, so a window
// that came wins.
HWND WaitForWindow(const TProcess& process, std::wstring_view title, DWORD timeoutMs) {
    HWND found = nullptr;
    bool ended = false;
    WaitUntil(
        [&] {
            for (HWND hwnd : TopLevelWindows(process.Id())) {
                wchar_t caption[512] = {};
                ::GetWindowTextW(hwnd, caption, 512);
                if (title == caption && ::IsWindowEnabled(hwnd)) {
                    found = hwnd;
                    return true;
                }
            }
            ended = !process.Running();
            return ended;
        },
        timeoutMs);
    if (!found)
        throw DriverError(L"no window \"" + std::wstring(title) + L"\": " +
                          (ended ? L"the program has ended" : L"none came in time"));
    return found;
}

// Class names longer than 255 characters are cut.
std::wstring ClassName(HWND hwnd) {
    wchar_t name[256] = {};
    ::GetClassNameW(hwnd, name, 256);
    return name;
}

// SMTO_ABORTIFHUNG with kStepTimeoutMs turns a hung window into an exception instead of a blocked
// test. The buffer has room for the terminator, which WM_GETTEXT counts.
std::wstring WindowText(HWND hwnd) {
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kStepTimeoutMs, &length))
        Fail(L"the window does not answer WM_GETTEXTLENGTH");
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                               SMTO_ABORTIFHUNG, kStepTimeoutMs, &copied))
        Fail(L"the window does not answer WM_GETTEXT");
    // The text may change between the two messages; keeping the smaller count drops unfilled room
    // and any growth past the measured length.
    text.resize(std::min<size_t>(copied, length));
    return text;
}

// EnumChildWindows visits every descendant, not only the direct children.
std::vector<HWND> Descendants(HWND parent) {
    std::vector<HWND> found;
    ::EnumChildWindows(
        parent,
        [](HWND hwnd, LPARAM param) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Ordered by the screen rectangle's top, then its left; the stable sort keeps enumeration order
// for equal places. An empty class matches every window.
std::vector<HWND> ChildrenByPosition(HWND parent, std::wstring_view className) {
    std::vector<HWND> found;
    for (HWND child : Descendants(parent))
        if (className.empty() || ClassName(child) == className) found.push_back(child);
    std::stable_sort(found.begin(), found.end(), [](HWND a, HWND b) {
        RECT ra{}, rb{};
        ::GetWindowRect(a, &ra);
        ::GetWindowRect(b, &rb);
        return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
    });
    return found;
}

HWND FindChild(HWND parent, std::wstring_view className, size_t index) {
    for (HWND child : Descendants(parent))
        if (ClassName(child) == className && index-- == 0) return child;
    return nullptr;
}

// WindowText is sent to each candidate, so a hung one throws.
HWND FindChildByText(HWND parent, std::wstring_view text, std::wstring_view className) {
    for (HWND child : Descendants(parent))
        if ((className.empty() || ClassName(child) == className) && WindowText(child) == text) return child;
    return nullptr;
}

// The class is compared without regard to case; the distance runs from the child's top-left
// corner, in the ancestor's client coordinates, to at. Starting at the tolerance keeps farther
// children out, and "<=" lets a later child at equal distance win. Example: at (10, 20) and a
// corner at (13, 24) give 5, taken with tolerance 5.
HWND ChildNear(HWND ancestor, std::wstring_view className, POINT at, double tolerance) {
    HWND best = nullptr;
    double bestDistance = tolerance;
    for (HWND child : Descendants(ancestor)) {
        const std::wstring name = ClassName(child);
        if (::CompareStringOrdinal(name.c_str(), int(name.size()), className.data(), int(className.size()),
                                   TRUE) != CSTR_EQUAL)
            continue;
        RECT r{};
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(HWND_DESKTOP, ancestor, reinterpret_cast<POINT*>(&r), 2);
        const double distance = std::hypot(double(r.left - at.x), double(r.top - at.y));
        if (distance <= bestDistance) {
            best = child;
            bestDistance = distance;
        }
    }
    return best;
}

// In the parent's client coordinates; a top-level window keeps screen coordinates.
RECT PlaceInParent(HWND hwnd) {
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    HWND parent = ::GetAncestor(hwnd, GA_PARENT);
    if (parent && parent != ::GetDesktopWindow())
        ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

SIZE ClientSize(HWND hwnd) {
    RECT r{};
    ::GetClientRect(hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// SetForegroundWindow may be refused, so the change is waited for and its absence throws.
void Activate(HWND hwnd) {
    HWND root = RootOf(hwnd);
    if (::GetForegroundWindow() != root) {
        ::SetForegroundWindow(root);
        if (!WaitUntil([&] { return ::GetForegroundWindow() == root; }))
            throw DriverError(L"cannot bring \"" + WindowText(root) + L"\" to the foreground");
    }
    // Without a window manager the active window is not always raised above another program's window
    // (a console, say), which would then take the clicks meant for it.
    const POINT centre = Centre(hwnd);
    // The test is made at the control's centre, where Click will press.
    if (RootOf(::WindowFromPoint(centre)) != root) {
        ::SetWindowPos(root, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (!WaitUntil([&] { return RootOf(::WindowFromPoint(centre)) == root; }))
            throw DriverError(L"\"" + WindowText(root) + L"\" stays covered by another window");
    }
}

void Click(HWND control) {
    Activate(control);
    const POINT centre = Centre(control);
    // Absolute coordinates span 0 to 65535 over the primary screen: with width 1920, x 959 gives
    // 959 * 65535 / 1919, rounded to 32750, and x 1919 gives 65535.
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    const auto mouse = [&](DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = MulDiv(centre.x, 65535, width - 1);
        input.mi.dy = MulDiv(centre.y, 65535, height - 1);
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
        return input;
    };
    // A press goes where the pointer is when the system takes it, and the move before it may not have been
    // taken yet on a loaded machine: the press then lands on the point of the click before (seen under
    // Wine: a double click on the field clicked before, and the new control never clicked). So the press
    // waits for the pointer to be there, and every event of the click carries the point.
    Send({mouse(0)});
    if (!WaitUntil([&] {
            POINT at{};
            return ::GetCursorPos(&at) && at.x == centre.x && at.y == centre.y;
        }))
        throw DriverError(L"the pointer does not reach the control");
    // Press and release go in one call, both carrying the same point.
    Send({mouse(MOUSEEVENTF_LEFTDOWN), mouse(MOUSEEVENTF_LEFTUP)});
}

// Shift, Ctrl and Alt are released first so a held modifier cannot combine with the text.
void TypeText(std::wstring_view text) {
    std::vector<INPUT> release;
    for (const WORD held : {VK_SHIFT, VK_CONTROL, VK_MENU})
        release.push_back(
            KeyInput(held, static_cast<WORD>(::MapVirtualKeyW(held, MAPVK_VK_TO_VSC)), KEYEVENTF_KEYUP));
    Send(release);
    // Each UTF-16 unit goes as a Unicode packet, down then up, so the characters do not depend on
    // the keyboard layout; a surrogate pair goes as two units.
    for (wchar_t unit : text)
        Send({KeyInput(0, unit, KEYEVENTF_UNICODE), KeyInput(0, unit, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP)});
}

// One call carries the whole chord: modifiers down in the order Ctrl, Shift, Alt, the key down and
// up, then the modifiers up in reverse. Example: Ctrl+Shift+Home sends Ctrl down, Shift down, Home
// down and up with the extended flag, Shift up, Ctrl up.
void PressKey(WORD virtualKey, unsigned modifiers) {
    const std::pair<unsigned, WORD> held[] = {{mkCtrl, VK_CONTROL}, {mkShift, VK_SHIFT}, {mkAlt, VK_MENU}};
    auto key = [](WORD vk, bool up) {
        DWORD flags = (IsExtendedKey(vk) ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
        return KeyInput(vk, static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)), flags);
    };
    std::vector<INPUT> inputs;
    for (const auto& [bit, vk] : held)
        if (modifiers & bit) inputs.push_back(key(vk, false));
    inputs.push_back(key(virtualKey, false));
    inputs.push_back(key(virtualKey, true));
    for (auto it = std::rbegin(held); it != std::rend(held); ++it)
        if (modifiers & it->first) inputs.push_back(key(it->second, true));
    Send(inputs);
}

// Only the main thread's focus is seen; null when the call fails or nothing has the focus.
HWND FocusedWindow(const TProcess& process) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(process.MainThreadId(), &info)) return nullptr;
    return info.hwndFocus;
}

// "#32770" is the dialog class, so the first visible dialog of the process is taken, whatever it
// holds.
HWND FindMessageBox(const TProcess& process) {
    for (HWND hwnd : TopLevelWindows(process.Id()))
        if (ClassName(hwnd) == L"#32770") return hwnd;
    return nullptr;
}

TMessageBox WaitForMessageBox(const TProcess& process, DWORD timeoutMs) {
    HWND box = nullptr;
    if (!WaitUntil([&] { return (box = FindMessageBox(process)) != nullptr; }, timeoutMs))
        throw DriverError(L"no message box came in time");
    return ReadMessageBox(box);
}

// The longest Static text is taken as the message; the icon's static and shorter labels lose to
// it.
TMessageBox ReadMessageBox(HWND box) {
    TMessageBox read;
    read.hwnd = box;
    read.title = WindowText(box);
    for (HWND child : Descendants(box)) {
        if (ClassName(child) != L"Static") continue;
        std::wstring text = WindowText(child);
        if (text.size() > read.text.size()) read.text = std::move(text);
    }
    read.icon = IconKind(box);
    return read;
}

// OK is clicked with the real pointer; a box destroyed or only hidden both count as gone.
void PressOk(HWND box) {
    HWND ok = ::GetDlgItem(box, IDOK);
    if (!ok) throw DriverError(L"the message box has no OK button");
    Click(ok);
    if (!WaitUntil([&] { return !::IsWindow(box) || !::IsWindowVisible(box); }))
        throw DriverError(L"the box stays after OK");
}

// The search for the terminator stops at the block's size, which may be larger than the string, so
// text past the first null is dropped. The lock is released before the clipboard closes, as the
// objects end in reverse order.
std::optional<std::wstring> ClipboardText() {
    TOpenClipboard open;
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (!data) return std::nullopt;
    TGlobalLock lock(data);
    if (!lock.Data()) return std::nullopt;
    const auto* text = static_cast<const wchar_t*>(lock.Data());
    const size_t capacity = ::GlobalSize(data) / sizeof(wchar_t);
    return std::wstring(text, std::find(text, text + capacity, L'\0'));
}

// Registering a name that is already known returns its existing id. Every byte of the block is
// returned, including any room past the data that GlobalSize counts.
std::optional<std::vector<unsigned char>> ClipboardData(std::wstring_view formatName) {
    const UINT format = ::RegisterClipboardFormatW(std::wstring(formatName).c_str());
    if (format == 0) Fail(L"cannot register the clipboard format " + std::wstring(formatName));
    TOpenClipboard open;
    HANDLE data = ::GetClipboardData(format);
    if (!data) return std::nullopt;
    TGlobalLock lock(data);
    if (!lock.Data()) return std::nullopt;
    const auto* bytes = static_cast<const unsigned char*>(lock.Data());
    return std::vector<unsigned char>(bytes, bytes + ::GlobalSize(data));
}

// The block is filled before the clipboard is opened, so the clipboard is held only for the
// hand-over; on any failure the unique_ptr frees the block.
void SetClipboardText(std::wstring_view text) {
    std::unique_ptr<void, GlobalFreer> memory(
        ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t)));
    if (!memory) Fail(L"cannot allocate the clipboard text");
    {
        // The lock ends with this block, before the memory goes to SetClipboardData.
        TGlobalLock lock(memory.get());
        auto* target = static_cast<wchar_t*>(lock.Data());
        std::copy(text.begin(), text.end(), target);
        target[text.size()] = L'\0';
    }
    TOpenClipboard open;
    ::EmptyClipboard();
    if (!::SetClipboardData(CF_UNICODETEXT, memory.get())) Fail(L"the clipboard refused the text");
    memory.release(); // the clipboard owns it now
}

// While the object lives the clipboard stays open by this process, so another program's attempt to
// open it fails.
TClipboardHolder::TClipboardHolder() {
    if (!WaitUntil([] { return ::OpenClipboard(nullptr) != FALSE; })) Fail(L"cannot open the clipboard");
}

TClipboardHolder::~TClipboardHolder() {
    ::CloseClipboard();
}

// Two digits per byte, high digit first, either case: "0A" is 10. An odd count or a
// non-hexadecimal digit throws with the whole text in the message.
std::wstring DecryptDpapiHex(std::wstring_view hex) {
    auto digit = [&](wchar_t c) -> int {
        if (c >= L'0' && c <= L'9') return c - L'0';
        if (c >= L'a' && c <= L'f') return c - L'a' + 10;
        if (c >= L'A' && c <= L'F') return c - L'A' + 10;
        throw DriverError(L"not a hexadecimal blob: " + std::wstring(hex));
    };
    if (hex.size() % 2 != 0) throw DriverError(L"odd number of hexadecimal digits: " + std::wstring(hex));
    std::vector<BYTE> blob;
    for (size_t i = 0; i < hex.size(); i += 2)
        blob.push_back(static_cast<BYTE>(digit(hex[i]) * 16 + digit(hex[i + 1])));
    DATA_BLOB in{static_cast<DWORD>(blob.size()), blob.data()};
    DATA_BLOB out{};
    // CRYPTPROTECT_UI_FORBIDDEN makes a blob that would need a prompt fail instead of showing one;
    // the blob is opened as the current Windows user.
    if (!::CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        Fail(L"CryptUnprotectData refused the blob");
    std::unique_ptr<BYTE, LocalFreer> plain(out.pbData);
    // The plain bytes are read as UTF-16 units; an odd last byte is dropped.
    std::wstring text(out.cbData / sizeof(wchar_t), L'\0');
    std::copy_n(plain.get(), text.size() * sizeof(wchar_t), reinterpret_cast<BYTE*>(text.data()));
    return text;
}

} // namespace driver
