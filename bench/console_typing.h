#pragma once
// Typing a command into a console the way the program does: one WM_CHAR per UTF-16 code unit with
// SendMessageW, then Enter posted. Shared by the bench's own thread and console_typist, so that both
// yardsticks type exactly alike.
#include "bench_clock.h"

#include <windows.h>

#include <string>

struct TTypedCommand {
    double typingAt = 0; // NowMs() before the first code unit
    double enterAt = 0;  // NowMs() when the last one has been taken and Enter is posted
};

inline TTypedCommand TypeCommand(HWND console, const std::wstring& command) {
    TTypedCommand typed;
    typed.typingAt = NowMs();
    for (const wchar_t unit : command)
        SendMessageW(console, WM_CHAR, unit, 0);
    typed.enterAt = NowMs();
    PostMessageW(console, WM_KEYDOWN, VK_RETURN, 0);
    return typed;
}
