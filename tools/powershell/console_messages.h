#pragma once
// What a test may ask the console's window, beside what PowerShell's own console answers: one message,
// whose wParam names the question. Times are GetTickCount64 values, the same clock in every process.
#include <windows.h>

inline constexpr UINT kConsoleQueryMessage = WM_APP + 1;

enum TConsoleQuery : WPARAM {
    cqReceived = 0,          // the WM_CHAR and WM_KEYDOWN messages received: typed into, or left alone
    cqLinesEntered = 1,      // the Enter keys received
    cqFirstCharacterAt = 2,  // when the first character came (0: none yet)
    cqLastFileWrittenAt = 3, // when the redirection last wrote its file (0: never)
};
