/*
 * Stands in for a PowerShell console window: it keeps a scroll-back of banner, echoed lines and
 * results, collects typed characters into an input line, and on Enter runs that line through the
 * interpreter with the host, either at once or queued on a timer. Fault switches make it hang
 * once, ignore Enter, register under another class name, delay lines or hold the written file
 * open. A test can ask it counters and times through one private message. Painting wraps every
 * line to the window's width and draws the rows that fit, from the bottom, shifted by the wheel's
 * scroll.
 */
#include "console_window.h"

#include "console_font.h"
#include "console_messages.h"
#include "ps_interpreter.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const wchar_t* const kClassName = L"ConsoleWindowClass";
// Under this name, a search for the console's usual class name finds no window.
const wchar_t* const kOtherClassName = L"CorvalinSubstituteConsole"; // with CORVALIN_PS_NO_CLASS
const wchar_t* const kTitle = L"Windows PowerShell";

constexpr UINT_PTR kRunTimer = 1;
constexpr UINT_PTR kHoldTimer = 2;
// The paint timer gathers the repaints of fast typing into one every 30 ms.
constexpr UINT_PTR kPaintTimer = 3;
constexpr UINT kPaintDelayMs = 30;

// The colours of a Windows PowerShell console: text on dark blue, errors red on black.
constexpr COLORREF kBackground = RGB(1, 36, 86);
constexpr COLORREF kText = RGB(238, 237, 240);
constexpr COLORREF kErrorText = RGB(255, 0, 0);
constexpr COLORREF kErrorBackground = RGB(0, 0, 0);

// Columns and rows set only the first client size; later the window can be resized freely.
constexpr int kColumns = 120;
constexpr int kRows = 30;
constexpr int kMargin = 4;
constexpr int kWheelRows = 3;

const wchar_t* const kBanner[] = {
    L"Windows PowerShell",
    L"Substitute console for development and tests: it runs ConvertTo-SecureString, "
    L"ConvertFrom-SecureString,",
    L"the redirection > and exit.",
    L"",
};

struct TRow {
    std::wstring text;
    TScreenColour colour;
};

} // namespace

// The host holds written files only when a hold time is set; the banner goes into the scroll-back
// before any window exists.
TConsoleWindow::TConsoleWindow(HINSTANCE instance, const TFaultSwitches& faults)
    : FInstance(instance), FFaults(faults),
      FHost(FScreen, faults.holdFileMs > 0, faults.output, faults.protect) {
    for (const wchar_t* line : kBanner)
        FScreen.Write(line, TScreenColour::Output);
}

TConsoleWindow::~TConsoleWindow() {
    if (FWindow) DestroyWindow(FWindow);
}

// Returns false when the class cannot be registered, which includes a second Create in the same
// process.
bool TConsoleWindow::Create(int show) {
    const wchar_t* className = FFaults.noClass ? kOtherClassName : kClassName;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &TConsoleWindow::WindowProc;
    wc.hInstance = FInstance;
    wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    wc.lpszClassName = className;
    if (!RegisterClassExW(&wc)) return false;

    const DWORD style = WS_OVERLAPPEDWINDOW;
    FWindow = CreateWindowExW(0, className, kTitle, style, CW_USEDEFAULT, CW_USEDEFAULT, 800, 600, nullptr,
                              nullptr, FInstance, this);
    if (!FWindow) return false;
    {
        const TWindowDc dc(FWindow);
        // A 16-pixel font at 96 DPI, scaled: at 144 DPI MulDiv(16, 144, 96) gives 24. Cell sizes
        // of at least 1 keep Paint's divisions by them defined.
        FFont.Reset(CreateConsoleFont(dc.Get(), MulDiv(16, GetDeviceCaps(dc.Get(), LOGPIXELSY), 96)));
        const TSelection selection(dc.Get(), FFont.Get());
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc.Get(), &metrics);
        FCellWidth = std::max(1, int(metrics.tmAveCharWidth));
        FCellHeight = std::max(1, int(metrics.tmHeight));
    }
    // The client area is 120 cells plus a margin on each side: with 8-pixel cells, 968 pixels
    // wide. AdjustWindowRectEx turns that into the outer size.
    RECT frame{0, 0, kColumns * FCellWidth + 2 * kMargin, kRows * FCellHeight};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    SetWindowPos(FWindow, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(FWindow, show);
    UpdateWindow(FWindow);
    return true;
}

// The object arrives as the create parameter and is kept in GWLP_USERDATA from WM_NCCREATE on;
// earlier messages go to DefWindowProcW. At WM_NCDESTROY the link and FWindow are cleared, so the
// destructor does not destroy the window twice.
LRESULT CALLBACK TConsoleWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TConsoleWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->FWindow = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TConsoleWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY && self) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->FWindow = nullptr;
        self = nullptr;
    }
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    // No C++ exception may cross into the system: one that escapes a message shows as an error line.
    try {
        return self->Handle(message, wParam, lParam);
    } catch (...) {
        self->FScreen.Write(L"The console failed to handle a message.", TScreenColour::Error);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
}

LRESULT TConsoleWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kConsoleQueryMessage:
        return Answer(TConsoleQuery(wParam));
    case WM_CHAR:
        ++FReceived;
        // Enter counts as received and as a line even when the fault switch then ignores it; other
        // keys go on to DefWindowProcW.
        if (FFirstCharacterAt == 0) FFirstCharacterAt = GetTickCount64();
        OnChar(wchar_t(wParam));
        return 0;
    case WM_KEYDOWN:
        ++FReceived;
        if (wParam == VK_RETURN) {
            ++FLinesEntered;
            if (!FFaults.ignoreEnter) OnEnter();
            return 0;
        }
        break;
    case WM_TIMER:
        if (wParam == kRunTimer) OnRunTimer();
        if (wParam == kHoldTimer) OnHoldTimer();
        if (wParam == kPaintTimer) {
            KillTimer(FWindow, kPaintTimer);
            FPaintTimer = false;
            Refresh();
        }
        return 0;
    case WM_MOUSEWHEEL:
        // Whole notches only: one notch up (120) scrolls back 3 rows, a partial delta of 60
        // scrolls nothing, and scrolling down stops at the bottom, 0.
        FScroll = std::max(0, FScroll + GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * kWheelRows);
        Refresh();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint fills every pixel
    case WM_PAINT:
        Paint();
        return 0;
    case WM_DESTROY:
        // The quit code is the one set by an exit line, or its initial value.
        PostQuitMessage(FExitCode);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(FWindow, message, wParam, lParam);
}

LRESULT TConsoleWindow::Answer(TConsoleQuery query) const {
    switch (query) {
    case cqReceived:
        return LRESULT(FReceived);
    case cqLinesEntered:
        return LRESULT(FLinesEntered);
    case cqFirstCharacterAt:
        return LRESULT(FFirstCharacterAt);
    case cqLastFileWrittenAt:
        return LRESULT(FHost.LastFileWrittenAt());
    }
    return 0;
}

std::wstring TConsoleWindow::Prompt() const {
    return L"PS " + CurrentDirectory() + L"> ";
}

// The hang happens once, on the first character, and delays that character too.
void TConsoleWindow::OnChar(wchar_t c) {
    if (FFaults.hangMs > 0 && !FHasHung) {
        // A hung program: the window's thread does nothing at all, not even answer the character sent.
        FHasHung = true;
        Sleep(FFaults.hangMs);
    }
    if (c == L'\b') {
        // Removing one code unit leaves half of a surrogate pair when the last character was one.
        if (!FInput.empty()) FInput.pop_back(); // one code unit, as the key deletes it
    } else if (c == 0x1B) {
        FInput.clear();
    } else if (c >= L' ' && !(c >= 0x7F && c <= 0x9F)) {
        // Enter comes as WM_KEYDOWN; its carriage return and every other control character (C0, DEL and
        // C1), which a console's line editor does not insert, are dropped.
        FInput += c;
    }
    FScroll = 0;
    RefreshSoon();
}

// After exit nothing more is taken. The line is echoed after the prompt unless Busy() holds, and
// the input line starts empty again.
void TConsoleWindow::OnEnter() {
    if (FExitRequested) return;
    const std::wstring line = std::exchange(FInput, std::wstring());
    FScreen.Write((Busy() ? L"" : Prompt()) + line, TScreenColour::Output);
    FScroll = 0;
    if (FFaults.runDelayMs == 0) {
        RunLine(line);
        return;
    }
    // A timer, not a sleep: the window keeps answering messages while the line waits.
    FPending.push_back(line);
    // Only one run timer is armed at a time; lines that come meanwhile wait in order in FPending.
    if (!FRunTimer) FRunTimer = SetTimer(FWindow, kRunTimer, FFaults.runDelayMs, nullptr) != 0;
    Refresh();
}

// One line per tick: the timer is killed and, while lines remain, armed again, so queued lines run
// one delay apart.
void TConsoleWindow::OnRunTimer() {
    KillTimer(FWindow, kRunTimer);
    FRunTimer = false;
    if (FPending.empty() || FExitRequested) return;
    const std::wstring line = FPending.front();
    RunLine(line);
    // RunLine can destroy the window on exit; then the queue and the timers are left as they are.
    if (!FWindow) return;
    FPending.pop_front();
    if (!FPending.empty() && !FExitRequested)
        FRunTimer = SetTimer(FWindow, kRunTimer, FFaults.runDelayMs, nullptr) != 0;
    Refresh();
}

void TConsoleWindow::RunLine(const std::wstring& line) {
    const TPsOutcome outcome = RunPsLine(line, FHost);
    // The hold timer is armed again after each line while a file is held, so the hold time runs
    // from the latest line.
    if (FHost.HoldsFile()) SetTimer(FWindow, kHoldTimer, FFaults.holdFileMs, nullptr);
    if (outcome.exit) {
        FExitRequested = true;
        // The code must be set before DestroyWindow, whose WM_DESTROY posts it as the quit code.
        FExitCode = outcome.exitCode;
        // A held file keeps the console open until it is let go: closing would close the file too.
        if (!FHost.HoldsFile()) {
            DestroyWindow(FWindow);
            return;
        }
    }
    Refresh();
}

void TConsoleWindow::OnHoldTimer() {
    KillTimer(FWindow, kHoldTimer);
    FHost.ReleaseFile();
    if (FExitRequested) DestroyWindow(FWindow);
}

// If the paint timer cannot be armed, the window is invalidated at once.
void TConsoleWindow::RefreshSoon() {
    if (!FPaintTimer && FWindow) FPaintTimer = SetTimer(FWindow, kPaintTimer, kPaintDelayMs, nullptr) != 0;
    if (!FPaintTimer) Refresh();
}

void TConsoleWindow::Refresh() {
    if (FWindow) InvalidateRect(FWindow, nullptr, FALSE);
}

void TConsoleWindow::Paint() {
    const TPaintDc paint(FWindow);
    RECT client{};
    GetClientRect(FWindow, &client);
    const int width = std::max<int>(1, client.right);
    const int height = std::max<int>(1, client.bottom);

    const TMemoryDc dc(paint.Get());
    // The rows are drawn into a memory bitmap and copied out at the end in one BitBlt; width and
    // height of at least 1 keep the bitmap valid when the window is minimized.
    const TGdiObject bitmap(CreateCompatibleBitmap(paint.Get(), width, height));
    const TSelection bitmapSelection(dc.Get(), bitmap.Get());
    const TSelection fontSelection(dc.Get(), FFont.Get());
    const TGdiObject background(CreateSolidBrush(kBackground));
    FillRect(dc.Get(), &client, static_cast<HBRUSH>(background.Get()));

    // For example, a 968-pixel client and 8-pixel cells give (968 - 8) / 8 = 120 columns.
    const size_t columns = size_t(std::max(1, (width - 2 * kMargin) / FCellWidth));
    std::vector<TRow> rows;
    for (const TScreenLine& line : FScreen.Lines())
        for (std::wstring& row : WrapRows(line.text, columns))
            rows.push_back({std::move(row), line.colour});
    // The input line comes last, after the prompt unless Busy() holds, so the bottom row is always
    // the one being typed.
    for (std::wstring& row : WrapRows((Busy() ? L"" : Prompt()) + FInput, columns))
        rows.push_back({std::move(row), TScreenColour::Output});

    const int visible = std::max(1, height / FCellHeight);
    const int total = int(rows.size());
    // With 50 rows and 30 visible, FScroll is clamped to 20; at FScroll 5 rows 15 to 44 are drawn.
    FScroll = std::min(FScroll, std::max(0, total - visible));
    const int first = std::max(0, total - visible - FScroll);
    const int last = std::min(total, first + visible);
    for (int i = first; i < last; ++i) {
        const TRow& row = rows[size_t(i)];
        const bool error = row.colour == TScreenColour::Error;
        SetTextColor(dc.Get(), error ? kErrorText : kText);
        SetBkColor(dc.Get(), kErrorBackground);
        // Error rows get an opaque black background; other rows let the blue fill show through.
        SetBkMode(dc.Get(), error ? OPAQUE : TRANSPARENT);
        TextOutW(dc.Get(), kMargin, (i - first) * FCellHeight, row.text.c_str(), int(row.text.size()));
    }
    // The bar is only drawn at the bottom, after the measured width of the last row's text, and is
    // max(2, cell height / 8) pixels high: 2 for 16-pixel cells.
    if (FScroll == 0 && total > 0) { // the cursor: a bar under the next cell, as in a console
        SIZE extent{};
        const std::wstring& text = rows.back().text;
        GetTextExtentPoint32W(dc.Get(), text.c_str(), int(text.size()), &extent);
        const int y = (last - 1 - first) * FCellHeight + FCellHeight - std::max<int>(2, FCellHeight / 8);
        RECT cursor{kMargin + extent.cx, y, kMargin + extent.cx + FCellWidth, (last - first) * FCellHeight};
        const TGdiObject brush(CreateSolidBrush(kText));
        FillRect(dc.Get(), &cursor, static_cast<HBRUSH>(brush.Get()));
    }
    BitBlt(paint.Get(), 0, 0, width, height, dc.Get(), 0, 0, SRCCOPY);
}
