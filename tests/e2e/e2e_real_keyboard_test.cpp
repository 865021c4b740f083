// Corvalin driven through the X server with a Brazilian ABNT2 keyboard, as an operator's keys reach it: X
// key codes through the layout, dead keys and AltGr, Wine's translation, and the program's own message
// loop with its dialog keys. Runs on a display of its own (the layout is that display's setting); it needs
// Debian's xdotool and setxkbmap, and is reported as skipped where they are missing.
#include "corvalin_app.h"
#include "corvalin_texts.h"
#include "e2e_fixture.h"
#include "program_paths.h"

#include <gtest/gtest.h>

#include <string>

using namespace e2e;

namespace {

const wchar_t* const kXdotool = L"/usr/bin/xdotool";
const wchar_t* const kSetxkbmap = L"/usr/bin/setxkbmap";

bool UnixProgramExists(const wchar_t* path) {
    return ::GetFileAttributesW((L"Z:" + std::wstring(path)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Runs a program of the X server's side and waits for it; its exit code. Wine starts Unix programs, but
// gives no handle to wait on: the program runs under a shell that writes its exit code into a file, and
// the file's coming is waited for.
DWORD RunUnix(const std::wstring& program, const std::wstring& arguments) {
    static int runs = 0;
    const std::wstring done = L"/tmp/corvalin-x11-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++runs) + L".rc";
    std::wstring doneWindows = L"Z:" + done;
    for (wchar_t& ch : doneWindows)
        if (ch == L'/') ch = L'\\';
    ::DeleteFileW(doneWindows.c_str());
    std::wstring commandLine = L"/bin/sh -c \"" + program + L" " + arguments + L"; echo $? >" + done + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &info))
        throw driver::DriverError(L"cannot start " + commandLine);
    std::string code;
    if (!driver::WaitUntil([&] {
            if (!FileExists(doneWindows)) return false;
            code = ReadFileBytes(doneWindows);
            return !code.empty() && code.back() == '\n';
        }))
        throw driver::DriverError(program + L" " + arguments + L" did not end");
    ::DeleteFileW(doneWindows.c_str());
    return DWORD(std::stoul(code));
}

// Key presses through the X server, by their X names (xdotool's "key", "keydown", "keyup" commands).
void X11Keys(const std::wstring& commands) {
    const DWORD code = RunUnix(kXdotool, commands);
    if (code != 0)
        throw driver::DriverError(L"xdotool " + commands + L" ended with " + std::to_wstring(code));
}

class TRealKeyboard : public TCorvalinTest {
protected:
    void SetUp() override {
        if (!UnixProgramExists(kXdotool) || !UnixProgramExists(kSetxkbmap))
            GTEST_SKIP() << "xdotool and setxkbmap (Debian's xdotool and x11-xkb-utils) are needed";
        TCorvalinTest::SetUp();
        // Before the program starts, so that Wine reads this keyboard when it starts it.
        ASSERT_EQ(RunUnix(kSetxkbmap, L"-layout br -model abnt2"), 0u);
    }
    void TearDown() override {
        if (UnixProgramExists(kSetxkbmap)) RunUnix(kSetxkbmap, L"-layout us");
        TCorvalinTest::TearDown();
    }
};

TEST_F(TRealKeyboard, BrazilianKeyboardTypesDeadKeysAltGrPastesRunsAndCopies) {
    TCorvalin app;
    const TControls& c = app.Controls();
    driver::Activate(app.Form()); // the X input focus follows the foreground window
    ASSERT_EQ(app.Focused(), c.edtUsername);

    // "José Conceição": é and ã with the dead acute and tilde keys, ç with its own key.
    X11Keys(L"key J o s dead_acute e space C o n c e i ccedilla dead_tilde a o");
    const std::wstring user = L"Jos\x00E9 Concei\x00E7\x00E3o";
    ASSERT_TRUE(driver::WaitUntil([&] { return driver::WindowText(c.edtUsername) == user; }))
        << "the user field shows \"" << Describe(driver::WindowText(c.edtUsername)) << "\"";

    // Tab to the password; AltGr with q, w, 2, 3, 4, 5 and = gives / ? ² ³ £ ¢ §; the rest is pasted.
    X11Keys(L"key Tab");
    ASSERT_TRUE(driver::WaitUntil([&] { return app.Focused() == c.edtPassword; }));
    X11Keys(L"key s 1 keydown ISO_Level3_Shift key q w 2 3 4 5 equal keyup ISO_Level3_Shift");
    const std::wstring typed = L"s1/?\x00B2\x00B3\x00A3\x00A2\x00A7";
    ASSERT_TRUE(driver::WaitUntil([&] { return driver::WindowText(c.edtPassword) == typed; }))
        << "the password field shows \"" << Describe(driver::WindowText(c.edtPassword)) << "\"";
    const std::wstring pasted = L"-col\x00E1do \"$x\"";
    driver::SetClipboardText(pasted);
    X11Keys(L"key ctrl+v");
    const std::wstring password = typed + pasted;
    ASSERT_TRUE(driver::WaitUntil([&] { return driver::WindowText(c.edtPassword) == password; }))
        << "the password field shows \"" << Describe(driver::WindowText(c.edtPassword)) << "\"";

    // Tab to "Gerar", Enter.
    X11Keys(L"key Tab");
    ASSERT_TRUE(driver::WaitUntil([&] { return app.Focused() == c.btnGenerate; }));
    X11Keys(L"key Return");
    ASSERT_TRUE(driver::WaitUntil([&] { return app.Busy() || driver::FindMessageBox(app.Process()); }))
        << "Enter on \"Gerar\" started no run";
    EXPECT_EQ(app.WaitForBoxOrIdle(), std::nullopt);
    const std::vector<std::wstring> lines = app.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], kDomainPrefix + kDefaultDomain);
    EXPECT_EQ(lines[1], kUsernamePrefix + user);
    EXPECT_EQ(DecryptedPassword(lines[2]), password);

    // Tab on to the result editor, each press waited for; Ctrl+A, Ctrl+C copy its three lines.
    ASSERT_TRUE(driver::WaitUntil([&] { return ::GetForegroundWindow() == app.Form(); }));
    app.TabTo(c.redtConfiguration, [] { X11Keys(L"key Tab"); });
    driver::SetClipboardText(L"before");
    X11Keys(L"key ctrl+a ctrl+c");
    const std::wstring copied = lines[0] + L"\r\n" + lines[1] + L"\r\n" + lines[2];
    EXPECT_TRUE(driver::WaitUntil([&] {
        const std::optional<std::wstring> text = driver::ClipboardText();
        return text == copied || text == copied + L"\r\n";
    })) << "the clipboard holds \""
        << Describe(driver::ClipboardText().value_or(L"(no text)")) << "\"";
}

} // namespace
