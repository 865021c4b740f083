/*
 * Drives the Corvalin window for the end-to-end tests. The constructor starts the program, finds
 * its five controls by class and scaled layout place, and waits for the first field to get the
 * focus; tests then enter text, tab, generate, answer message boxes and copy. Busy and Idle read
 * the controls' enabled states to tell a run from its end. Every failure throws a DriverError that
 * names controls through ControlName, and Describe escapes text for those messages and for gtest's
 * printing of boxes.
 */
#include "corvalin_app.h"

#include "corvalin_texts.h"
#include "program_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <iostream>

namespace e2e {

namespace {

// MapWindowPoints with a count of two converts both corners of the rectangle from screen to form
// client coordinates.
RECT PlaceInForm(HWND form, HWND control) {
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The control of this class at the layout's place, within a few pixels.
HWND FindAt(HWND form, std::wstring_view className, int left, int top, double scale) {
    // At scale 1.5 the layout point 16,24 is looked for at 24,36, within 6 pixels.
    const POINT at{LONG(std::lround(left * scale)), LONG(std::lround(top * scale))};
    const HWND best = driver::ChildNear(form, className, at, 4 * scale);
    if (!best)
        throw driver::DriverError(L"no " + std::wstring(className) + L" at " + std::to_wstring(left) + L"," +
                                  std::to_wstring(top) + L" (x" + std::to_wstring(scale) +
                                  L"); the window holds:\n" + DescribeWindowTree(form));
    return best;
}

} // namespace

// Positions are given at scale 1; the caller's scale multiplies each one and the tolerance alike.
TControls FindControls(HWND form, double scale) {
    TControls c;
    c.edtUsername = FindAt(form, L"Edit", 16, 24, scale);
    c.edtPassword = FindAt(form, L"Edit", 16, 72, scale);
    c.btnGenerate = FindAt(form, L"Button", 246, 112, scale);
    c.redtConfiguration = FindAt(form, L"RICHEDIT50W", 344, 24, scale);
    c.btnClipboard = FindAt(form, L"Button", 598, 112, scale);
    return c;
}

// Gives one line per descendant: its class, its place relative to the form, its size, its escaped
// text and whether it is disabled, for the message when a control is not found.
std::wstring DescribeWindowTree(HWND form) {
    std::wstring tree;
    for (HWND child : driver::Descendants(form)) {
        const RECT r = PlaceInForm(form, child);
        tree += L"  " + driver::ClassName(child) + L" at " + std::to_wstring(r.left) + L"," +
                std::to_wstring(r.top) + L" " + std::to_wstring(r.right - r.left) + L"x" +
                std::to_wstring(r.bottom - r.top) + L" \"" + Describe(driver::WindowText(child)) + L"\"" +
                (::IsWindowEnabled(child) ? L"" : L" disabled") + L"\n";
    }
    return tree;
}

// Known controls are named as their fields; a null handle reads (none), and any other window is
// shown by its class and escaped text.
std::wstring ControlName(const TControls& controls, HWND hwnd) {
    const std::pair<HWND, const wchar_t*> names[] = {{controls.edtUsername, L"edtUsername"},
                                                     {controls.edtPassword, L"edtPassword"},
                                                     {controls.btnGenerate, L"btnGenerate"},
                                                     {controls.redtConfiguration, L"redtConfiguration"},
                                                     {controls.btnClipboard, L"btnClipboard"}};
    for (const auto& [control, name] : names)
        if (control == hwnd) return name;
    if (!hwnd) return L"(none)";
    return driver::ClassName(hwnd) + L" \"" + Describe(driver::WindowText(hwnd)) + L"\"";
}

TCorvalin::TCorvalin(const TEnvironment& environment, double scale, const std::wstring& exePath,
                     const std::wstring& workingDirectory) {
    driver::TStartOptions options;
    options.environment = environment;
    options.workingDirectory = workingDirectory;
    // An empty exePath starts the program from CorvalinPath.
    const std::wstring exe = exePath.empty() ? CorvalinPath() : exePath;
    // The result file's path follows from the executable's, and GenerateAllowingASlowConsole later
    // looks for it there.
    FResultFile = ResultFilePathOf(exe);
    FProcess = driver::StartProgram(exe, options);
    FForm = driver::WaitForWindow(FProcess, kTitle);
    FControls = FindControls(FForm, scale);
    // The window is ready for input once its first control has the focus; tests that check the focus
    // at start-up do so themselves.
    driver::WaitUntil([&] { return Focused() == FControls.edtUsername; });
}

HWND TCorvalin::Focused() const {
    return driver::FocusedWindow(FProcess);
}

void TCorvalin::Enter(HWND field, std::wstring_view text, TInput how) {
    const std::wstring wanted(text);
    const auto fail = [&](const std::wstring& what) {
        throw driver::DriverError(L"entering \"" + Describe(text) + L"\" into " +
                                  ControlName(FControls, field) + L": " + what);
    };
    // SetText puts the text in with WM_SETTEXT and checks it at once, since SendMessage returns
    // only after the control has handled the message.
    if (how == TInput::SetText) {
        ::SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wanted.c_str()));
        if (driver::WindowText(field) != wanted)
            fail(L"the field shows \"" + Describe(driver::WindowText(field)) + L"\"");
        return;
    }
    // The keys go wherever the focus is once they are taken from the queue: only once the click has put the
    // focus into the field is it certain that they reach it.
    driver::Click(field);
    // When the focus never comes, the message gathers the window at the click point, the
    // foreground and active windows, the capture, the cursor and the mouse button, to show where
    // the click went.
    if (!driver::WaitUntil([&] { return Focused() == field; })) {
        RECT r{};
        ::GetWindowRect(field, &r);
        const HWND hit = ::WindowFromPoint({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        ::GetGUIThreadInfo(FProcess.MainThreadId(), &info);
        POINT cursor{};
        ::GetCursorPos(&cursor);
        fail(L"the clicked field did not take the focus; the focus is on " +
             ControlName(FControls, Focused()) + L", the click point shows " + ControlName(FControls, hit) +
             L", the foreground window is " + ControlName(FControls, ::GetForegroundWindow()) +
             L", the program's active window is " + ControlName(FControls, info.hwndActive) +
             L", its capture " + ControlName(FControls, info.hwndCapture) + L", flags " +
             std::to_wstring(info.flags) + L", cursor at " + std::to_wstring(cursor.x) + L"," +
             std::to_wstring(cursor.y) + L", field at " + std::to_wstring(r.left) + L"," +
             std::to_wstring(r.top) + L"; key states: lbutton " +
             std::to_wstring(::GetAsyncKeyState(VK_LBUTTON)));
    }
    // Home, Shift+End and Delete clear the field's text first, so the typed text replaces it
    // rather than being added to it.
    driver::PressKey(VK_HOME);
    driver::PressKey(VK_END, driver::mkShift);
    driver::PressKey(VK_DELETE);
    driver::TypeText(text);
    // Every key stroke is on its way; the field shows the text once the program has taken them all.
    if (!driver::WaitUntil([&] { return driver::WindowText(field) == wanted; }))
        fail(L"the field shows \"" + Describe(driver::WindowText(field)) + L"\"");
}

void TCorvalin::TabTo(HWND target, const std::function<void()>& pressTab) {
    // A round of the form's tab order: the five controls.
    for (int press = 0; press < 5 && Focused() != target; ++press) {
        const HWND before = Focused();
        pressTab();
        if (!driver::WaitUntil([&] { return Focused() != before; }))
            throw driver::DriverError(L"Tab moved nothing; the focus stays on " +
                                      ControlName(FControls, before));
    }
    if (Focused() != target)
        throw driver::DriverError(L"Tab never reached " + ControlName(FControls, target) +
                                  L"; the focus is on " + ControlName(FControls, Focused()));
}

void TCorvalin::StartGenerate() {
    driver::Click(FControls.btnGenerate);
    // Busy, with all five controls disabled, marks a started run; a box shown at once also counts
    // as an answer to the click.
    if (!driver::WaitUntil([&] { return Busy() || driver::FindMessageBox(FProcess); }))
        throw driver::DriverError(L"\"Gerar\" started no run");
}

std::optional<driver::TMessageBox> TCorvalin::Generate(DWORD timeoutMs) {
    StartGenerate();
    return WaitForBoxOrIdle(timeoutMs);
}

std::optional<driver::TMessageBox> TCorvalin::WaitForBoxOrIdle(DWORD timeoutMs) {
    HWND box = nullptr;
    bool ended = false;
    // The state is sampled inside the predicate, so after the wait box and ended hold what the
    // last check saw.
    const bool settled = driver::WaitUntil(
        [&] {
            box = driver::FindMessageBox(FProcess);
            ended = !FProcess.Running();
            return box || ended || Idle();
        },
        timeoutMs);
    if (ended) throw driver::DriverError(L"the program has ended");
    if (!settled) throw driver::DriverError(L"neither a box nor the idle window came in time");
    // An error that escapes a run is shown only after the controls have been restored.
    if (!box && Lines().empty())
        driver::WaitUntil([&] { return (box = driver::FindMessageBox(FProcess)) != nullptr; }, 2000);
    // No box, with the window idle and lines in the editor, is a run that ended without a message.
    if (!box) return std::nullopt;
    driver::Activate(box); // the console may lie over it, and its OK button is clicked
    return driver::ReadMessageBox(box);
}

driver::TMessageBox TCorvalin::WaitForBox(DWORD timeoutMs) {
    HWND box = nullptr;
    if (!driver::WaitUntil([&] { return (box = driver::FindMessageBox(FProcess)) != nullptr; }, timeoutMs))
        throw driver::DriverError(L"no box came");
    driver::Activate(box);
    return driver::ReadMessageBox(box);
}

void TCorvalin::Answer(const driver::TMessageBox& box) {
    driver::PressOk(box.hwnd);
}

void TCorvalin::AnswerAll(const driver::TMessageBox& box) {
    Answer(box);
    // Answers box after box until the window goes idle with none showing, each wait using
    // WaitForBoxOrIdle's default timeout.
    while (std::optional<driver::TMessageBox> next = WaitForBoxOrIdle())
        Answer(*next);
}

std::optional<driver::TMessageBox> TCorvalin::GenerateAllowingASlowConsole(DWORD timeoutMs) {
    std::optional<driver::TMessageBox> box = Generate(timeoutMs);
    // Only the copied-command box of the manual step is looked at; any other box, or none, is
    // returned as it is.
    if (!box || box->text != kCommandCopied) return box;
    // If the console never writes the file within the wait, the box goes back unanswered for the
    // test to judge.
    if (!driver::WaitUntil([&] { return FileExists(FResultFile); })) return box;
    // Allowed, but never silently: the test's result says that this run took the manual step.
    const char* const note =
        "the console wrote the result file only after the five-second wait; OK was pressed "
        "at the manual step once the file was there";
    testing::Test::RecordProperty("slow_console_allowance", note);
    std::cout << "[ NOTE     ] " << note << "\n";
    // The box is answered only now that the file exists, and what follows OK is waited for as
    // after any run.
    Answer(*box);
    return WaitForBoxOrIdle(timeoutMs);
}

std::optional<driver::TMessageBox> TCorvalin::Copy() {
    // The sequence number changes on each clipboard change, so a new value shows the copy happened
    // even when the copied text equals what was there before.
    const DWORD before = ::GetClipboardSequenceNumber();
    driver::Click(FControls.btnClipboard);
    HWND box = nullptr;
    // Copy shows nothing when it works, and the clipboard changes; a failure shows its box.
    if (!driver::WaitUntil([&] {
            return (box = driver::FindMessageBox(FProcess)) != nullptr ||
                   ::GetClipboardSequenceNumber() != before;
        }))
        throw driver::DriverError(L"\"Copiar\" neither changed the clipboard nor showed a box");
    if (!box) return std::nullopt;
    driver::Activate(box);
    return driver::ReadMessageBox(box);
}

// Idle needs only the two editors and Gerar enabled, while Busy needs all five disabled; the
// moments in between are neither.
bool TCorvalin::Idle() const {
    return ::IsWindowEnabled(FControls.edtUsername) && ::IsWindowEnabled(FControls.edtPassword) &&
           ::IsWindowEnabled(FControls.btnGenerate);
}

bool TCorvalin::Busy() const {
    for (HWND control : {FControls.edtUsername, FControls.edtPassword, FControls.btnGenerate,
                         FControls.redtConfiguration, FControls.btnClipboard})
        if (::IsWindowEnabled(control)) return false;
    return true;
}

std::vector<std::wstring> TCorvalin::Lines() const {
    const std::wstring text = driver::WindowText(FControls.redtConfiguration);
    std::vector<std::wstring> lines;
    // Splits at CR and takes CR LF as one break: "a\r\nb\r\n" gives a and b, because the trailing
    // empty piece is dropped. An empty editor gives no lines, and empty lines in the middle stay.
    size_t start = 0;
    for (;;) {
        size_t end = text.find(L'\r', start);
        lines.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos) break;
        start = end + 1;
        if (start < text.size() && text[start] == L'\n') ++start; // a CR LF pair ends a line too
    }
    if (lines.back().empty()) lines.pop_back();
    return lines;
}

std::wstring DecryptedPassword(const std::wstring& passwordLine) {
    // rfind from position 0 tests for the prefix only at the start; what follows the prefix is the
    // hex that the DPAPI decryption takes.
    if (passwordLine.rfind(kPasswordPrefix, 0) != 0)
        throw driver::DriverError(L"not a password line: " + Describe(passwordLine));
    return driver::DecryptDpapiHex(std::wstring_view(passwordLine).substr(kPasswordPrefix.size()));
}

std::wstring Describe(std::wstring_view text) {
    std::wstring shown;
    for (wchar_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F) {
            shown += unit;
        } else {
            wchar_t escaped[16];
            std::swprintf(escaped, 16, L"\\u%04X", static_cast<unsigned>(unit));
            shown += escaped;
        }
    }
    return shown;
}

} // namespace e2e

namespace driver {

// Lets gtest print a box as its icon and its escaped title and text; Describe leaves only ASCII,
// so narrowing each unit to char loses nothing.
void PrintTo(const TMessageBox& box, std::ostream* out) {
    static const char* const icons[] = {"no icon",     "warning",  "error",
                                        "information", "question", "unknown icon"};
    std::string text;
    for (wchar_t unit : e2e::Describe(box.title + L": " + box.text))
        text += static_cast<char>(unit);
    *out << "box (" << icons[static_cast<int>(box.icon)] << ") " << text;
}

} // namespace driver
