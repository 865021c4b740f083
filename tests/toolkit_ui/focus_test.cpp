// Entry and exit follow the form's focused control: exit of the old before entry of the new, nothing
// when a message box takes the activation, focus back when the form is activated again, and the
// keyboard still working after the focused control was disabled and enabled again.
#include "ui_support.h"

#include "toolkit/button.h"
#include "toolkit/frame.h"
#include "toolkit/text_edit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<std::wstring>* FocusLog = nullptr;

class TLoggedEdit : public TcxTextEdit {
public:
    using TcxTextEdit::TcxTextEdit;

protected:
    void DoEnter() override {
        TcxTextEdit::DoEnter();
        if (FocusLog) FocusLog->push_back(L"enter " + Name());
    }
    void DoExit() override {
        TcxTextEdit::DoExit();
        if (FocusLog) FocusLog->push_back(L"exit " + Name());
    }
};

class Focus : public ::testing::Test {
protected:
    void SetUp() override {
        FocusLog = &log;
        form = NewForm(300, 200);
        a = NewControl<TLoggedEdit>(form.get(), 10, 10, 120, 0);
        a->SetName(L"a");
        b = NewControl<TLoggedEdit>(form.get(), 10, 40, 120, 0);
        b->SetName(L"b");
        c = NewControl<TLoggedEdit>(form.get(), 10, 70, 120, 0);
        c->SetName(L"c");
        ASSERT_TRUE(BringToFront(*form));
        ASSERT_TRUE(PumpUntil([&] { return a->Focused(); }))
            << "the first control in tab order gets the focus";
        log.clear();
    }
    void TearDown() override { FocusLog = nullptr; }

    std::vector<std::wstring> log;
    TOwned<TForm> form;
    TLoggedEdit* a = nullptr;
    TLoggedEdit* b = nullptr;
    TLoggedEdit* c = nullptr;
};

TEST_F(Focus, ExitOfTheOldBeforeEntryOfTheNew) {
    PressKey(VK_TAB);
    b->SetFocus();
    c->SetFocus();
    a->SetFocus();
    EXPECT_EQ(log, (std::vector<std::wstring>{L"exit a", L"enter b", L"exit b", L"enter c", L"exit c",
                                              L"enter a"}));
}

HWND BoxOwner = nullptr;
void CALLBACK ShowBox(HWND, UINT, UINT_PTR Id, DWORD) {
    KillTimer(nullptr, Id);
    MessageBoxW(BoxOwner, L"A message", L"Box", MB_OK);
}

TEST_F(Focus, MessageBoxTakesTheActivationWithoutExitAndTheFocusComesBack) {
    b->SetFocus();
    log.clear();
    TBoxWatcher watcher;
    BoxOwner = form->Handle();
    SetTimer(nullptr, 0, 50, ShowBox);
    // The watcher answers the box; the form is active again once the box has gone.
    ASSERT_TRUE(PumpUntil([&] { return watcher.Closed() == 1 && GetActiveWindow() == form->Handle(); }));
    Application->ProcessMessages();
    EXPECT_TRUE(log.empty()) << "neither exit nor entry";
    EXPECT_TRUE(b->Focused()) << "the focus is back in the focused control";
    EXPECT_EQ(GetActiveWindow(), form->Handle());
}

TEST_F(Focus, AnotherWindowTakingTheActivationRunsNoExit) {
    auto other = NewForm(100, 100);
    b->SetFocus();
    log.clear();
    ASSERT_TRUE(BringToFront(*other));
    ASSERT_TRUE(BringToFront(*form));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(b->Focused());
}

TEST_F(Focus, DisablingTheFocusedControlMovesTheFocusOffAndTheKeyboardStillWorks) {
    b->SetFocus();
    log.clear();
    b->SetEnabled(false);
    EXPECT_EQ(log, (std::vector<std::wstring>{L"exit b"}));
    EXPECT_EQ(GetFocus(), form->Handle()) << "the form holds the focus, so keys still arrive";
    EXPECT_EQ(form->ActiveControl(), nullptr);

    b->SetEnabled(true);
    PressKey(VK_TAB);
    EXPECT_TRUE(a->Focused()) << "Tab from the form itself goes to the first control";
    PressKey(VK_TAB);
    EXPECT_TRUE(b->Focused());
    PressKey('K');
    EXPECT_EQ(b->Text(), L"k");
    EXPECT_EQ(log, (std::vector<std::wstring>{L"exit b", L"enter a", L"exit a", L"enter b"}));
}

TEST_F(Focus, HidingTheFocusedControlMovesTheFocusOff) {
    c->SetFocus();
    log.clear();
    c->SetVisible(false);
    EXPECT_EQ(log, (std::vector<std::wstring>{L"exit c"}));
    EXPECT_FALSE(c->Focused());
    PressKey(VK_TAB);
    EXPECT_TRUE(a->Focused());
}

TEST_F(Focus, TabOrderRunsThroughFrames) {
    auto* frame = NewControl<TFrame>(form.get(), 150, 10, 140, 100, form.get());
    auto* inner1 = NewControl<TLoggedEdit>(frame, 5, 5, 100, 0, frame);
    auto* inner2 = NewControl<TLoggedEdit>(frame, 5, 35, 100, 0, frame);
    frame->SetTabOrder(1); // between a and b
    inner2->SetTabOrder(0);
    a->SetFocus();
    const TWinControl* expected[] = {inner2, inner1, b, c, a};
    for (const TWinControl* next : expected) {
        PressKey(VK_TAB);
        EXPECT_TRUE(next->Focused());
    }
    EXPECT_EQ(a->TabOrder(), 0);
    EXPECT_EQ(frame->TabOrder(), 1);
    EXPECT_EQ(b->TabOrder(), 2);
}

TEST_F(Focus, ActiveControlSetBeforeShowingGetsTheFocusAtTheFirstShowing) {
    auto second = NewForm(200, 100);
    auto* x = NewControl<TLoggedEdit>(second.get(), 10, 10, 100, 0);
    auto* y = NewControl<TLoggedEdit>(second.get(), 10, 40, 100, 0);
    y->SetFocus(); // not shown yet: remembered
    EXPECT_EQ(second->ActiveControl(), y);
    ASSERT_TRUE(BringToFront(*second));
    EXPECT_TRUE(y->Focused());
    EXPECT_FALSE(x->Focused());
}

TEST(Destruction, ControlFreedByItsOwnClickGoesAfterwards) {
    auto form = NewForm(200, 100);
    auto* button = NewControl<TcxButton>(form.get(), 10, 10, 75, 25);
    const HWND window = button->Handle();
    bool clicked = false;
    button->OnClick = [&](TObject* Sender) {
        clicked = true;
        static_cast<TcxButton*>(Sender)->Free();
    };
    form->Show();
    SendMessageW(window, BM_CLICK, 0, 0);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(form->ControlCount(), 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); })) << "the window goes once its messages are done";
}

// Another program part (an accessibility or input tool, say) may put its own procedure in front of a native
// control after the toolkit. When the control lets go of its window, that chain must stay whole: messages
// still reach the native control through it, and its window still ends cleanly.
WNDPROC OuterNext = nullptr;
std::vector<UINT>* OuterSeen = nullptr;
LRESULT CALLBACK OuterProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (OuterSeen) OuterSeen->push_back(Msg);
    return CallWindowProcW(OuterNext, Window, Msg, WParam, LParam);
}

TEST(Destruction, ProcedurePutInFrontOfANativeControlKeepsItsChainWhenTheControlGoes) {
    auto form = NewForm(200, 100);
    auto* edit = NewControl<TcxTextEdit>(form.get(), 10, 10, 120, 0);
    const HWND window = edit->Handle();
    std::vector<UINT> seen;
    OuterSeen = &seen;
    OuterNext = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OuterProc)));

    SetWindowTextW(window, L"through the chain");
    EXPECT_EQ(edit->Text(), L"through the chain") << "the toolkit and the native control still answer";

    // Hidden away while one of its messages is on the stack, the window outlives its control for a moment.
    edit->Properties().OnChange = [&](TObject*) { edit->Free(); };
    SetWindowTextW(window, L"goes");
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(SendMessageW(window, EM_GETLINECOUNT, 0, 0), 1) << "the native control answers until it goes";
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }));
    OuterSeen = nullptr;
    EXPECT_NE(std::find(seen.begin(), seen.end(), UINT(WM_NCDESTROY)), seen.end())
        << "the window ended through the whole chain";
    EXPECT_EQ(form->ControlCount(), 0);
}

} // namespace
