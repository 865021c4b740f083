#pragma once
// The exchange between the driver and box_icon_hook.dll: the query posted to a box (wParam: the window to
// answer), and the answer posted back (wParam: the kind of icon the box shows).
#include <windows.h>

#include <utility>

inline UINT BoxIconQuery() {
    static const UINT message = RegisterWindowMessageW(L"CorvalinTestBoxIconQuery");
    return message;
}

enum : WPARAM {
    kBoxIconNone = 1,
    kBoxIconWarning,
    kBoxIconError,
    kBoxIconInformation,
    kBoxIconQuestion,
    kBoxIconUnknown,
};
