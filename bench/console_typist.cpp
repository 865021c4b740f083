// Types a command into a console window from a process of its own, the way Corvalin does: one WM_CHAR per
// UTF-16 code unit with SendMessageW, then Enter posted. The bench measures the console alone with it
// from the position the program is in: a separate process that did not start the console.
//
//   console_typist WINDOW COMMAND_FILE TIMES_FILE
//
// WINDOW is the console's window handle as a decimal number; COMMAND_FILE holds the command as UTF-16
// code units; TIMES_FILE receives the moments (NowMs) at which the typing began and Enter was posted.
#include "console_typing.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) return 2;
    const HWND console = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::wcstoll(argv[1], nullptr, 10)));
    std::wstring command;
    if (FILE* in = _wfopen(argv[2], L"rb")) {
        wchar_t unit = 0;
        while (std::fread(&unit, sizeof unit, 1, in) == 1)
            command += unit;
        std::fclose(in);
    }
    if (command.empty() || !IsWindow(console)) return 1;

    const TTypedCommand typed = TypeCommand(console, command);

    FILE* out = _wfopen(argv[3], L"w");
    if (!out) return 1;
    std::fprintf(out, "%.4f %.4f\n", typed.typingAt, typed.enterAt);
    return std::fclose(out) == 0 ? 0 : 1;
}
