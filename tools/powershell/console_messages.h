#pragma once
// What a test may ask the console's window, beside what PowerShell's own console answers.
#include <windows.h>

// Answered with the number of WM_CHAR and WM_KEYDOWN messages the window has received, so that a test can
// tell a console that was typed into from one that was left alone.
inline constexpr UINT kReceivedCountMessage = WM_APP + 1;
