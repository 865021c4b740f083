// What an operator's real machine can do to a run, through the real window and the substitute console: a
// console that encrypts another text or for another Windows user, a folder whose path PowerShell reads as
// a pattern, a console that stops answering, and libraries planted beside the program. None of them ends
// as a success that is not one, none holds the program, and nothing planted runs inside it.
#include "console_messages.h"
#include "consoles.h"
#include "corvalin_app.h"
#include "corvalin_texts.h"
#include "e2e_expect.h"
#include "e2e_fixture.h"
#include "pe_image.h"
#include "program_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <set>
#include <thread>

using namespace e2e;

namespace {

using TOperatorMachine = TCorvalinTest;

// A line that would not sign in is never shown: the result is opened as this user and compared with the
// password typed. The console did its part (it ran the command and went), and the file goes as after a read.
TEST_F(TOperatorMachine, ResultThatDoesNotOpenToThePasswordTypedIsRefused) {
    const struct {
        const wchar_t* protect;
        const std::wstring& box;
    } cases[] = {
        {L"other-text", kPsResultMismatch},
        {L"other-user", kPsResultOtherUser},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "CORVALIN_PS_PROTECT=" << c.protect);
        TCorvalin app(TEnvironment{{L"CORVALIN_PS_PROTECT", c.protect}});
        FillIn(app);
        ExpectResultRefused(app, c.box);
        KillConsoles();
    }
}

// Out-File reads its target as a pattern: in a folder with brackets in its name the run is refused before
// the console is given a single character, and the box names the folder.
TEST_F(TOperatorMachine, FolderWithBracketsIsRefusedBeforeTyping) {
    const TProgramCopy copy(L"Ferramentas [RDP]");
    const TStartedConsole console = StartConsole();
    TCorvalin app(TEnvironment{}, 1.0, copy.Exe());
    FillIn(app);
    const std::optional<driver::TMessageBox> box = app.Generate();
    ExpectErrorBox(box, kPsFolderWildcard + L"\n" + copy.Folder());
    EXPECT_EQ(AskConsole(console.window, cqReceived), 0u) << "the console was typed into";
    if (box) app.Answer(*box);
    ExpectUsableAfterFailure(app);
    EXPECT_FALSE(FileExists(ResultFilePathOf(copy.Exe())));
}

// Watches, from a thread of its own, whether Windows ever takes the program's window for one that no longer
// answers (one that has not looked at its messages for five seconds), without sending it anything: a
// message sent to it would count as its looking.
class THungWatch {
public:
    explicit THungWatch(HWND window)
        : FThread([this, window] {
              while (!FStop) {
                  if (::IsHungAppWindow(window)) FSeenHung = true;
                  ::Sleep(1);
              }
          }) {}
    ~THungWatch() { Stop(); }
    bool SeenHung() {
        Stop();
        return FSeenHung;
    }

private:
    void Stop() {
        FStop = true;
        if (FThread.joinable()) FThread.join();
    }
    std::atomic<bool> FStop{false};
    std::atomic<bool> FSeenHung{false};
    std::thread FThread;
};

// A console whose window stops answering ends the run with a box within a few seconds of the character it
// did not take, and the program never looks hung itself meanwhile; one that answers late, but answers,
// still gets the whole command.
TEST_F(TOperatorMachine, ConsoleThatStopsAnsweringEndsTheRunAndASlowOneGetsTheWholeCommand) {
    {
        SCOPED_TRACE("a console that hangs for a minute");
        TCorvalin app(TEnvironment{{L"CORVALIN_PS_HANG_MS", L"60000"}});
        FillIn(app);
        THungWatch watch(app.Form());
        const std::optional<driver::TMessageBox> box = app.Generate();
        EXPECT_FALSE(watch.SeenHung()) << "Windows took the program for one that does not respond";
        ExpectErrorBox(box, kPsConsoleNotResponding);
        if (box) app.Answer(*box);
        ExpectUsableAfterFailure(app);
        EXPECT_FALSE(FileExists(ResultFilePath()));
        KillConsoles();
    }
    {
        SCOPED_TRACE("a console that hangs for a second");
        TCorvalin app(TEnvironment{{L"CORVALIN_PS_HANG_MS", L"1000"}});
        FillIn(app);
        EXPECT_EQ(app.Generate(), std::nullopt);
        ExpectSuccess(app);
    }
}

// Libraries named like the system's, dropped beside the program in the folder it is started from, are
// never loaded into it, and a whole run works: rich editor, PowerShell started, result proven.
TEST_F(TOperatorMachine, LibrariesPlantedBesideTheProgramAreNeverLoaded) {
    const TProgramCopy copy(L"Downloads", PlantedLibraryPaths());
    TCorvalin app(TEnvironment{}, 1.0, copy.Exe(), copy.Folder());
    FillIn(app);
    EXPECT_EQ(app.GenerateAllowingASlowConsole(), std::nullopt);
    ExpectSuccess(app);
    std::vector<std::wstring> marks;
    for (const std::wstring& name : copy.Files())
        if (name.size() > 7 && name.compare(name.size() - 7, 7, L".loaded") == 0) marks.push_back(name);
    EXPECT_EQ(marks, std::vector<std::wstring>{}) << "planted libraries ran inside the program";
    EXPECT_EQ(copy.Files().size(), 1 + PlantedLibraryPaths().size())
        << "the program and its planted neighbours";
}

// What the loader maps before the program runs: only libraries that Windows always takes from the system
// folder (its "known DLLs"), and the common controls, which the manifest binds to their system copy; and
// the executable asks the loader to take whatever they load from the system folder too.
TEST(ExecutableDeclarations, LoaderTakesNothingFromTheProgramsFolder) {
    const std::set<std::string> known = {
        "advapi32.dll", "clbcatq.dll",  "combase.dll",  "comdlg32.dll", "coml2.dll",    "difxapi.dll",
        "gdi32.dll",    "gdiplus.dll",  "imagehlp.dll", "imm32.dll",    "kernel32.dll", "msctf.dll",
        "msvcrt.dll",   "normaliz.dll", "nsi.dll",      "ole32.dll",    "oleaut32.dll", "psapi.dll",
        "rpcrt4.dll",   "sechost.dll",  "setupapi.dll", "shcore.dll",   "shell32.dll",  "shlwapi.dll",
        "user32.dll",   "wldap32.dll",  "ws2_32.dll",   "comctl32.dll"};
    const TPeImage image = ReadPeImage(CorvalinPath());
    for (std::string name : image.imports) {
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(known.count(name)) << name << " would be looked for beside the program first";
    }
    EXPECT_TRUE(image.hasLoadConfig);
    EXPECT_EQ(image.dependentLoadFlags, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

} // namespace
