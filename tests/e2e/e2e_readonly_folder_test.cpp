// Corvalin copied into a folder its user cannot write to, as into Program Files: the run ends before a
// single character is typed, and the box names the folder. Where the machine cannot give a read-only
// folder (readonly_folder.sh makes one before the tests), the case is skipped, and CTest says so.
#include "console_messages.h"
#include "consoles.h"
#include "corvalin_app.h"
#include "corvalin_texts.h"
#include "e2e_expect.h"
#include "e2e_fixture.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

using TReadOnlyFolder = TCorvalinTest;

TEST_F(TReadOnlyFolder, FolderThatCannotBeWrittenEndsTheRunBeforeTyping) {
    const std::wstring exe = ReadOnlyCorvalinPath();
    const std::wstring folder = exe.substr(0, exe.find_last_of(L'\\'));
    const std::wstring probe = folder + L"\\probe.tmp";
    const HANDLE created = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                         FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (created != INVALID_HANDLE_VALUE) {
        ::CloseHandle(created);
        GTEST_SKIP() << "this machine gave no read-only folder (neither a read-only bind mount nor an "
                        "immutable folder could be made)";
    }
    TCorvalin app(TEnvironment{}, 1.0, exe);
    FillIn(app);
    const std::optional<driver::TMessageBox> box = app.Generate();
    ExpectErrorBox(box, kPsFolderNotWritable + L"\n" + folder);
    const HWND console = ConsoleWindow();
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(AskConsole(console, cqReceived), 0u) << "the console was typed into";
    if (box) app.Answer(*box);
    ExpectUsableAfterFailure(app);
}

} // namespace
