#pragma once
// The exchange between the driver and box_icon_hook.dll: the query posted to a box (wParam: the window to
// answer), and the answer posted back (wParam: the kind of icon the box shows, BoxIconAnswer).
#include "driver.h"

#include <windows.h>

inline UINT BoxIconQuery() {
    static const UINT message = RegisterWindowMessageW(L"CorvalinTestBoxIconQuery");
    return message;
}

// The answer is the icon's TBoxIcon plus one: no answer yet is 0.
inline WPARAM BoxIconAnswer(driver::TBoxIcon icon) {
    return WPARAM(icon) + 1;
}
