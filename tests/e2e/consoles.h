#pragma once
// The PowerShell consoles around a test: those Corvalin starts (found by their process name) and one the
// test starts itself to stand in for the operator at the manual step.
#include "driver.h"

#include <string_view>
#include <vector>

namespace e2e {

// The ids of the running powershell.exe processes.
std::vector<DWORD> ConsoleProcesses();
// Ends every running powershell.exe, so that a test never meets a console left by an earlier one.
void KillConsoles();

// Starts the substitute console, with no fault switched on unless the environment given switches one on,
// and waits for its window.
struct TStartedConsole {
    driver::TProcess process;
    HWND window = nullptr;
};
TStartedConsole StartConsole(const std::vector<std::pair<std::wstring, std::wstring>>& environment = {});

// What the substitute console's window answers to a question of console_messages.h (how many characters it
// received, when the first came, ...); throws when it does not answer.
unsigned long long AskConsole(HWND console, unsigned question);
// The console window of the substitute console that runs now (found by its title, whatever its class).
HWND ConsoleWindow();

// Types the line into the console as a person at its keyboard would reach it: one WM_CHAR per code unit,
// then Enter.
void TypeIntoConsole(HWND console, std::wstring_view line);

} // namespace e2e
