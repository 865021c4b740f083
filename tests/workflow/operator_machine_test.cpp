// What an operator's real machine can do to a run, against scripted system services: a result that does
// not open to the typed password, a folder whose path PowerShell's redirection reads as a pattern, a
// console that stops answering, and a PowerShell that must come from the system folder. None of them is
// shown as a success, and none holds the program.
#include "workflow_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace workflow;

const UINT Error = MB_OK | MB_ICONERROR;

// Every run that ends with an error box leaves nothing to show or copy, and the inputs usable.
void ExpectEndedEmpty(const TOwnWindow& own) {
    EXPECT_TRUE(own.Lines().empty());
    EXPECT_TRUE(own.form->edtUsername->Enabled());
    EXPECT_TRUE(own.form->btnGenerate->Enabled());
    EXPECT_FALSE(own.form->redtConfiguration->Enabled());
    EXPECT_FALSE(own.form->btnClipboard->Enabled());
    EXPECT_EQ(own.sys.Log().back().name, L"ProcessMessages") << "the restore step ends the run";
}

// The result is opened with DPAPI, as this user, and shown only when it holds exactly the password typed.
TEST(ProvenResult, ShownOnlyWhenItOpensToThePasswordTyped) {
    const std::wstring password = L"p\xE1ss \xD83D\xDE00";
    const struct {
        const char* name;
        std::wstring written; // the result file's one line
        const wchar_t* box;   // the error shown, or nullptr for the lines
    } cases[] = {
        {"the password", TFakeSystemServices::ProtectedHex(password), nullptr},
        {"the password, in upper-case digits",
         [&] {
             std::wstring hex = TFakeSystemServices::ProtectedHex(password);
             for (wchar_t& c : hex)
                 if (c >= L'a' && c <= L'f') c = wchar_t(c - 32);
             return hex;
         }(),
         nullptr},
        {"a code unit dropped on its way", TFakeSystemServices::ProtectedHex(password.substr(0, 6)),
         PS_RESULT_MISMATCH_MESSAGE.c_str()},
        {"a code unit more", TFakeSystemServices::ProtectedHex(password + L"x"),
         PS_RESULT_MISMATCH_MESSAGE.c_str()},
        {"a letter changed", TFakeSystemServices::ProtectedHex(L"P\xE1ss \xD83D\xDE00"),
         PS_RESULT_MISMATCH_MESSAGE.c_str()},
        {"a quotation mark rewritten", TFakeSystemServices::ProtectedHex(L"\x201Cpw\x201D"),
         PS_RESULT_MISMATCH_MESSAGE.c_str()},
        {"nothing at all", TFakeSystemServices::ProtectedHex(L""), PS_RESULT_MISMATCH_MESSAGE.c_str()},
        {"another Windows user's", TFakeSystemServices::ProtectedHex(password, true),
         PS_RESULT_OTHER_USER_MESSAGE.c_str()},
        {"digits that are no blob", L"01000000d08c9ddf", PS_RESULT_OTHER_USER_MESSAGE.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TOwnWindow own;
        own.form->edtPassword->SetText(L"  " + password + L"\t");
        own.sys.AddFile(PsFile, Utf16File(c.written), 1);
        own.Click();

        const auto opened = own.sys.Named(L"CryptUnprotectData");
        ASSERT_EQ(opened.size(), 1u);
        // The blob's bytes, no description wanted, no entropy, no prompt, and no user interface at all.
        EXPECT_EQ(opened[0].args,
                  (std::vector<std::wstring>{std::to_wstring(c.written.size() / 2), L"0", L"0", L"0", L"0",
                                             std::to_wstring(CRYPTPROTECT_UI_FORBIDDEN)}));
        EXPECT_EQ(own.sys.PlainTextsHeld(), 0) << "the decrypted text was not given back";
        EXPECT_EQ(own.sys.PlainTextsFreedUnwiped, 0) << "the decrypted text was given back unwiped";
        EXPECT_EQ(own.sys.Files.count(PsFile), 0u) << "the file goes as after any read";
        if (c.box) {
            EXPECT_EQ(own.boxes, (std::vector<TBox>{{c.box, Error}}));
            ExpectEndedEmpty(own);
        } else {
            EXPECT_TRUE(own.boxes.empty());
            EXPECT_EQ(own.Lines(), (std::vector<std::wstring>{L"domain:s:MERIDOVANS", L"username:s:maria",
                                                              L"password 51:b:" + c.written}));
            EXPECT_TRUE(own.form->btnClipboard->Enabled());
        }
    }
}

// Only a result that passed the text rule is opened; a file that is no blob at all keeps its own message.
TEST(ProvenResult, TextThatIsNoEncryptedPasswordIsNotOpened) {
    TOwnWindow own;
    own.sys.AddFile(PsFile, Utf16File(L"ConvertFrom-SecureString : Key not valid"), 1);
    own.Click();
    EXPECT_EQ(own.boxes, (std::vector<TBox>{{PS_FILE_INVALID_MESSAGE, Error}}));
    EXPECT_TRUE(own.sys.Named(L"CryptUnprotectData").empty());
}

// Out-File reads its target as a wildcard pattern: a path with brackets, or with the backtick that escapes
// them, is refused before anything is typed, naming the folder, or the file name when only it is at fault.
TEST(WildcardPath, RefusedBeforeTyping) {
    const struct {
        const wchar_t* exe;
        std::wstring box; // empty: the run goes ahead
    } cases[] = {
        {L"C:\\Ferramentas [RDP]\\Corvalin.exe", PS_FOLDER_WILDCARD_MESSAGE + L"\nC:\\Ferramentas [RDP]"},
        {L"C:\\Ferramentas]\\x\\Corvalin.exe", PS_FOLDER_WILDCARD_MESSAGE + L"\nC:\\Ferramentas]\\x"},
        {L"C:\\a[b\\Corvalin.exe", PS_FOLDER_WILDCARD_MESSAGE + L"\nC:\\a[b"},
        {L"C:\\tools`old\\Corvalin.exe", PS_FOLDER_WILDCARD_MESSAGE + L"\nC:\\tools`old"},
        {L"C:\\Downloads\\Corvalin[1].exe", PS_FILE_NAME_WILDCARD_MESSAGE + L"\nCorvalin[1].out"},
        {L"C:\\Ferramentas (RDP) {x} $y '1' #2\\Corvalin.exe", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "executable " << std::string(c.exe, c.exe + wcslen(c.exe)));
        TOwnWindow own;
        own.sys.ExeFileName = c.exe;
        const std::wstring psFile = GetPsFile(c.exe);
        own.sys.AddFile(psFile, Utf16File(CryptHex), 1);
        own.Click();
        if (c.box.empty()) {
            EXPECT_TRUE(own.boxes.empty());
            EXPECT_EQ(own.Lines().size(), 3u);
            continue;
        }
        EXPECT_EQ(own.boxes, (std::vector<TBox>{{c.box, Error}}));
        EXPECT_TRUE(own.sys.Named(L"SendMessageTimeoutW").empty());
        EXPECT_TRUE(own.sys.Named(L"PostMessageW").empty());
        EXPECT_TRUE(own.sys.Named(L"FileExists").empty()) << "no wait for a file that cannot come";
        ExpectEndedEmpty(own);
    }
}

// A console that stops taking characters ends the run at the first one it does not take: nothing more is
// typed, no Enter runs the half line, and no wait or manual step follows.
TEST(HungConsole, EndsTheRunAtTheFirstCharacterNotTaken) {
    const size_t commandLength = BuildPsCommand(L"pw", PsFile).size();
    for (const size_t taken : {size_t(0), size_t(10), commandLength - 1, commandLength}) {
        SCOPED_TRACE(testing::Message() << taken << " of " << commandLength << " characters taken");
        TOwnWindow own;
        own.sys.CharsBeforeHang = int(taken);
        own.sys.AddFile(PsFile, Utf16File(CryptHex), 1);
        own.Click();
        if (taken == commandLength) { // the console hangs only after the whole line: nothing is wrong yet
            EXPECT_TRUE(own.boxes.empty());
            EXPECT_EQ(own.Lines().size(), 3u);
            continue;
        }
        EXPECT_EQ(own.sys.Named(L"SendMessageTimeoutW").size(), taken + 1);
        EXPECT_EQ(own.boxes, (std::vector<TBox>{{PS_CONSOLE_NOT_RESPONDING_MESSAGE, Error}}));
        EXPECT_TRUE(own.sys.Named(L"PostMessageW").empty());
        EXPECT_TRUE(own.sys.Named(L"FileExists").empty());
        EXPECT_TRUE(own.sys.Named(L"SetClipboardSecret").empty());
        ExpectEndedEmpty(own);
    }
}

// PowerShell is started by its full path in the system folder. Without a system folder nothing is started.
TEST(PowerShellStart, ComesFromTheSystemFolderOnly) {
    const struct {
        std::wstring systemFolder;
        const wchar_t* started; // the file given to ShellExecuteW, or nullptr for none
    } cases[] = {
        {L"C:\\WINDOWS\\system32", L"\"C:\\WINDOWS\\system32\\WindowsPowerShell\\v1.0\\powershell.exe\""},
        {L"D:\\Win\\System32", L"\"D:\\Win\\System32\\WindowsPowerShell\\v1.0\\powershell.exe\""},
        {std::wstring(MAX_PATH, L'x'), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "system folder of " << c.systemFolder.size() << " code units");
        TOwnWindow own(false);
        own.sys.SystemDirectory = c.systemFolder;
        own.Click();
        const auto started = own.sys.Named(L"ShellExecuteW");
        if (c.started) {
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0].args[2], c.started);
        } else {
            EXPECT_TRUE(started.empty());
        }
        EXPECT_EQ(own.boxes, (std::vector<TBox>{{PS_NOT_FOUND_MESSAGE, Error}}))
            << "the scripted start finds nothing";
    }
}

// The keyboard stays with the program: PowerShell is started without taking the activation, and whatever
// took the foreground during a run gives it back at the end, when the program had it at the click.
TEST(Keyboard, ForegroundComesBackAtTheEndOfARunThatHadIt) {
    const struct {
        const char* name;
        bool formAtClick;     // the window was the foreground window when "Gerar" was clicked
        bool consoleTakesIt;  // the started console, or another program, takes the foreground meanwhile
        bool consoleRunning;  // PowerShell runs already: nothing is started
        bool comesBack;       // SetForegroundWindow(form) at the end
    } cases[] = {
        {"the console takes it", true, true, false, true},
        {"nothing takes it", true, false, false, false},
        {"another program had it at the click", false, true, false, false},
        {"a running console's window comes up", true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TOwnWindow own(c.consoleRunning);
        const HWND other = reinterpret_cast<HWND>(0x7770);
        own.sys.Foreground = c.formAtClick ? own.form->Handle() : other;
        const auto takeIt = [&] {
            if (c.consoleTakesIt) own.sys.Foreground = other;
        };
        own.sys.OnShellExecute = [&] {
            own.sys.AddProcess(L"powershell.exe", 4);
            own.sys.AddWindow(L"ConsoleWindowClass", L"Windows PowerShell", 4);
            takeIt();
        };
        bool taken = false; // a running console's window comes up once the run is busy
        own.sys.OnProcessMessages = [&] {
            if (c.consoleRunning && !std::exchange(taken, true)) takeIt();
        };
        own.sys.AddFile(PsFile, Utf16File(CryptHex), 2);
        own.Click();
        ASSERT_EQ(own.Lines().size(), 3u);

        const auto started = own.sys.Named(L"ShellExecuteW");
        if (!c.consoleRunning) {
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0].args[5], std::to_wstring(SW_SHOWNOACTIVATE)) << "started without activation";
        }
        const std::vector<TFakeSystemServices::TCall> given = own.sys.Named(L"SetForegroundWindow");
        if (!c.comesBack) {
            EXPECT_TRUE(given.empty());
            continue;
        }
        ASSERT_EQ(given.size(), 1u);
        EXPECT_EQ(given[0].args[0], TFakeSystemServices::Text(own.form->Handle()));
        // Once the controls can take the keys again, and before the restore's last round of messages.
        const auto& log = own.sys.Log();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2].name, L"SetForegroundWindow");
        EXPECT_TRUE(own.form->edtUsername->Enabled());
    }
}

// A run that ends with a box gives the foreground back too: the box's owner is active again when it closes,
// but a console started meanwhile may have taken the foreground before the box came.
TEST(Keyboard, ForegroundComesBackAfterAnErrorBox) {
    TOwnWindow own(false);
    own.sys.Foreground = own.form->Handle();
    own.sys.OnShellExecute = [&] { own.sys.Foreground = reinterpret_cast<HWND>(0x7770); };
    own.Click();
    EXPECT_EQ(own.boxes, (std::vector<TBox>{{PS_NOT_FOUND_MESSAGE, Error}}));
    EXPECT_EQ(own.sys.Foreground, own.form->Handle());
}

} // namespace
