/*
 * Measures a console running a command on its own. It deletes the old result file, starts a ready
 * console and sets a watcher on the result file. It then types the command, either on this thread
 * or through the console_typist process, and waits through the watcher for the file and then for
 * the console to exit. The typist gets its command and returns its two moments through temporary
 * files.
 */
#include "console_alone.h"

#include "bench_clock.h"
#include "console_start.h"
#include "console_typing.h"
#include "run_watcher.h"

#include <cstdio>

namespace {

// With 0 as the unique number, the system picks the name and creates the empty file, so each call
// gives a distinct file.
std::wstring TempFile(const wchar_t* prefix) {
    wchar_t folder[MAX_PATH] = {}, path[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, prefix, 0, path);
    return path;
}

// Types the command with console_typist and gives the moments it reports.
TTypedCommand TypeWithTypist(const std::wstring& typistPath, HWND console, const std::wstring& command) {
    const std::wstring commandFile = TempFile(L"cmd"), timesFile = TempFile(L"tim");
    // Raw UTF-16 units with no terminator, which console_typist reads back unit by unit until end
    // of file.
    if (FILE* out = _wfopen(commandFile.c_str(), L"wb")) {
        std::fwrite(command.data(), sizeof(wchar_t), command.size(), out);
        std::fclose(out);
    }
    driver::TStartOptions options;
    // For example, handle 0x1A2B is passed as 6699, followed by the two quoted paths.
    options.arguments = std::to_wstring(reinterpret_cast<INT_PTR>(console)) + L" \"" + commandFile +
                        L"\" \"" + timesFile + L"\"";
    driver::TProcess typist = driver::StartProgram(typistPath, options);
    // This is empty on timeout, so the check below throws.
    const std::optional<DWORD> code = typist.WaitForExit(120000);
    TTypedCommand typed;
    if (FILE* in = _wfopen(timesFile.c_str(), L"r")) {
        // A zero enterAt marks a missing or short times file as a failure.
        if (std::fscanf(in, "%lf %lf", &typed.typingAt, &typed.enterAt) != 2) typed.enterAt = 0;
        std::fclose(in);
    }
    DeleteFileW(commandFile.c_str());
    DeleteFileW(timesFile.c_str());
    if (code != DWORD(0) || typed.enterAt == 0)
        throw driver::DriverError(L"the typist program did not type the command");
    return typed;
}

} // namespace

TConsoleAlone MeasureConsoleAlone(const std::wstring& consolePath, const std::wstring& command,
                                  const std::wstring& resultFile, const std::wstring& typistPath) {
    // A file left over from an earlier run would otherwise count as this run's result.
    DeleteFileW(resultFile.c_str());
    TReadyConsole console = StartReadyConsole(consolePath);
    TConsoleAlone alone;
    // The same watcher as in the program's runs, so that both run beside the same observer.
    TRunWatcher watcher(nullptr, resultFile);
    const TTypedCommand typed = typistPath.empty() ? TypeCommand(console.window, command)
                                                   : TypeWithTypist(typistPath, console.window, command);
    alone.typingMs = typed.enterAt - typed.typingAt;
    // Waited for as in the program's runs: through the watcher, not by looking again and again.
    while (!watcher.WaitForFile(1000))
        if (NowMs() - typed.enterAt > 30000) throw driver::DriverError(L"the console wrote no result file");
    // For example, Enter at 1000.0 and the file at 1850.5 gives 850.5 ms.
    alone.runMs = watcher.FileAt() - typed.enterAt;
    // The console must end by itself through the command's Exit.
    if (!console.process.WaitForExit(10000)) throw driver::DriverError(L"the console did not end on Exit");
    DeleteFileW(resultFile.c_str());
    return alone;
}
