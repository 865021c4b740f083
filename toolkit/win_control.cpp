/*
 * Implements windowed controls, each of which can own a native window and holds a list of child
 * controls plus a tab-order list of its windowed children. A window is made on demand:
 * CreateParams describes it, CreateWindowExW creates it, and CreateWnd sets it up. Children's
 * windows come after their parent's and are destroyed before it. WndProc handles keys, focus,
 * size, cursor and colour. It sends a child's WM_COMMAND, WM_NOTIFY and control-colour messages
 * back to that child as CN_ messages, paints the children that have no window and turns mouse
 * presses into their clicks. It passes everything else to the native or default window procedure,
 * and focus requests go through the parent form.
 */
#include "win_control.h"

#include "application.h"
#include "form.h"
#include "key_dispatch.h"
#include "published.h"
#include "sysutils.h"
#include "window_binding.h"

#include <windowsx.h>

#include <algorithm>

namespace {
// Child window identifiers start at 101 and rise by one for each child window created in the
// process; none is reused.
int NextControlId() {
    static int id = 100;
    return ++id;
}

bool IsWindowed(const TControl* Control) {
    return dynamic_cast<const TWinControl*>(Control) != nullptr;
}
} // namespace

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// The order matters: owned components go first, then the focus leaves, the remaining children are
// detached, the window is destroyed, and only then does this control leave its parent.
TWinControl::~TWinControl() {
    // Owned controls go while this control is still whole; controls owned elsewhere only lose their parent.
    Destroying();
    DestroyComponents();
    if (TForm* form = GetParentForm(this)) form->DefocusControl(this, true);
    // Each SetParent(nullptr) goes through RemoveControl, which erases that child from FControls,
    // so the loop ends once the list is empty.
    while (!FControls.empty())
        FControls.back()->SetParent(nullptr);
    DestroyHandle();
    TWindowBinding::ObjectDestroyed(*this);
    if (FParent) FParent->RemoveControl(this);
}

// Asking for the handle creates the window on demand; the result is still null when no window can
// be made yet, such as for a child whose parent has no window.
HWND TWinControl::Handle() {
    if (!FHandle) CreateHandle();
    return FHandle;
}

void TWinControl::CreateParams(TCreateParams& Params) {
    Params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (FVisible) Params.Style |= WS_VISIBLE;
    if (!FEnabled) Params.Style |= WS_DISABLED;
    if (FTabStop) Params.Style |= WS_TABSTOP;
    Params.ExStyle = BiDiExStyle();
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
}

void TWinControl::CreateHandle() {
    // Does nothing when a window exists or the control is being destroyed.
    if (FHandle || IsDestroying()) return;
    TCreateParams params;
    // Set before CreateParams so that a subclass can replace the class, as the rich editor does
    // with its native class.
    params.ClassName = TWindowBinding::ToolkitClassName();
    CreateParams(params);
    HMENU id = nullptr;
    if (params.Style & WS_CHILD) {
        // A child window needs its parent's window: FParent->Handle() creates it, and so on up the
        // chain. Without a parent window nothing is created and the control stays without one.
        if (!FParent) return;
        params.WndParent = FParent->Handle();
        if (!params.WndParent) return;
        id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId()));
    }
    // A toolkit-class window gets this object as its creation parameter; a native class gets null
    // and is bound afterwards by AttachNative.
    HWND window = CreateWindowExW(params.ExStyle, params.ClassName.c_str(), FText.c_str(), params.Style,
                                  params.X, params.Y, params.Width, params.Height, params.WndParent, id,
                                  GetModuleHandleW(nullptr), params.Native ? nullptr : this);
    if (!window) throw Exception(L"Cannot create the window of " + (Name().empty() ? ClassName() : Name()));
    if (params.Native) TWindowBinding::AttachNative(*this, window);
    CreateWnd();
    // Loops over a copy, so changes to FControls while a child's window is created do not break
    // the loop.
    for (TControl* child : std::vector<TControl*>(FControls))
        if (auto* w = dynamic_cast<TWinControl*>(child)) w->CreateHandle();
}

void TWinControl::Loaded() {
    TControl::Loaded();
    // InsertControl holds back children's windows while loading; once loading ends, a parent that
    // already has a window creates them.
    if (!HandleAllocated()) return;
    for (TControl* child : std::vector<TControl*>(FControls))
        if (auto* w = dynamic_cast<TWinControl*>(child)) w->CreateHandle();
}

void TWinControl::CreateWnd() {
    // Hands the control's font to the new window without redrawing it yet.
    SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
}

void TWinControl::DestroyWnd() {
    // Saves the window's text before the window goes, so Text() still returns it and a window
    // created again starts with it (CreateHandle passes FText).
    FText = Text();
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    // Children's windows are destroyed before this one, deepest first.
    for (TControl* child : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(child)) w->DestroyHandle();
    DestroyWnd();
    HWND window = FHandle;
    TWindowBinding::Detach(*this);
    HWND appWindow = Application ? Application->Handle() : nullptr;
    // When a message for this window is still being handled and an application window exists, the
    // window is only hidden and destroyed later through the posted CM_DESTROYWINDOW. A child
    // window is first moved under the application window, so destroying its old parent in the
    // meantime does not take it too.
    if (TWindowBinding::InDispatch(*this) && appWindow) {
        // One of this window's messages is still being handled, maybe inside the native control's own
        // code: the window goes only once that is off the stack.
        ShowWindow(window, SW_HIDE);
        if (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) ::SetParent(window, appWindow);
        PostMessageW(appWindow, CM_DESTROYWINDOW, reinterpret_cast<WPARAM>(window), 0);
    } else {
        DestroyWindow(window);
    }
}

// Children.

void TWinControl::InsertControl(TControl* Control) {
    // A windowed child always joins the end of FTabList, and its tab number is its index there.
    FControls.push_back(Control);
    Control->FParent = this;
    if (auto* w = dynamic_cast<TWinControl*>(Control)) {
        w->FTabOrder = int(FTabList.size());
        FTabList.push_back(w);
    }
    // The child takes the parent's font and colour, if it follows them, before its window is made,
    // so the window starts with them.
    Control->ApplyParentFont();
    Control->ApplyParentColor();
    if (auto* w = dynamic_cast<TWinControl*>(Control)) {
        // While loading, the window waits for Loaded; a child without a window is only repainted
        // in its area.
        if (HandleAllocated() && !IsLoading()) w->CreateHandle();
    } else {
        Control->Invalidate();
    }
}

void TWinControl::RemoveControl(TControl* Control) {
    const auto it = std::find(FControls.begin(), FControls.end(), Control);
    // A control that is not a child is ignored, so a second removal does nothing.
    if (it == FControls.end()) return;
    if (auto* w = dynamic_cast<TWinControl*>(Control)) {
        if (TForm* form = GetParentForm(this)) form->DefocusControl(w, true);
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), w), FTabList.end());
        // While loading, the tab numbers stay as they were read; otherwise the remaining controls
        // are renumbered 0 to n-1.
        if (!IsLoading()) RenumberTabList();
        w->DestroyHandle();
    } else {
        Control->Invalidate();
    }
    // Forgets a press on the leaving control, so a later release cannot click it.
    if (FMouseControl == Control) FMouseControl = nullptr;
    FControls.erase(std::find(FControls.begin(), FControls.end(), Control));
    Control->FParent = nullptr;
}

bool TWinControl::ContainsControl(const TControl* Control) const {
    // Walks up from Control through its parents, so a control also contains itself.
    for (const TControl* c = Control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

TControl* TWinControl::ControlAtPos(POINT Point) const {
    // Scans from the last child inserted back to the first, so the topmost of overlapping children
    // wins. Windowed children are skipped because their own windows get their mouse input.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (IsWindowed(c) || !c->Visible() || !c->Enabled()) continue;
        const RECT r = c->BoundsRect();
        if (PtInRect(&r, Point)) return c;
    }
    return nullptr;
}

// Tab order.

int TWinControl::TabOrder() const {
    // Without a parent the stored number is returned; with one, the control's index in the
    // parent's list, or -1 if it is not there.
    if (!FParent) return FTabOrder;
    const auto& list = FParent->FTabList;
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
    FTabOrder = Value;
    if (!FParent) return;
    if (IsLoading()) {
        // A layout may name the places in any order: keep the numbers and sort by them.
        FParent->SortTabList();
        return;
    }
    auto& list = FParent->FTabList;
    const int count = int(list.size());
    // An out-of-range value moves the control to the end: with three controls, SetTabOrder(7) puts
    // it at index 2.
    if (Value < 0 || Value >= count) Value = count - 1;
    list.erase(std::find(list.begin(), list.end(), this));
    list.insert(list.begin() + Value, this);
    FParent->RenumberTabList();
}

void TWinControl::SortTabList() {
    // A stable sort keeps controls with equal numbers in the order they were inserted.
    std::stable_sort(FTabList.begin(), FTabList.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->FTabOrder < b->FTabOrder; });
}

void TWinControl::RenumberTabList() {
    for (size_t i = 0; i < FTabList.size(); ++i)
        FTabList[i]->FTabOrder = int(i);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
    // Depth first: each windowed child is followed by its own descendants, which gives the tab
    // sequence of the whole tree.
    for (TWinControl* w : FTabList) {
        List.push_back(w);
        w->GetTabOrderList(List);
    }
}

// Focus.

void TWinControl::SetFocus() {
    // On a form, the form moves the focus so that it can track the focused control; without a
    // form, an existing window takes the focus directly.
    if (TForm* form = GetParentForm(this))
        form->FocusControl(this);
    else if (FHandle)
        ::SetFocus(FHandle);
}

bool TWinControl::Focused() const {
    return FHandle && GetFocus() == FHandle;
}

bool TWinControl::CanFocus() const {
    const TForm* form = GetParentForm(this);
    if (!form) return false;
    // Every control from this one up to the form must be visible and enabled; the form itself is
    // not checked.
    for (const TControl* c = this; c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

// Keys.

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(wchar_t& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::KeyMessage(TMessage& Message) {
    // Taken before the handlers run, so KeySwallowed gets the window that received the key.
    HWND window = FHandle;
    const bool down = Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN;
    // Handlers get a copy of the key and may change it or set it to zero. A zero stops the message
    // before the window procedure, and a key-down swallowed this way is reported to KeySwallowed.
    // Otherwise the changed key replaces WParam: a KeyPress that turns 'a' into 'A' makes the
    // window receive 'A'.
    if (Message.Msg == WM_CHAR) {
        wchar_t ch = wchar_t(Message.WParam);
        KeyPress(ch);
        if (ch == 0) return;
        Message.WParam = ch;
    } else {
        WORD key = WORD(Message.WParam);
        if (down)
            KeyDown(key, KeyboardShiftState());
        else
            KeyUp(key, KeyboardShiftState());
        if (key == 0) {
            if (down) KeySwallowed(window, Message.Msg, Message.WParam);
            return;
        }
        Message.WParam = key;
    }
    DefaultHandler(Message);
}

void TWinControl::CMDialogKey(TMessage& Message) {
    // Offers the key to each child in turn on a copy of the message; the first non-zero Result
    // answers it and ends the search.
    for (TControl* child : std::vector<TControl*>(FControls)) {
        TMessage offer{Message.Msg, Message.WParam, Message.LParam, 0};
        child->WndProc(offer);
        if (offer.Result != 0) {
            Message.Result = offer.Result;
            return;
        }
    }
}

// State.

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    // Moves the window itself instead of invalidating the parent; without a window only the fields
    // change.
    if (FHandle) SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::UpdateBounds() {
    // Reads the real position back after the window has moved. The window rectangle is in screen
    // coordinates, so a child's is mapped into its parent's client area; a minimised window is
    // skipped, so its minimised place is not recorded.
    if (!FHandle || IsIconic(FHandle)) return;
    RECT r;
    GetWindowRect(FHandle, &r);
    if (GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD)
        MapWindowPoints(HWND_DESKTOP, GetParent(FHandle), reinterpret_cast<POINT*>(&r), 2);
    FLeft = r.left;
    FTop = r.top;
    FWidth = r.right - r.left;
    FHeight = r.bottom - r.top;
}

void TWinControl::ChangeScale(int M, int D) {
    TControl::ChangeScale(M, D);
    ScaleControls(M, D);
}

void TWinControl::ParentResized() {}

void TWinControl::ScaleControls(int M, int D) {
    // Children without a window are scaled before windowed ones, working over a copy of the list.
    const std::vector<TControl*> children = FControls;
    for (TControl* c : children)
        if (!IsWindowed(c)) c->ChangeScale(M, D);
    for (TControl* c : children)
        if (IsWindowed(c)) c->ChangeScale(M, D);
}

std::wstring TWinControl::Text() const {
    if (!FHandle) return FText;
    // Without a window FText is the text. Otherwise the length plus one leaves room for the
    // terminator, and the string is cut to the count GetWindowTextW returns.
    std::wstring text(size_t(GetWindowTextLengthW(FHandle)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(FHandle, text.data(), int(text.size()))));
    return text;
}

void TWinControl::SetText(const std::wstring& Value) {
    // Compared with the window's current text, which the user may have edited since FText was last
    // set.
    if (Text() == Value) return;
    FText = Value;
    if (FHandle) SetWindowTextW(FHandle, Value.c_str());
    TextChanged();
}

void TWinControl::TextChanged() {}

void TWinControl::VisibleChanging() {
    // A control being hidden gives up the focus first; SW_SHOWNA shows the window without
    // activating it.
    if (!FVisible)
        if (TForm* form = GetParentForm(this)) form->DefocusControl(this, false);
    if (FHandle) ShowWindow(FHandle, FVisible ? SW_SHOWNA : SW_HIDE);
}

// Empty on purpose: showing or hiding the window already repaints what it covered, so the base
// handler's extra invalidation is skipped.
void TWinControl::CMVisiblechanged(TMessage&) {}

void TWinControl::EnabledChanging() {
    // A disabled window can't keep the focus: it moves to the form, so that the keyboard still works.
    if (!FEnabled)
        if (TForm* form = GetParentForm(this)) form->DefocusControl(this, false);
    if (FHandle) EnableWindow(FHandle, FEnabled);
}

DWORD TWinControl::BiDiExStyle() const {
    // Full right-to-left adds right alignment and a left scroll bar; NoAlign leaves out the
    // alignment; ReadingOnly keeps only the reading order.
    switch (BiDiMode()) {
    case bdRightToLeft:
        return WS_EX_RTLREADING | WS_EX_RIGHT | WS_EX_LEFTSCROLLBAR;
    case bdRightToLeftNoAlign:
        return WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR;
    case bdRightToLeftReadingOnly:
        return WS_EX_RTLREADING;
    default:
        return 0;
    }
}

void TWinControl::BiDiModeChanging() {
    if (!FHandle) return;
    constexpr LONG_PTR mask = WS_EX_RTLREADING | WS_EX_RIGHT | WS_EX_LEFTSCROLLBAR;
    const LONG_PTR ex = GetWindowLongPtrW(FHandle, GWL_EXSTYLE);
    // Replaces only the three bidi bits in the current extended style; SWP_FRAMECHANGED makes the
    // window take up the changed style.
    SetWindowLongPtrW(FHandle, GWL_EXSTYLE, (ex & ~mask) | LONG_PTR(BiDiExStyle()));
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    Invalidate();
}

void TWinControl::FontChanged() {
    // Redraws the window with the new font, then passes it on to the children that follow the
    // parent's font.
    if (FHandle) SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), TRUE);
    for (TControl* c : std::vector<TControl*>(FControls))
        c->ApplyParentFont();
    Invalidate();
}

void TWinControl::ColorChanged() {
    // Drops the cached brush, so ColorBrush makes a new one in the new colour; children that
    // follow the colour then take it.
    FBrush.reset();
    for (TControl* c : std::vector<TControl*>(FControls))
        c->ApplyParentColor();
    Invalidate();
}

HBRUSH TWinControl::ColorBrush() {
    if (!FBrush) FBrush = CreateSolidBrushFor(Color());
    return FBrush.get();
}

void TWinControl::Invalidate() {
    if (FHandle && IsWindowVisible(FHandle)) InvalidateRect(FHandle, nullptr, TRUE); // see InvalidateInParent
}

// Messages.

void TWinControl::DefaultHandler(TMessage& Message) {
    if (Message.Msg >= CM_BASE && Message.Msg < 0xC000) return; // the toolkit's own: no window knows them
    // While a message is handled after the window was detached, the window being dispatched is
    // used, so the message still reaches a window procedure.
    HWND window = FHandle ? FHandle : (FDispatchFrames ? FDispatchFrames->Window : nullptr);
    if (!window) return;
    // A native control goes back to its own procedure, a toolkit window to DefWindowProcW.
    Message.Result = FNativeProc
                         ? CallWindowProcW(FNativeProc, window, Message.Msg, Message.WParam, Message.LParam)
                         : DefWindowProcW(window, Message.Msg, Message.WParam, Message.LParam);
}

void TWinControl::ReflectToChild(TMessage& Message, HWND Child) {
    // A message from a child that belongs to the toolkit goes back to that child as CN_BASE plus
    // the message. A non-zero answer ends it there, and so does any WM_COMMAND; otherwise the
    // parent's default handling answers.
    if (Child && Child != FHandle && FindControl(Child)) {
        Message.Result = SendMessageW(Child, CN_BASE + Message.Msg, Message.WParam, Message.LParam);
        if (Message.Result != 0 || Message.Msg == WM_COMMAND) return;
    }
    DefaultHandler(Message);
}

void TWinControl::PaintWindow(HDC DC, const RECT& Area) {
    // The parent paints its children that have no window. Each visible one that meets the dirty
    // area draws in its own coordinates: the origin is moved to its top-left corner and drawing is
    // clipped to its size. SaveDC and RestoreDC undo both before the next child.
    for (TControl* c : FControls) {
        if (IsWindowed(c) || !c->Visible()) continue;
        RECT bounds = c->BoundsRect(), common;
        if (!IntersectRect(&common, &bounds, &Area)) continue;
        const int saved = SaveDC(DC);
        OffsetViewportOrgEx(DC, bounds.left, bounds.top, nullptr);
        IntersectClipRect(DC, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top);
        c->Paint(DC);
        RestoreDC(DC, saved);
    }
}

void TWinControl::PaintMessage(TMessage& Message) {
    PAINTSTRUCT ps;
    // A DC in WParam, as WM_PRINTCLIENT gives, is drawn on directly, limited to its clip box;
    // otherwise BeginPaint and EndPaint frame the paint.
    HDC dc = Message.WParam ? reinterpret_cast<HDC>(Message.WParam) : BeginPaint(FHandle, &ps);
    if (Message.WParam) GetClipBox(dc, &ps.rcPaint);
    PaintWindow(dc, ps.rcPaint);
    if (!Message.WParam) EndPaint(FHandle, &ps);
}

void TWinControl::HandleMouse(TMessage& Message) {
    // A press stores the control under the pointer, or this one when no windowless child is there.
    // The release clears it and clicks only when the same control is under the pointer again:
    // pressing on a label and releasing beside it clicks nothing.
    const POINT p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    TControl* target = ControlAtPos(p);
    if (!target) target = this;
    if (Message.Msg == WM_LBUTTONDOWN) {
        FMouseControl = target;
        return;
    }
    // A click is a press and a release on the same control.
    TControl* pressed = FMouseControl;
    FMouseControl = nullptr;
    if (pressed == target) target->Click();
}

bool TWinControl::HandleSetCursor(TMessage& Message) {
    // Only the cursor over this window's client area is set here. A toolkit window uses the cursor
    // of a windowless child under the pointer unless that child has crDefault; without a cursor
    // handle the default handling decides.
    if (reinterpret_cast<HWND>(Message.WParam) != FHandle || LOWORD(Message.LParam) != HTCLIENT) return false;
    TCursor cursor = Cursor();
    if (!FNativeProc) {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(FHandle, &p);
        if (const TControl* c = ControlAtPos(p); c && c->Cursor() != crDefault) cursor = c->Cursor();
    }
    HCURSOR handle = CursorHandle(cursor);
    if (!handle) return false;
    ::SetCursor(handle);
    Message.Result = TRUE;
    return true;
}

void TWinControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
        KeyMessage(Message);
        return;
    case WM_SETFOCUS:
        DefaultHandler(Message);
        // The window takes the focus first, then the form records this control as the focused one.
        if (TForm* form = GetParentForm(this)) form->SetFocusedControl(this);
        return;
    case WM_WINDOWPOSCHANGED:
        DefaultHandler(Message);
        // Brings the fields up to date with a move or resize done by the system or the user.
        UpdateBounds();
        return;
    case WM_SIZE:
        DefaultHandler(Message);
        for (TControl* c : std::vector<TControl*>(FControls))
            if (auto* w = dynamic_cast<TWinControl*>(c)) w->ParentResized();
        return;
    case WM_SETCURSOR:
        if (!HandleSetCursor(Message)) DefaultHandler(Message);
        return;
    case WM_COMMAND:
        // A WM_COMMAND from a control carries the control's window in LParam; one from a menu or
        // accelerator has zero there and goes on to the default handling.
        if (Message.LParam) {
            ReflectToChild(Message, reinterpret_cast<HWND>(Message.LParam));
            return;
        }
        break;
    case WM_NOTIFY:
        ReflectToChild(Message, reinterpret_cast<const NMHDR*>(Message.LParam)->hwndFrom);
        return;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        ReflectToChild(Message, reinterpret_cast<HWND>(Message.LParam));
        return;
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC:
    case CN_CTLCOLORBTN: {
        // The child's side of a colour message sent back to it: text in the font colour (the
        // system grey text colour when disabled), background in the control's colour, and the
        // returned brush fills the rest.
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        SetTextColor(dc, ColorToRGB(Enabled() ? Font().Color() : clGrayText));
        SetBkColor(dc, ColorToRGB(Color()));
        Message.Result = reinterpret_cast<LRESULT>(ColorBrush());
        return;
    }
    case CM_DIALOGKEY:
        CMDialogKey(Message);
        return;
    default:
        break;
    }
    // Only toolkit-class windows are erased, painted and clicked here; native controls do all
    // three themselves.
    if (!FNativeProc) {
        switch (Message.Msg) {
        case WM_ERASEBKGND: {
            RECT r;
            GetClientRect(FHandle, &r);
            FillRect(reinterpret_cast<HDC>(Message.WParam), &r, ColorBrush());
            Message.Result = 1;
            return;
        }
        case WM_PAINT:
        case WM_PRINTCLIENT:
            PaintMessage(Message);
            return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            DefaultHandler(Message);
            HandleMouse(Message);
            return;
        default:
            break;
        }
    }
    TControl::WndProc(Message);
}

TForm* GetParentForm(const TControl* Control) {
    // Walks up to the topmost parent; the result is null unless that one is a form.
    while (Control && Control->Parent())
        Control = Control->Parent();
    return dynamic_cast<TForm*>(const_cast<TControl*>(Control));
}

TShiftState KeyboardShiftState() {
    TShiftState state;
    // GetKeyState is negative while a key is down, as the thread's input state records it up to
    // the message being handled.
    if (GetKeyState(VK_SHIFT) < 0) state |= ssShift;
    if (GetKeyState(VK_MENU) < 0) state |= ssAlt;
    if (GetKeyState(VK_CONTROL) < 0) state |= ssCtrl;
    if (GetKeyState(VK_LBUTTON) < 0) state |= ssLeft;
    if (GetKeyState(VK_RBUTTON) < 0) state |= ssRight;
    if (GetKeyState(VK_MBUTTON) < 0) state |= ssMiddle;
    return state;
}

const TClassInfo& TWinControl::StaticClass() {
    // Adds the tab properties to those of TControl.
    static const TClassInfo info =
        TClassBuilder<TWinControl>(L"TWinControl", TControl::StaticClass())
            .Integer(L"TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
            .Boolean(L"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, false);
    return info;
}

const TClassInfo& TWinControl::ClassInfo() const {
    return StaticClass();
}
