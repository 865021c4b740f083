/*
 * Holds the state every visual control shares: position and size, visibility, enabled state, bidi
 * mode, font, colour and text. It shows each change by invalidating the control's rectangle in its
 * windowed parent. Each setter stores the new value and calls a virtual …Changing or …Changed hook
 * that subclasses override. Visibility, enabled state and bidi mode also send a CM_ message
 * through Perform and WndProc to a CM… handler. Font and colour can follow the parent: the Apply…
 * methods copy the parent's value while FApplyingParent is set, so the copy does not count as the
 * control's own. StaticClass describes the properties that are streamed.
 */
#include "control.h"

#include "dpi.h"
#include "form.h"
#include "published.h"
#include "sysutils.h"
#include "win_control.h"

namespace {
// Sets a flag for the lifetime of the guard.
class TFlagScope {
public:
    // Sets the flag on construction and clears it on destruction, also when an exception leaves
    // the scope; it does not restore an earlier value, so a nested guard would clear the flag when
    // the inner one ends.
    explicit TFlagScope(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~TFlagScope() { FFlag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
};
} // namespace

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    // The font reports every change of its own through this callback.
    FFont.OnChange = [this] { FontNotified(); };
}

TControl::~TControl() {
    // Cleared first so that a font change during teardown no longer calls back into this object.
    FFont.OnChange = nullptr;
    // Takes this control out of the parent's child list, so the parent keeps no pointer to it.
    if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent) return;
    // A windowed control passed as its own parent is refused before it leaves its current parent,
    // so a failed call changes nothing.
    if (static_cast<TControl*>(AParent) == this) throw Exception(L"A control cannot be its own parent");
    // The parent's RemoveControl and InsertControl set FParent themselves; SetParent only orders
    // the two steps.
    if (FParent) FParent->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
}

void TControl::SetParentComponent(TComponent* Value) {
    auto* parent = dynamic_cast<TWinControl*>(Value);
    // Null is allowed and means no parent; any other component that is not windowed is refused.
    if (Value && !parent) throw Exception(L"A control's parent must be a windowed control");
    SetParent(parent);
}

TComponent* TControl::GetParentComponent() const {
    return FParent;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Negative sizes are clamped to zero: SetBounds(10, 10, -5, 20) stores a width of 0, and the
    // comparison below sees the clamped values.
    if (AWidth < 0) AWidth = 0;
    if (AHeight < 0) AHeight = 0;
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    // Taken before the fields change, so that both the area left behind and the new one are
    // repainted in the parent.
    const RECT old = BoundsRect();
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    InvalidateInParent(old);
    InvalidateInParent(BoundsRect());
}

void TControl::SetVisible(bool Value) {
    if (FVisible == Value) return;
    // The field is set before the hook and the message, so both see the new state; WParam carries
    // 1 when showing and 0 when hiding.
    FVisible = Value;
    VisibleChanging();
    Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
}

void TControl::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    EnabledChanging();
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetBiDiMode(TBiDiMode Value) {
    if (FBiDiMode == Value) return;
    FBiDiMode = Value;
    BiDiModeChanging();
    Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::VisibleChanging() {
    InvalidateInParent(BoundsRect());
}
void TControl::EnabledChanging() {
    Invalidate();
}
void TControl::BiDiModeChanging() {
    Invalidate();
}

void TControl::CMVisiblechanged(TMessage&) {
    InvalidateInParent(BoundsRect());
}
void TControl::CMEnabledchanged(TMessage&) {}
void TControl::CMBidimodechanged(TMessage&) {}

void TControl::SetParentFont(bool Value) {
    // Turning this off keeps the current font as it is; turning it on copies the parent's font at
    // once.
    FParentFont = Value;
    if (Value) ApplyParentFont();
}

void TControl::ApplyParentFont() {
    if (!FParent || !FParentFont) return;
    // Assign fires FFont.OnChange, which runs FontNotified; the flag tells it the change came from
    // the parent, so FParentFont stays set.
    TFlagScope applying(FApplyingParent);
    FFont.Assign(FParent->Font());
}

void TControl::FontNotified() {
    // Any font change not made by ApplyParentFont gives the control a font of its own. The cached
    // handle is dropped, so FontHandle builds a new one on its next use.
    if (!FApplyingParent) FParentFont = false;
    FFontHandle.reset();
    FontChanged();
}

void TControl::FontChanged() {
    Invalidate();
}

HFONT TControl::FontHandle() const {
    // Built on first use and cached until the next font change.
    if (!FFontHandle) FFontHandle = CreateFontHandle(FFont);
    return FFontHandle.get();
}

void TControl::SetColor(TColor Value) {
    // Cleared before the equality check: even setting the parent's own colour makes it the
    // control's own, unless ApplyParentColor is the caller.
    if (!FApplyingParent) FParentColor = false;
    if (FColor == Value) return;
    FColor = Value;
    ColorChanged();
}

void TControl::SetParentColor(bool Value) {
    FParentColor = Value;
    if (Value) ApplyParentColor();
}

void TControl::ApplyParentColor() {
    if (!FParent || !FParentColor) return;
    TFlagScope applying(FApplyingParent);
    SetColor(FParent->Color());
}

void TControl::ColorChanged() {
    Invalidate();
}

std::wstring TControl::Text() const {
    return FText;
}

void TControl::SetText(const std::wstring& Value) {
    if (FText == Value) return;
    FText = Value;
    TextChanged();
}

void TControl::TextChanged() {
    Invalidate();
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

// A Windows message below CM_BASE goes through the real window when a windowed control already has
// one, so the window's procedure sees it. Toolkit messages, and messages for controls without a
// window, go straight to WndProc, and their Result starts at 0.
std::intptr_t TControl::Perform(unsigned Msg, std::uintptr_t WParam, std::intptr_t LParam) {
    if (Msg < CM_BASE)
        if (auto* windowed = dynamic_cast<TWinControl*>(this); windowed && windowed->HandleAllocated())
            return SendMessageW(windowed->Handle(), Msg, WParam, LParam);
    TMessage message{Msg, WParam, LParam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_VISIBLECHANGED:
        CMVisiblechanged(Message);
        break;
    case CM_ENABLEDCHANGED:
        CMEnabledchanged(Message);
        break;
    case CM_BIDIMODECHANGED:
        CMBidimodechanged(Message);
        break;
    default:
        DefaultHandler(Message);
    }
}

void TControl::DefaultHandler(TMessage&) {}

// The resolution comes from the form at the top of the parent chain; a control that is not on a
// form uses DesignPPI.
int TControl::CurrentPPI() const {
    if (const TForm* form = GetParentForm(this)) return form->PixelsPerInch();
    return DesignPPI;
}

void TControl::ChangeScale(int M, int D) {
    // Bounds before the font: a size that follows the font (a label's, an editor's height) then comes
    // from the scaled font and is not scaled twice.
    SetBounds(ScaleForDpi(FLeft, M, D), ScaleForDpi(FTop, M, D), ScaleForDpi(FWidth, M, D),
              ScaleForDpi(FHeight, M, D));
    // A control that follows its parent's font leaves it unscaled here and takes the parent's font
    // again when that one changes.
    if (!FParentFont) {
        FFont.SetPixelsPerInch(ScaleForDpi(FFont.PixelsPerInch(), M, D));
        FFont.SetHeight(ScaleForDpi(FFont.Height(), M, D));
    }
}

void TControl::Paint(HDC) {}

void TControl::Invalidate() {
    InvalidateInParent(BoundsRect());
}

void TControl::InvalidateInParent(const RECT& Area) const {
    // A window not yet on the screen is drawn whole when it shows: nothing to mark before.
    if (FParent && FParent->HandleAllocated() && IsWindowVisible(FParent->Handle()))
        InvalidateRect(FParent->Handle(), &Area, TRUE);
}

// Names each TBiDiMode value, so that the BiDiMode property is streamed by name.
const TEnumInfo& BiDiModeIdents() {
    static const TEnumInfo info(L"TBiDiMode", {{bdLeftToRight, L"bdLeftToRight"},
                                               {bdRightToLeft, L"bdRightToLeft"},
                                               {bdRightToLeftNoAlign, L"bdRightToLeftNoAlign"},
                                               {bdRightToLeftReadingOnly, L"bdRightToLeftReadingOnly"}});
    return info;
}

const TClassInfo& TControl::StaticClass() {
    // Each entry ties a property name to its getter and setter, with the default value last where
    // one is given. The Stored conditions write Color and Font only when the control does not
    // follow its parent's, so a value it follows is not saved as its own.
    static const TClassInfo info =
        TClassBuilder<TControl>(L"TControl", TComponent::StaticClass())
            .Integer(L"Left", &TControl::Left, &TControl::SetLeft)
            .Integer(L"Top", &TControl::Top, &TControl::SetTop)
            .Integer(L"Width", &TControl::Width, &TControl::SetWidth)
            .Integer(L"Height", &TControl::Height, &TControl::SetHeight)
            .Enum(L"BiDiMode", BiDiModeIdents(), &TControl::BiDiMode, &TControl::SetBiDiMode, bdLeftToRight)
            .Color(L"Color", &TControl::Color, &TControl::SetColor)
            .Stored([](TControl& c) { return !c.ParentColor(); })
            .Integer(L"Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault)
            .Boolean(L"Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
            .Object(L"Font", [](TControl& c) -> TFont& { return c.Font(); })
            .Stored([](TControl& c) { return !c.ParentFont(); })
            .Boolean(L"ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true)
            .Boolean(L"ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true)
            .String(L"Hint", &TControl::Hint, &TControl::SetHint, L"")
            .Boolean(L"ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false)
            .Boolean(L"Visible", &TControl::Visible, &TControl::SetVisible, true)
            .Event(L"OnClick", &TControl::OnClick);
    return info;
}

// Returns the description that StaticClass builds once; subclasses such as the rich editor return
// their own.
const TClassInfo& TControl::ClassInfo() const {
    return StaticClass();
}
