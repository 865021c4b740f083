// The keyboard stays with Corvalin through a run, as a keyboard-only operator finds it, with and without a
// PowerShell console running: Enter on "Gerar" starts a run, the foreground never leaves the program, and
// afterwards Tab reaches a field and a second run starts with the keyboard alone; the same after a run that
// ends with an error box, answered with Enter. Every key is a real key press through the system's input.
#include "consoles.h"
#include "corvalin_app.h"
#include "corvalin_texts.h"
#include "e2e_expect.h"
#include "e2e_fixture.h"

#include <gtest/gtest.h>

#include <optional>

using namespace e2e;

namespace {

using TKeyboard = TCorvalinTest;

bool IsField(const TControls& c, HWND hwnd) {
    return hwnd == c.edtUsername || hwnd == c.edtPassword || hwnd == c.btnGenerate ||
           hwnd == c.redtConfiguration || hwnd == c.btnClipboard;
}

// Presses Enter on "Gerar", and follows the run to its end: every moment the foreground window is the
// program's own (its window, or one of its boxes). The box it ended with, if any.
std::optional<driver::TMessageBox> RunWithEnter(TCorvalin& app) {
    driver::PressKey(VK_RETURN);
    EXPECT_TRUE(driver::WaitUntil([&] { return app.Busy() || driver::FindMessageBox(app.Process()); }))
        << "Enter on \"Gerar\" started no run";
    std::wstring strayForeground;
    HWND box = nullptr;
    const bool ended = driver::WaitUntil([&] {
        const HWND foreground = ::GetForegroundWindow();
        DWORD owner = 0;
        ::GetWindowThreadProcessId(foreground, &owner);
        if (foreground && owner != app.Process().Id() && strayForeground.empty())
            strayForeground = driver::ClassName(foreground) + L" \"" + driver::WindowText(foreground) + L"\"";
        box = driver::FindMessageBox(app.Process());
        return box || app.Idle();
    });
    EXPECT_TRUE(ended) << "the run neither ended nor showed a box";
    EXPECT_EQ(strayForeground, L"") << "the foreground left the program during the run";
    if (!box) return std::nullopt;
    return driver::ReadMessageBox(box);
}

struct TKeyboardCase {
    const char* name;
    bool consoleRunning;
    const wchar_t* output; // CORVALIN_PS_OUTPUT for the console, to end the run with an error box
};

void PrintTo(const TKeyboardCase& c, std::ostream* out) {
    *out << c.name;
}

class TKeyboardRuns : public TKeyboard, public testing::WithParamInterface<TKeyboardCase> {};

TEST_P(TKeyboardRuns, EnterRunsTheForegroundStaysAndTabThenWorks) {
    const TKeyboardCase& c = GetParam();
    TEnvironment faults;
    if (c.output) faults.push_back({L"CORVALIN_PS_OUTPUT", c.output});
    std::optional<TStartedConsole> console;
    if (c.consoleRunning) console = StartConsole(faults);
    TCorvalin app(faults);
    FillIn(app);
    driver::Activate(app.Form());

    for (const char* run : {"first run", "second run, with the keyboard alone"}) {
        SCOPED_TRACE(run);
        app.TabTo(app.Controls().btnGenerate, [] { driver::PressKey(VK_TAB); });
        const std::optional<driver::TMessageBox> box = RunWithEnter(app);
        if (c.output) {
            ASSERT_TRUE(box.has_value());
            EXPECT_EQ(box->text, kPsFileInvalid);
            driver::PressKey(VK_RETURN); // the box's OK has the focus
            ASSERT_TRUE(driver::WaitUntil([&] {
                return !::IsWindow(box->hwnd) || !::IsWindowVisible(box->hwnd);
            })) << "Enter did not answer the box";
        } else {
            EXPECT_EQ(box, std::nullopt);
            ExpectSuccess(app);
        }
        ASSERT_TRUE(driver::WaitUntil([&] { return app.Idle(); }));
        EXPECT_TRUE(driver::WaitUntil([&] { return ::GetForegroundWindow() == app.Form(); }))
            << "the program's window is not the foreground window after the run";
        const HWND before = app.Focused();
        driver::PressKey(VK_TAB);
        EXPECT_TRUE(driver::WaitUntil([&] {
            return IsField(app.Controls(), app.Focused()) && app.Focused() != before;
        })) << "Tab reached no field; the focus is on "
            << ControlName(app.Controls(), app.Focused());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TKeyboardRuns,
                         testing::Values(TKeyboardCase{"NoConsole", false, nullptr},
                                         TKeyboardCase{"ConsoleRunning", true, nullptr},
                                         TKeyboardCase{"NoConsoleErrorBox", false, L"empty"},
                                         TKeyboardCase{"ConsoleRunningErrorBox", true, L"empty"}),
                         [](const testing::TestParamInfo<TKeyboardCase>& info) { return info.param.name; });

} // namespace
