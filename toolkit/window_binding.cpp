#include "window_binding.h"

#include "exception_barrier.h"
#include "win_control.h"

#include <unordered_map>

namespace {
// Which object each bound window belongs to, and for a native control its own window procedure. Kept in
// the program, not as window properties: every message looks them up, and a window property is a round
// trip to the window server under Wine. All windows of the toolkit live on the user-interface thread, the
// only one that reaches this map.
struct TBoundWindow {
    TWinControl* Control = nullptr; // null once the object has let go of a window it could not unhook
    WNDPROC NativeProc = nullptr;   // null for the toolkit's own windows
};

std::unordered_map<HWND, TBoundWindow>& Bound() {
    static std::unordered_map<HWND, TBoundWindow> windows;
    return windows;
}
} // namespace

const wchar_t* TWindowBinding::ToolkitClassName() {
    static const wchar_t* const name = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &TWindowBinding::ToolkitWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"CorvalinWindow";
        RegisterClassExW(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

void TWindowBinding::Bind(TWinControl& Control, HWND Window, WNDPROC NativeProc) {
    Control.FHandle = Window;
    Control.FNativeProc = NativeProc;
    Bound()[Window] = TBoundWindow{&Control, NativeProc};
}

void TWindowBinding::AttachNative(TWinControl& Control, HWND Window) {
    // The control's own procedure is replaced, not chained through comctl32's subclass list: that list is
    // a window property, which Wine looks up in the window server for every message.
    const auto nativeProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWindowBinding::NativeWindowProc)));
    Bind(Control, Window, nativeProc);
}

void TWindowBinding::Detach(TWinControl& Control) {
    HWND window = Control.FHandle;
    if (!window) return;
    Control.FHandle = nullptr;
    const auto bound = Bound().find(window);
    if (bound == Bound().end()) return;
    const auto ours = reinterpret_cast<LONG_PTR>(&TWindowBinding::NativeWindowProc);
    if (!bound->second.NativeProc) {
        Bound().erase(bound);
    } else if (GetWindowLongPtrW(window, GWLP_WNDPROC) == ours) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(bound->second.NativeProc));
        Bound().erase(bound);
    } else {
        // Someone else replaced the procedure after us: ours stays in their chain and passes everything
        // on to the control's own until the window is gone.
        bound->second.Control = nullptr;
    }
}

void TWindowBinding::ObjectDestroyed(TWinControl& Control) {
    for (TDispatchFrame* f = Control.FDispatchFrames; f; f = f->Prev)
        f->Destroyed = true;
    Control.FDispatchFrames = nullptr;
}

bool TWindowBinding::InDispatch(const TWinControl& Control) {
    return Control.FDispatchFrames != nullptr;
}

LRESULT TWindowBinding::Dispatch(TWinControl& Control, HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage message{Msg, WParam, LParam, 0};
    TDispatchFrame frame{Control.FDispatchFrames, Window, false};
    Control.FDispatchFrames = &frame;
    ++FDepth;
    GuardedCall([&] { Control.WndProc(message); });
    --FDepth;
    if (!frame.Destroyed) Control.FDispatchFrames = frame.Prev;
    return message.Result;
}

LRESULT CALLBACK TWindowBinding::ToolkitWindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(LParam);
        if (auto* control = static_cast<TWinControl*>(create->lpCreateParams))
            Bind(*control, Window, nullptr);
    }
    TWinControl* control = FindControl(Window);
    if (!control) return DefWindowProcW(Window, Msg, WParam, LParam);
    if (Msg == WM_NCDESTROY) {
        // Destroyed from outside (with a parent window, say): the object lives on without a window.
        Detach(*control);
        return DefWindowProcW(Window, Msg, WParam, LParam);
    }
    return Dispatch(*control, Window, Msg, WParam, LParam);
}

LRESULT CALLBACK TWindowBinding::NativeWindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
    const auto bound = Bound().find(Window);
    if (bound == Bound().end()) return DefWindowProcW(Window, Msg, WParam, LParam);
    const TBoundWindow binding = bound->second;
    if (Msg == WM_NCDESTROY) {
        if (binding.Control) Detach(*binding.Control);
        Bound().erase(Window);
        return CallWindowProcW(binding.NativeProc, Window, Msg, WParam, LParam);
    }
    if (!binding.Control) return CallWindowProcW(binding.NativeProc, Window, Msg, WParam, LParam);
    return Dispatch(*binding.Control, Window, Msg, WParam, LParam);
}

TWinControl* FindControl(HWND Window) {
    if (!Window) return nullptr;
    const auto found = Bound().find(Window);
    return found == Bound().end() ? nullptr : found->second.Control;
}

TWinControl* FindControlOrAncestor(HWND Window) {
    for (HWND w = Window; w; w = GetAncestor(w, GA_PARENT))
        if (TWinControl* control = FindControl(w)) return control;
    return nullptr;
}
