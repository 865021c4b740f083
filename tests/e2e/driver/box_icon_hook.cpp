// Read in the process that shows a message box: which system icon the box's icon control holds. Icon
// handles mean nothing in another process (under Wine, GetIconInfo and DrawIconEx refuse them), so the driver
// hooks the box's thread with this library, asks with a posted message, and gets the answer posted back.
#include "box_icon_hook.h"

#include <utility>

namespace {

HWND IconControl(HWND box) {
    for (HWND child = FindWindowExW(box, nullptr, L"Static", nullptr); child;
         child = FindWindowExW(box, child, L"Static", nullptr))
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) return child;
    return nullptr;
}

driver::TBoxIcon IconKind(HWND box) {
    using driver::TBoxIcon;
    const HWND control = IconControl(box);
    if (!control) return TBoxIcon::None;
    const HICON icon = reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0));
    const std::pair<const wchar_t*, TBoxIcon> system[] = {{IDI_WARNING, TBoxIcon::Warning},
                                                          {IDI_ERROR, TBoxIcon::Error},
                                                          {IDI_INFORMATION, TBoxIcon::Information},
                                                          {IDI_QUESTION, TBoxIcon::Question}};
    for (const auto& [id, kind] : system)
        if (icon && icon == LoadIconW(nullptr, id)) return kind;
    return TBoxIcon::Unknown;
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK BoxIconHook(int code, WPARAM removed, LPARAM lParam) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && removed == PM_REMOVE && message->message == BoxIconQuery()) {
        PostMessageW(reinterpret_cast<HWND>(message->wParam), BoxIconQuery(),
                     BoxIconAnswer(IconKind(message->hwnd)), 0);
        message->message = WM_NULL; // the box itself has nothing to do with it
    }
    return CallNextHookEx(nullptr, code, removed, lParam);
}
