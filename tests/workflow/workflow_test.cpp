// The Generate workflow and Copy on the real main window, against scripted system services: the passes,
// pauses, messages and boxes are checked exactly and instantly.
#include "workflow_fixture.h"
#include "toolkit/application.h"
#include "toolkit/sysutils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace workflow;

class Workflow : public testing::Test {
protected:
    void SetUp() override {
        // The form is owned by Application, shown, and freed in TearDown; the box hook below
        // compares each box's owner with this form's Handle().
        form = new TMainForm(Application, &sys);
        form->Show();
        // The hook relies on the MessageBoxW call being the log's last entry when it runs: args[0]
        // is the owner handle, args[2] the quoted caption and args[3] the type flags as decimal
        // text, which stoul parses into the recorded TBox.
        sys.OnMessageBox = [this](const std::wstring& text) {
            const auto& call = sys.Log().back();
            boxes.push_back({text, UINT(std::stoul(call.args[3]))});
            EXPECT_EQ(call.args[0], TFakeSystemServices::Text(form->Handle())) << "boxes are modal to the window";
            EXPECT_EQ(call.args[2], L"\"Corvalin\"") << "boxes carry the window's caption";
            // onBox lets a test act while a box is open, for example by writing the result file
            // during the manual-step box; with no onBox set, every box is answered with IDOK.
            return onBox ? onBox(text) : IDOK;
        };
        // Each round of message processing records the five enabled states, so
        // ExpectRestoreEndsWithMessages can later require every round but the last to be all
        // false.
        sys.OnProcessMessages = [this] { processed.push_back(States()); };
    }
    void TearDown() override { form->Free(); }

    // The enabled states of the five controls the run disables, in the order it disables them.
    std::vector<bool> States() const {
        // The order must match the expected vector in ExpectRestoreEndsWithMessages: both inputs
        // and Generate, then the result editor and Copy, which share the hasText value.
        std::vector<bool> states;
        for (TControl* c : std::initializer_list<TControl*>{form->edtUsername, form->edtPassword, form->btnGenerate,
                                                            form->redtConfiguration, form->btnClipboard})
            states.push_back(c->Enabled());
        return states;
    }

    void Type(const std::wstring& user, const std::wstring& password) {
        form->edtUsername->SetText(user);
        form->edtPassword->SetText(password);
    }
    // PowerShell is registered as process 4242, and its console window belongs to that process;
    // the returned handle lets a test match typed characters to this window.
    HWND AddConsole() {
        sys.AddProcess(L"powershell.exe", 4242);
        return sys.AddWindow(L"ConsoleWindowClass", L"Windows PowerShell", 4242);
    }

    // Calls the click handler directly with the button as Sender, so the whole run happens inside
    // this call, with no message loop in between.
    void Click() { form->btnGenerateClick(form->btnGenerate); }
    std::vector<std::wstring> Lines() const { return LinesOf(*form); }
    // The restore rule: the inputs and Generate enabled, the result editor and Copy enabled exactly when
    // the result editor holds text.
    void ExpectIdle() const {
        EXPECT_TRUE(form->edtUsername->Enabled());
        EXPECT_TRUE(form->edtPassword->Enabled());
        EXPECT_TRUE(form->btnGenerate->Enabled());
        // For example, after a successful run the editor holds three lines, so the editor and Copy
        // must be enabled; after a failing run that cleared it, both must be disabled.
        const bool hasText = !form->redtConfiguration->Text().empty();
        EXPECT_EQ(form->redtConfiguration->Enabled(), hasText);
        EXPECT_EQ(form->btnClipboard->Enabled(), hasText);
    }
    // Every ending of a run, errors included, finishes with the restore step's one round of message
    // processing, made after the controls got their idle states; every earlier round was made busy.
    void ExpectRestoreEndsWithMessages() const {
        // Asserted first so that back() is never called on an empty log.
        ASSERT_FALSE(sys.Log().empty());
        EXPECT_EQ(sys.Log().back().name, L"ProcessMessages");
        ASSERT_FALSE(processed.empty());
        const bool hasText = !form->redtConfiguration->Text().empty();
        // Only this last round shows the idle states: true for the inputs and Generate, and
        // hasText for the editor and Copy.
        EXPECT_EQ(processed.back(), (std::vector<bool>{true, true, true, hasText, hasText}));
        // The i + 1 bound leaves the last round out; processed is known to be non-empty here, so
        // the subtraction cannot wrap.
        for (size_t i = 0; i + 1 < processed.size(); ++i)
            EXPECT_EQ(processed[i], std::vector<bool>(5, false)) << "round " << i << " of " << processed.size();
    }

    TFakeSystemServices sys;
    TMainForm* form = nullptr;
    std::vector<TBox> boxes;
    // Empty by default, in which case the hook answers IDOK.
    std::function<int(const std::wstring&)> onBox;
    std::vector<std::vector<bool>> processed; // States() at each round of message processing
};

// The expected lines for a user typed with a domain part: the part before the backslash becomes
// the domain line and the part after it the username line.
const std::vector<std::wstring> GoodLines = {L"domain:s:SALES", L"username:s:maria", L"password 51:b:" + CryptHex};

TEST_F(Workflow, SuccessShowsTheLinesAndDeletesTheFile) {
    Type(L" SALES \\ maria ", L"  pw ");
    AddConsole();
    sys.AddFile(PsFile, Utf16File(CryptHex), 1); // written while the workflow pauses once
    Click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Lines(), GoodLines);
    // The result file is removed once it has been read.
    EXPECT_EQ(sys.Files.count(PsFile), 0u);
    // No value at all, because the console was found and no manual step put the command on the
    // clipboard.
    EXPECT_FALSE(sys.Clipboard.has_value());
    // Exactly one pause, the file wait's own, because the file is scripted to appear after one
    // pause.
    EXPECT_EQ(sys.Count(L"Sleep(500)"), 1u);
    // A console already exists, so PowerShell is never started.
    EXPECT_TRUE(sys.Named(L"ShellExecuteW").empty());
    ExpectIdle();
    ExpectRestoreEndsWithMessages();
}

TEST_F(Workflow, BusyWhileItWaits) {
    Type(L"maria", L"pw");
    // An earlier line is added so the check below can see the editor being emptied before the
    // first round of messages.
    form->redtConfiguration->Lines().Add(L"old line");
    AddConsole();
    sys.AddFile(PsFile, Utf16File(CryptHex), 1);
    bool emptyAtFirstRound = false;
    // This replaces the fixture's hook for this test only; it also notes whether the editor was
    // already empty at the first round.
    sys.OnProcessMessages = [&] {
        if (processed.empty()) emptyAtFirstRound = form->redtConfiguration->Text().empty();
        processed.push_back(States());
    };
    Click();
    ASSERT_FALSE(processed.empty());
    EXPECT_EQ(processed[0], std::vector<bool>(5, false));
    EXPECT_TRUE(emptyAtFirstRound);
    // Messages flow for the first time once the five are disabled, before anything else is done.
    const auto& log = sys.Log();
    // Position of the first ProcessMessages call in the log; it must come before the first process
    // snapshot, so the run disables the controls and lets messages flow before it searches for
    // PowerShell.
    const auto firstRound = std::find_if(log.begin(), log.end(), [](const auto& c) { return c.name == L"ProcessMessages"; });
    const auto firstSnapshot =
        std::find_if(log.begin(), log.end(), [](const auto& c) { return c.name == L"CreateToolhelp32Snapshot"; });
    EXPECT_LT(firstRound - log.begin(), firstSnapshot - log.begin());
    ExpectIdle();
    ExpectRestoreEndsWithMessages();
}

// One row of the endings table: what is typed, whether a PowerShell process and a console found by
// class exist, whether the file appears while the manual-step box is open, and the boxes expected
// in order.
struct TEndingCase {
    const char* name;
    std::wstring user, password;
    bool process, windowByClass, fileAfterBox;
    std::vector<TBox> boxes;
    const wchar_t* focused; // the field the failed check sends the focus to
};

class Endings : public Workflow, public testing::WithParamInterface<TEndingCase> {};

TEST_P(Endings, BoxesFocusAndRestore) {
    const TEndingCase& c = GetParam();
    form->redtConfiguration->Lines().Add(L"earlier result");
    // Focus starts on Generate, so a focused value in the table proves the run moved the focus to
    // that field.
    form->btnGenerate->SetFocus();
    Type(c.user, c.password);
    if (c.process) sys.AddProcess(L"powershell.exe", 7);
    // The window has an empty title, so only the class search can find it, never the title search.
    if (c.windowByClass) sys.AddWindow(L"ConsoleWindowClass", L"", 7);
    // The file appears only when the manual-step box is shown, so the test made after that box
    // finds it and the run ends with three lines instead of a not-found box.
    if (c.fileAfterBox)
        onBox = [&](const std::wstring& text) {
            if (text == PS_COMMAND_COPY_MESSAGE) sys.AddFile(PsFile, Utf16File(CryptHex));
            return IDOK;
        };
    Click();
    EXPECT_EQ(boxes, c.boxes);
    // A failed input check is recognised by its single box, either the empty username or the empty
    // password.
    const bool checkFailed = c.boxes.size() == 1 && (c.boxes[0].text == USERNAME_IS_EMPTY ||
                                                       c.boxes[0].text == PASSWORD_IS_EMPTY);
    if (checkFailed) {
        EXPECT_EQ(Lines(), std::vector<std::wstring>{L"earlier result"}) << "a failed check keeps the lines";
        // No process snapshot is taken, so a failed check ends the run before any search for
        // PowerShell.
        EXPECT_TRUE(sys.Named(L"CreateToolhelp32Snapshot").empty());
    } else if (c.fileAfterBox) {
        // The file written during the box is read, giving the domain, username and password lines.
        EXPECT_EQ(Lines().size(), 3u);
    } else {
        // Every other ending after the checks passed leaves the editor empty: the earlier result
        // is cleared even though no new one arrives.
        EXPECT_TRUE(Lines().empty());
    }
    if (c.focused) {
        // FindComponent looks the field up by its name as given in the table.
        EXPECT_EQ(form->ActiveControl(), form->FindComponent(c.focused));
    }
    EXPECT_FALSE(sys.Clipboard.has_value()) << "nothing is left on the clipboard";
    ExpectIdle();
    ExpectRestoreEndsWithMessages();
}

// Calls of one name made to this window (its handle as their first argument).
size_t CallsTo(const TFakeSystemServices& sys, HWND window, std::wstring_view name) {
    // Counts calls whose first argument is the text form of this window's handle, the same text
    // form the fake log uses.
    size_t n = 0;
    for (const auto& call : sys.Named(name))
        if (call.args[0] == TFakeSystemServices::Text(window)) ++n;
    return n;
}

// The two box types of the table: warnings for input checks and the manual step, errors for
// everything that ends the run.
const UINT Warning = MB_OK | MB_ICONWARNING, Error = MB_OK | MB_ICONERROR;

INSTANTIATE_TEST_SUITE_P(
    Table, Endings,
    testing::Values(
        TEndingCase{"NoUser", L"  ", L"pw", true, true, false, {{USERNAME_IS_EMPTY, Warning}}, L"edtUsername"},
        TEndingCase{"UserEndsWithBackslash", L"SALES\\", L"", true, true, false, {{USERNAME_IS_EMPTY, Warning}},
                    L"edtUsername"},
        TEndingCase{"NoPassword", L"maria", L" \t ", true, true, false, {{PASSWORD_IS_EMPTY, Warning}},
                    L"edtPassword"},
        TEndingCase{"NoProcess", L"maria", L"pw", false, false, false, {{PS_NOT_FOUND_MESSAGE, Error}}, nullptr},
        TEndingCase{"NoWindow", L"maria", L"pw", true, false, false, {{PS_NOT_FOUND_MESSAGE, Error}}, nullptr},
        TEndingCase{"NoFile",
                    L"maria",
                    L"pw",
                    true,
                    true,
                    false,
                    {{PS_COMMAND_COPY_MESSAGE, Warning}, {PS_FILE_NOT_FOUND_MESSAGE, Error}},
                    nullptr},
        TEndingCase{"FileDuringManualStep", L"maria", L"pw", true, true, true, {{PS_COMMAND_COPY_MESSAGE, Warning}},
                    nullptr}),
    [](const testing::TestParamInfo<TEndingCase>& info) { return info.param.name; });

// How the run finds PowerShell and its console: the processes it looks up, whether it starts PowerShell,
// and the lookups and pauses of the two window searches.
struct TSearchCase {
    const char* name;
    std::function<void(TFakeSystemServices&)> arrange;
    bool started;                        // ShellExecuteW was called, once
    std::vector<std::wstring> snapshots; // the flags of each snapshot taken, in order
    size_t byClass, byTitle;             // the lookups of each search
    size_t pauses;                       // every pause of the run, the file wait's included
    bool shown;                          // the run ends with the three lines, or else not found
};

// Lets gtest print a case by its name in failure messages, since the row holds a std::function
// that gtest cannot print.
void PrintTo(const TSearchCase& c, std::ostream* out) {
    *out << c.name;
}

class ConsoleSearches : public Workflow, public testing::WithParamInterface<TSearchCase> {};

TEST_P(ConsoleSearches, LookupsPausesAndStarts) {
    const TSearchCase& c = GetParam();
    Type(L"maria", L"pw");
    c.arrange(sys);
    Click();

    const auto shell = sys.Named(L"ShellExecuteW");
    // Asserted so that shell[0] below exists whenever started is true.
    ASSERT_EQ(shell.size(), c.started ? 1u : 0u);
    // By its full path in the system folder: never a powershell.exe of the current folder.
    if (c.started) {
        // The expected arguments are the owner window, the verb, the executable's full path, empty
        // parameters, an empty folder, and a show flag that does not activate the new window.
        EXPECT_EQ(shell[0].args, (std::vector<std::wstring>{
                                     TFakeSystemServices::Text(form->Handle()), L"\"open\"",
                                     L"\"C:\\WINDOWS\\system32\\WindowsPowerShell\\v1.0\\powershell.exe\"",
                                     L"\"\"", L"\"\"", std::to_wstring(SW_SHOWNOACTIVATE)}));
    }
    // The lookups of the process are of everything (15); the one of a console's owner, of the processes
    // alone (2).
    std::vector<std::wstring> snapshots;
    for (const auto& snapshot : sys.Named(L"CreateToolhelp32Snapshot")) {
        // The second argument of CreateToolhelp32Snapshot is a process id, and 0 is what every
        // lookup here passes.
        EXPECT_EQ(snapshot.args[1], L"0");
        snapshots.push_back(snapshot.args[0]);
    }
    EXPECT_EQ(snapshots, c.snapshots);
    // The fake counts snapshots opened and not yet closed; zero means each lookup closed its own.
    EXPECT_EQ(sys.OpenSnapshots(), 0) << "every snapshot is closed";

    const auto byClass = sys.Named(L"FindWindowExW");
    EXPECT_EQ(byClass.size(), c.byClass);
    // In these cases at most one window has the console class, so each class lookup is a single
    // call from the top with zero for both the parent and the window to start after.
    for (const auto& find : byClass)
        EXPECT_EQ(find.ToString(), L"FindWindowExW(0, 0, \"ConsoleWindowClass\", null)");
    const auto byTitle = sys.Named(L"FindWindowW");
    EXPECT_EQ(byTitle.size(), c.byTitle);
    for (const auto& find : byTitle)
        EXPECT_EQ(find.ToString(), L"FindWindowW(null, \"Windows PowerShell\")");

    // Every pause is of 500 ms: the count of Sleep calls and the count of Sleep(500) calls must
    // both equal the table's pauses.
    EXPECT_EQ(sys.Named(L"Sleep").size(), c.pauses);
    EXPECT_EQ(sys.Count(L"Sleep(500)"), c.pauses);
    // Each pause is followed by processing the pending messages.
    const auto& log = sys.Log();
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].name == L"Sleep") {
            ASSERT_LT(i + 1, log.size());
            // A pause is always followed directly by message processing, so the window stays
            // responsive during each wait.
            EXPECT_EQ(log[i + 1].name, L"ProcessMessages");
        }

    if (c.shown) {
        EXPECT_TRUE(boxes.empty());
        // The user "maria" has no domain part, so the domain line here is MERIDOVANS rather than
        // SALES.
        EXPECT_EQ(Lines(), (std::vector<std::wstring>{L"domain:s:MERIDOVANS", L"username:s:maria",
                                                      L"password 51:b:" + CryptHex}));
    } else {
        EXPECT_EQ(boxes, (std::vector<TBox>{{PS_NOT_FOUND_MESSAGE, MB_OK | MB_ICONERROR}}));
        EXPECT_TRUE(Lines().empty());
    }
}

// A PowerShell process together with a console window of its own that also carries the PowerShell
// title, so either search could find it.
void ConsoleOf(TFakeSystemServices& sys, DWORD processId) {
    sys.AddProcess(L"powershell.exe", processId);
    sys.AddWindow(L"ConsoleWindowClass", L"Windows PowerShell", processId);
}

// The result file is scripted to appear after one pause, which is the file wait's own pause in
// every case that uses it.
void ResultAfterOnePause(TFakeSystemServices& sys) {
    sys.AddFile(PsFile, Utf16File(CryptHex), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleSearches,
    testing::Values(
        // Started once, then looked for again at once, without a pause; its console is found at once.
        TSearchCase{"PowerShellStartedOnce",
                    [](TFakeSystemServices& s) {
                        // The console exists only once PowerShell has been started, so the first
                        // process lookup (15) fails, the second made right after starting
                        // succeeds, and the owner lookup (2) follows the class search's first,
                        // successful call. The lambda captures the fake by reference; the fake is
                        // the fixture's and outlives the run.
                        s.OnShellExecute = [&s] { ConsoleOf(s, 4242); };
                        // The table's counts for this row are then one pause, three snapshots and
                        // one class lookup.
                        ResultAfterOnePause(s);
                    },
                    true,
                    {L"15", L"15", L"2"},
                    1,
                    0,
                    1,
                    true},
        TSearchCase{"NoProcessEvenAfterStartingOneSearchesNoWindow",
                    [](TFakeSystemServices&) {},
                    true,
                    {L"15", L"15"},
                    0,
                    0,
                    0,
                    false},
        // The only pause is the file wait's.
        TSearchCase{"ConsoleFoundAtOnceMakesNoPause",
                    [](TFakeSystemServices& s) {
                        ConsoleOf(s, 4242);
                        ResultAfterOnePause(s);
                    },
                    false,
                    {L"15", L"2"},
                    1,
                    0,
                    1,
                    true},
        TSearchCase{"TitleFoundOnlyAfterTheClassSearchRanOut",
                    [](TFakeSystemServices& s) {
                        // The window has the title but another class, so the class search makes 21
                        // lookups with 20 pauses between them; the title search then succeeds on
                        // its first call. Adding the file wait's pause gives 21, and no owner
                        // snapshot follows a window found by title.
                        s.AddProcess(L"powershell.exe", 9);
                        s.AddWindow(L"SomeOtherClass", L"Windows PowerShell", 9);
                        ResultAfterOnePause(s);
                    },
                    false,
                    {L"15"},
                    21,
                    1,
                    20 + 1,
                    true},
        TSearchCase{"NoWindowMakesBothSearchesInFull",
                    [](TFakeSystemServices& s) { s.AddProcess(L"powershell.exe", 9); },
                    false,
                    {L"15"},
                    21,
                    21,
                    40,
                    false}),
    [](const testing::TestParamInfo<TSearchCase>& info) { return info.param.name; });

// Counts the calls of one name between two positions of the log.
size_t CountBetween(const std::vector<TFakeSystemServices::TCall>& log, size_t from, size_t to,
                    const std::wstring& s) {
    size_t n = 0;
    // The i < log.size() bound keeps an end position left at its not-found value from reading past
    // the log.
    for (size_t i = from; i < to && i < log.size(); ++i)
        if (log[i].ToString() == s) ++n;
    return n;
}

TEST_F(Workflow, TypesEveryCodeUnitThenPostsOneEnter) {
    // The password mixes characters a shell quotes or escapes with an accented letter, a surrogate
    // pair and control characters; the test requires the typed text to equal BuildPsCommand's
    // result while containing no raw control unit.
    const std::wstring password = L"Pa$$\"w`\x00E9\xD83D\xDE00\x7F\x85\tz";
    Type(L"maria", password);
    const HWND console = AddConsole();
    // A leftover file is in place from the start, put straight into Files, and the real result is
    // scripted to appear after one pause.
    sys.Files[PsFile] = {'s', 't', 'a', 'l', 'e'};
    const std::wstring cryptHex = TFakeSystemServices::ProtectedHex(password);
    sys.AddFile(PsFile, Utf16File(cryptHex), 1);
    Click();

    const std::wstring command = BuildPsCommand(password, PsFile);
    const auto& log = sys.Log();
    std::wstring typed;
    // log.size() serves as the "not found yet" value for all three positions.
    size_t removeAt = log.size(), firstChar = log.size(), enterAt = log.size();
    for (size_t i = 0; i < log.size(); ++i) {
        const auto& c = log[i];
        if (c.name == L"RemoveFile" && removeAt == log.size()) removeAt = i;
        if (c.name == L"SendMessageTimeoutW") {
            EXPECT_EQ(c.args[0], TFakeSystemServices::Text(console));
            EXPECT_EQ(c.args[1], std::to_wstring(WM_CHAR));
            EXPECT_EQ(c.args[3], L"0");
            EXPECT_EQ(c.args[4], std::to_wstring(SMTO_ABORTIFHUNG)) << "a hung console gives up at once";
            // Under the five seconds after which Windows would call the waiting program itself hung.
            EXPECT_EQ(c.args[5], L"3000");
            // Each WM_CHAR carries one UTF-16 code unit in args[2], so a surrogate pair arrives as
            // two messages, and concatenating them rebuilds the command.
            typed += wchar_t(std::stoul(c.args[2]));
            if (firstChar == log.size()) firstChar = i;
            EXPECT_EQ(enterAt, log.size()) << "no character after Enter";
        }
        // The PostMessageW call is the Enter key; any character found after it fails the check
        // above.
        if (c.name == L"PostMessageW") enterAt = i;
    }
    EXPECT_EQ(typed, command);
    // Rejects C0 controls below 0x20, DEL at 0x7F and the C1 range up to 0x9F.
    for (const wchar_t unit : typed)
        EXPECT_FALSE(unit < 0x20 || (unit >= 0x7F && unit <= 0x9F))
            << "a raw control character was typed: " << int(unit);
    EXPECT_EQ(sys.Named(L"SendMessageTimeoutW").size(), command.size());
    const auto posts = sys.Named(L"PostMessageW");
    ASSERT_EQ(posts.size(), 1u);
    // 256 is WM_KEYDOWN and 13 is VK_RETURN: one Enter key press, posted to the same console.
    EXPECT_EQ(posts[0].ToString(), L"PostMessageW(" + TFakeSystemServices::Text(console) + L", 256, 13, 0)");
    EXPECT_LT(removeAt, firstChar) << "the stale file goes before the command is typed";
    // No pause falls between the first character and Enter.
    EXPECT_EQ(CountBetween(log, firstChar, enterAt, L"Sleep(500)"), 0u) << "typed in one burst";
    EXPECT_EQ(Lines()[2], L"password 51:b:" + cryptHex) << "the stale file is never shown";
}

TEST_F(Workflow, ClipboardFailureEscapesAfterRestoring) {
    Type(L"maria", L"pw");
    AddConsole();
    sys.ClipboardFails = true;
    // No file ever appears, so the run reaches the manual step, where putting the command on the
    // clipboard fails; the exception leaves Click only after the controls are restored.
    EXPECT_THROW(Click(), Exception);
    EXPECT_TRUE(boxes.empty()) << "the manual box is not shown";
    // Eleven tests in the wait and one before the manual step; none after it.
    EXPECT_EQ(sys.Named(L"FileExists").size(), 12u);
    ExpectIdle();
    ExpectRestoreEndsWithMessages();
    // The editor stays disabled because the run produced no lines.
    EXPECT_FALSE(form->redtConfiguration->Enabled());
}

TEST_F(Workflow, ReadFailureEscapesAtOnceAndLeavesTheFile) {
    Type(L"maria", L"pw");
    AddConsole();
    sys.AddFile(PsFile, Utf16File(CryptHex), 1);
    // Reading fails with an error other than "in use", so the run makes no second attempt.
    sys.ReadFails = true;
    try {
        Click();
        FAIL() << "no error";
    } catch (const EFileInUse&) {
        FAIL() << "reported as a file in use";
    } catch (const Exception&) {
    }
    EXPECT_EQ(sys.Named(L"ReadAllBytes").size(), 1u) << "only a file in use is read again";
    // The file is kept after a failed read, unlike after a read that returned bytes.
    EXPECT_EQ(sys.Files.count(PsFile), 1u);
    EXPECT_TRUE(Lines().empty());
    ExpectIdle();
    ExpectRestoreEndsWithMessages();
}

// The console may hold the result file open for a moment while it writes it: the read is tried again
// after each pause of the file wait's bound, ten in all; only then does the error escape.
TEST_F(Workflow, FileStillBeingWrittenIsReadAgainAfterEachPause) {
    // With 1 or 10 in-use reads the read eventually succeeds; with 11 every read finds the file in
    // use. For 10: ten rounds of read, pause and message processing, then an eleventh read
    // succeeds. For 11: the eleventh read also finds the file in use and EFileInUse escapes.
    for (const int inUse : {1, 10, 11}) {
        SCOPED_TRACE(testing::Message() << inUse << " reads find the file in use");
        TOwnWindow own;
        TFakeSystemServices& local = own.sys;
        // Each case needs a fresh window and fake, so TOwnWindow is used instead of the fixture's
        // form.
        TMainForm* const other = own.form;
        local.AddFile(PsFile, Utf16File(CryptHex), 1);
        local.ReadsInUse = inUse;
        const bool readable = inUse <= 10;
        if (readable)
            other->btnGenerateClick(other->btnGenerate);
        else
            EXPECT_THROW(other->btnGenerateClick(other->btnGenerate), EFileInUse);

        const auto& log = local.Log();
        std::vector<std::wstring> afterWait; // what follows the last test of the file
        size_t lastTest = 0;
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].name == L"FileExists") lastTest = i;
        // The collected names start after the last FileExists call and stop at the first GetACP,
        // so only the read attempts, their pauses and the restore step are compared.
        for (size_t i = lastTest + 1; i < log.size() && log[i].name != L"GetACP"; ++i)
            afterWait.push_back(log[i].name);
        std::vector<std::wstring> expected;
        for (int pass = 0; pass < std::min(inUse, 10); ++pass)
            expected.insert(expected.end(), {L"ReadAllBytes", L"Sleep", L"ProcessMessages"});
        expected.push_back(L"ReadAllBytes");
        // When the read gives up, only the restore step's round of messages follows the last read.
        if (!readable) expected.insert(expected.end(), {L"ProcessMessages"}); // the restore step
        EXPECT_EQ(afterWait, expected);
        // A successful read removes the file; the failed one leaves it in place.
        EXPECT_EQ(local.Files.count(PsFile), readable ? 0u : 1u);
        EXPECT_EQ(other->redtConfiguration->Lines().Count(), readable ? 3 : 0);
        EXPECT_TRUE(other->btnGenerate->Enabled());
        EXPECT_EQ(other->btnClipboard->Enabled(), readable);
    }
}

// Whatever the console wrote that is not an encrypted password is not a result: nothing is shown, and
// the file goes as after any read.
TEST_F(Workflow, ResultThatIsNoEncryptedPasswordIsRefused) {
    // Each case gives the bytes the console wrote and what, if anything, the password line shows.
    const struct {
        const char* name;
        std::vector<unsigned char> content;
        const wchar_t* shown; // the password line's value, or nullptr for the error
    } cases[] = {
        {"empty", {}, nullptr},
        {"byte-order mark alone", {0xFF, 0xFE}, nullptr},
        {"blanks and line breaks", Utf16File(L" \t\r\n \r\n"), nullptr},
        {"an error text", Utf16File(L"ConvertFrom-SecureString : Key not valid"), nullptr},
        {"odd length", Utf16File(L"01000000d"), nullptr},
        {"two lines", Utf16File(L"0100\r\n0000"), nullptr},
        {"upper case", Utf16File(UpperCryptHex), UpperCryptHex.c_str()},
        {"ANSI, unmarked", AnsiFile(CryptHex), CryptHex.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TOwnWindow own;
        TFakeSystemServices& local = own.sys;
        TMainForm* const other = own.form;
        other->redtConfiguration->Lines().Add(L"earlier result");
        local.AddFile(PsFile, c.content, 1);
        std::vector<TBox> shownBoxes;
        // Replaces TOwnWindow's hook so this case can keep its own record of boxes.
        local.OnMessageBox = [&](const std::wstring& text) {
            shownBoxes.push_back({text, UINT(std::stoul(local.Log().back().args[3]))});
            return IDOK;
        };
        other->btnGenerateClick(other->btnGenerate);
        // The file is removed whether its content was accepted or refused.
        EXPECT_EQ(local.Files.count(PsFile), 0u) << "the file goes in either case";
        if (c.shown) {
            EXPECT_TRUE(shownBoxes.empty());
            ASSERT_EQ(other->redtConfiguration->Lines().Count(), 3);
            EXPECT_EQ(other->redtConfiguration->Lines()[2], L"password 51:b:" + std::wstring(c.shown));
        } else {
            EXPECT_EQ(shownBoxes, (std::vector<TBox>{{PS_FILE_INVALID_MESSAGE, MB_OK | MB_ICONERROR}}));
            EXPECT_TRUE(other->redtConfiguration->Text().empty());
        }
        EXPECT_TRUE(other->btnGenerate->Enabled());
        // The editor and Copy are enabled only when a result was shown, since a refused one leaves
        // the editor empty.
        EXPECT_EQ(other->redtConfiguration->Enabled(), c.shown != nullptr);
        EXPECT_EQ(other->btnClipboard->Enabled(), c.shown != nullptr);
    }
}

// A leftover that cannot be removed, or a folder where the console cannot write, ends the run before a
// single character is typed.
TEST_F(Workflow, ResultFileThatCannotBeClearedOrWrittenEndsBeforeTyping) {
    // Each case makes the run stop before typing: a leftover that cannot be removed, a folder
    // standing at the file's path, or a folder where creating the file fails.
    const struct {
        const char* name;
        std::function<void(TFakeSystemServices&)> arrange;
        std::wstring box;
    } cases[] = {
        {"read-only leftover",
         [](TFakeSystemServices& s) {
             s.AddFile(PsFile, Utf16File(L"0100dead"));
             s.Undeletable.insert(PsFile);
         },
         PS_FILE_NOT_DELETED_MESSAGE + L"\n" + PsFile},
        {"a folder at the path", [](TFakeSystemServices& s) { s.Folders.insert(PsFile); },
         PS_FILE_NOT_DELETED_MESSAGE + L"\n" + PsFile},
        {"folder without write access", [](TFakeSystemServices& s) { s.CreateFails = true; },
         PS_FOLDER_NOT_WRITABLE_MESSAGE + L"\nC:\\Tools"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TOwnWindow own;
        TFakeSystemServices& local = own.sys;
        TMainForm* const other = own.form;
        c.arrange(local);
        std::vector<std::wstring> boxes;
        // Every box in these cases must be an error with OK, shown under the window's caption.
        local.OnMessageBox = [&](const std::wstring& text) {
            EXPECT_EQ(local.Log().back().args[3], std::to_wstring(MB_OK | MB_ICONERROR));
            EXPECT_EQ(local.Log().back().args[2], L"\"Corvalin\"");
            boxes.push_back(text);
            return IDOK;
        };
        other->btnGenerateClick(other->btnGenerate);
        EXPECT_EQ(boxes, std::vector<std::wstring>{c.box});
        EXPECT_TRUE(local.Named(L"SendMessageTimeoutW").empty());
        EXPECT_TRUE(local.Named(L"PostMessageW").empty());
        // FileExists is never called, so the run does not wait for a result that cannot arrive.
        EXPECT_TRUE(local.Named(L"FileExists").empty()) << "no wait for a file that cannot come";
        // Exactly one attempt to remove the file is made, even in the create-failure case.
        EXPECT_EQ(local.Named(L"RemoveFile").size(), 1u);
        EXPECT_EQ(local.Log().back().name, L"ProcessMessages") << "the restore step ends the run";
        EXPECT_TRUE(other->edtUsername->Enabled());
        EXPECT_TRUE(other->btnGenerate->Enabled());
        // The editor and Copy end disabled because the editor was empty from the start and stays
        // empty.
        EXPECT_FALSE(other->redtConfiguration->Enabled());
        EXPECT_FALSE(other->btnClipboard->Enabled());
    }
}

// Only a console window of a PowerShell process is typed into: other programs' consoles have the same
// class, and may lie above it.
TEST_F(Workflow, PasswordGoesOnlyToAConsoleOfPowerShell) {
    // hiddenForLookups is the number of class lookups during which the window is not found; the
    // row with 2 expects two class-search pauses before the console turns up.
    struct TWindowSpec {
        std::wstring exe; // the executable of the window's process; empty: a process that has ended
        int hiddenForLookups = 0;
    };
    const struct {
        const char* name;
        std::vector<TWindowSpec> windows; // top to bottom
        size_t pausesBeforeFound;         // class-search pauses before PowerShell's console is found
    } cases[] = {
        {"cmd above the console", {{L"cmd.exe"}, {L"ssh.exe"}, {L"powershell.exe"}}, 0},
        {"console of an ended process above", {{L""}, {L"powershell.exe"}}, 0},
        {"names that only look alike",
         {{L"powershell.exe.exe"}, {L"xpowershell.exe"}, {L"POWERSHELL.EXE"}},
         0},
        {"cmd at once, the console after two lookups", {{L"cmd.exe"}, {L"powershell.exe", 2}}, 2},
        {"only other programs' consoles", {{L"cmd.exe"}, {L"conhost.exe"}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TOwnWindow own(false);
        TFakeSystemServices& local = own.sys;
        TMainForm* const other = own.form;
        // Process 4 is PowerShell but owns no window, so only the listed windows can be typed
        // into.
        local.AddProcess(L"powershell.exe", 4); // PowerShell runs, with or without a console of its own
        std::vector<HWND> foreign;
        HWND console = nullptr;
        // Window processes are numbered from 101 upwards, one per window, top to bottom.
        DWORD processId = 100;
        for (const TWindowSpec& w : c.windows) {
            ++processId;
            if (!w.exe.empty()) local.AddProcess(w.exe, processId);
            // Each window has an empty title, so only the class search can find it.
            const HWND window = local.AddWindow(L"ConsoleWindowClass", L"", processId, w.hiddenForLookups);
            // SameText ignores case, so the POWERSHELL.EXE window counts as PowerShell's console
            // and must be typed into; the other look-alikes count as foreign.
            if (SameText(w.exe, L"powershell.exe"))
                console = window;
            else
                foreign.push_back(window);
        }
        local.AddFile(PsFile, Utf16File(CryptHex), 1);
        other->btnGenerateClick(other->btnGenerate);

        for (HWND window : foreign) {
            EXPECT_EQ(CallsTo(local, window, L"SendMessageTimeoutW"), 0u);
            EXPECT_EQ(CallsTo(local, window, L"PostMessageW"), 0u);
        }
        if (console) {
            EXPECT_EQ(CallsTo(local, console, L"SendMessageTimeoutW"), BuildPsCommand(L"pw", PsFile).size());
            EXPECT_EQ(CallsTo(local, console, L"PostMessageW"), 1u);
            // The pauses are those of the class search before the console is found (0 or 2), plus
            // one for the file wait.
            EXPECT_EQ(local.Count(L"Sleep(500)"), c.pausesBeforeFound + 1) << "and one in the file wait";
            EXPECT_EQ(other->redtConfiguration->Lines().Count(), 3);
        } else {
            // Each walk reads every window and then one final call that finds none: two foreign
            // windows give 21 × 3 = 63 calls.
            EXPECT_EQ(local.Named(L"FindWindowExW").size(), 21u * (c.windows.size() + 1)) << "21 whole walks";
            EXPECT_EQ(local.Named(L"FindWindowW").size(), 21u) << "then the title search";
            EXPECT_TRUE(local.Named(L"SendMessageTimeoutW").empty());
            EXPECT_EQ(other->redtConfiguration->Lines().Count(), 0);
        }
        // Every snapshot taken for the owner lookups is closed again.
        EXPECT_EQ(local.OpenSnapshots(), 0);
    }
}

// The manual step's command holds the password in clear: it goes on the clipboard marked as a secret,
// and leaves it once the file has been tested again, unless another program has put something there since.
TEST_F(Workflow, ManualStepLeavesNoCommandOnTheClipboard) {
    // All four combinations of the file appearing during the box and another program replacing the
    // clipboard during the box.
    for (const bool fileDuringBox : {false, true})
        for (const bool replacedDuringBox : {false, true}) {
            SCOPED_TRACE(testing::Message() << "file during the box: " << fileDuringBox
                                            << ", clipboard replaced: " << replacedDuringBox);
            TOwnWindow own;
            TFakeSystemServices& local = own.sys;
            TMainForm* const other = own.form;
            // The clipboard starts with other text; when no one else replaces it, it ends empty
            // rather than with this text restored.
            local.ReplaceClipboard(L"before");
            const std::wstring command = BuildPsCommand(L"pw", PsFile);
            std::vector<std::wstring> boxes;
            local.OnMessageBox = [&](const std::wstring& text) {
                boxes.push_back(text);
                if (text != PS_COMMAND_COPY_MESSAGE) return IDOK;
                // While the manual-step box is open, the clipboard holds exactly the command and
                // carries the secret marking.
                EXPECT_EQ(local.Clipboard, command);
                EXPECT_TRUE(local.ClipboardMarkedSecret);
                if (fileDuringBox) local.AddFile(PsFile, Utf16File(CryptHex));
                if (replacedDuringBox) local.ReplaceClipboard(L"someone else's");
                return IDOK;
            };
            other->btnGenerateClick(other->btnGenerate);

            // The run clears the clipboard only while it still holds the command: text put there
            // during the box is kept.
            EXPECT_EQ(local.Clipboard,
                      replacedDuringBox ? std::optional<std::wstring>(L"someone else's") : std::nullopt);
            const std::vector<std::wstring> expectedBoxes =
                fileDuringBox ? std::vector<std::wstring>{PS_COMMAND_COPY_MESSAGE}
                              : std::vector<std::wstring>{PS_COMMAND_COPY_MESSAGE, PS_FILE_NOT_FOUND_MESSAGE};
            EXPECT_EQ(boxes, expectedBoxes);
            // Emptied right after the second test of the file, before the file is read or its absence shown.
            std::vector<std::wstring> order;
            for (const auto& call : local.Log())
                if (call.name == L"FileExists" || call.name == L"EmptyClipboardIfUnchanged" ||
                    call.name == L"ReadAllBytes" || call.name == L"MessageBoxW")
                    order.push_back(call.name);
            // Only the last four of the filtered calls matter: the manual-step box, the second
            // test of the file, the conditional emptying, and then either the read or the
            // not-found box.
            const size_t n = order.size();
            ASSERT_GE(n, 4u);
            EXPECT_EQ(order[n - 4], L"MessageBoxW");
            EXPECT_EQ(order[n - 3], L"FileExists");
            EXPECT_EQ(order[n - 2], L"EmptyClipboardIfUnchanged");
            EXPECT_EQ(order[n - 1], fileDuringBox ? L"ReadAllBytes" : L"MessageBoxW");
        }
}

// With a console found and the file arriving in time, the run never reaches the manual step, so
// the clipboard is neither set nor emptied.
TEST_F(Workflow, RunWithoutTheManualStepLeavesTheClipboardAlone) {
    Type(L"maria", L"pw");
    AddConsole();
    sys.ReplaceClipboard(L"before");
    sys.AddFile(PsFile, Utf16File(CryptHex), 1);
    Click();
    EXPECT_EQ(sys.Clipboard, L"before");
    EXPECT_TRUE(sys.Named(L"SetClipboardSecret").empty());
    EXPECT_TRUE(sys.Named(L"EmptyClipboardIfUnchanged").empty());
}

TEST_F(Workflow, FailedCheckAfterSuccessKeepsTheLinesAndCopyStillCopiesThem) {
    Type(L"SALES\\maria", L"pw");
    AddConsole();
    sys.AddFile(PsFile, Utf16File(CryptHex), 1);
    Click();
    ASSERT_EQ(Lines(), GoodLines);
    // An empty password fails the input check and ends the run before it touches the lines.
    Type(L"SALES\\maria", L"");
    Click();
    EXPECT_EQ(Lines(), GoodLines);
    ExpectIdle();
    EXPECT_TRUE(form->btnClipboard->Enabled());

    // Copy is checked on the system clipboard itself, which is opened here directly instead of
    // through the fake.
    form->btnClipboardClick(form->btnClipboard);
    std::wstring pasted;
    ASSERT_TRUE(OpenClipboard(nullptr));
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        pasted = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    // The copied text is the three lines, each ending in CRLF, including the last.
    EXPECT_EQ(pasted, L"domain:s:SALES\r\nusername:s:maria\r\npassword 51:b:" + CryptHex + L"\r\n");
}

// GetPid returns the id of the first process whose name matches completely, with case ignored only
// for ASCII letters; a name that matches nothing, or a failed snapshot, gives 0.
TEST_F(Workflow, GetPidMatchesWholeNamesIgnoringAsciiCaseOnly) {
    const struct {
        std::vector<std::pair<std::wstring, DWORD>> processes;
        bool snapshotFails;
        const wchar_t* name;
        std::int32_t pid;
    } cases[] = {
        {{{L"explorer.exe", 1}, {L"POWERSHELL.EXE", 2}, {L"powershell.exe", 3}}, false, L"powershell.exe", 2},
        {{{L"powershell.exe ", 1}, {L"powershell.ex", 2}, {L"xpowershell.exe", 3}}, false, L"powershell.exe", 0},
        {{{L"p\x00F3wershell.exe", 1}}, false, L"powershell.exe", 0},
        {{}, false, L"powershell.exe", 0},
        {{{L"powershell.exe", 5}}, true, L"powershell.exe", 0},
        // The ends of the two letter ranges match either way; the characters just outside them do not.
        {{{L"AZaz.exe", 6}}, false, L"azAZ.EXE", 6},
        {{{L"@[.exe", 7}}, false, L"`{.exe", 0},
        {{{L"`{.exe", 8}}, false, L"@[.exe", 0},
    };
    for (const auto& c : cases) {
        TFakeSystemServices local;
        for (const auto& [name, id] : c.processes) local.AddProcess(name, id);
        local.SnapshotFails = c.snapshotFails;
        TMainForm* other = new TMainForm(nullptr, &local); // the fixture's form already has the name
        EXPECT_EQ(other->GetPid(c.name), c.pid) << c.name;
        // CloseHandle is called exactly once per case, the failed snapshot case included.
        EXPECT_EQ(local.Named(L"CloseHandle").size(), 1u) << "the snapshot is closed in either case";
        other->Free();
    }
}

} // namespace
