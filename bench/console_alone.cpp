#include "console_alone.h"

#include "bench_clock.h"
#include "console_start.h"
#include "run_watcher.h"

#include <cstdio>
#include <tuple>

namespace {

std::wstring TempFile(const wchar_t* prefix) {
    wchar_t folder[MAX_PATH] = {}, path[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, prefix, 0, path);
    return path;
}

// Types the command with console_typist and gives the moments it reports: typing begun, Enter posted.
std::pair<double, double> TypeWithTypist(const std::wstring& typistPath, HWND console,
                                         const std::wstring& command) {
    const std::wstring commandFile = TempFile(L"cmd"), timesFile = TempFile(L"tim");
    if (FILE* out = _wfopen(commandFile.c_str(), L"wb")) {
        std::fwrite(command.data(), sizeof(wchar_t), command.size(), out);
        std::fclose(out);
    }
    driver::TStartOptions options;
    options.arguments = std::to_wstring(reinterpret_cast<INT_PTR>(console)) + L" \"" + commandFile +
                        L"\" \"" + timesFile + L"\"";
    driver::TProcess typist = driver::StartProgram(typistPath, options);
    const std::optional<DWORD> code = typist.WaitForExit(120000);
    double typingAt = 0, enterAt = 0;
    if (FILE* in = _wfopen(timesFile.c_str(), L"r")) {
        if (std::fscanf(in, "%lf %lf", &typingAt, &enterAt) != 2) enterAt = 0;
        std::fclose(in);
    }
    DeleteFileW(commandFile.c_str());
    DeleteFileW(timesFile.c_str());
    if (code != DWORD(0) || enterAt == 0)
        throw driver::DriverError(L"the typist program did not type the command");
    return {typingAt, enterAt};
}

} // namespace

TConsoleAlone MeasureConsoleAlone(const std::wstring& consolePath, const std::wstring& command,
                                  const std::wstring& resultFile, const std::wstring& typistPath) {
    DeleteFileW(resultFile.c_str());
    TReadyConsole console = StartReadyConsole(consolePath);
    TConsoleAlone alone;
    // The same watcher as in the program's runs, so that both run beside the same observer.
    TRunWatcher watcher(nullptr, resultFile);
    double typingAt = 0, enterAt = 0;
    if (typistPath.empty()) {
        typingAt = NowMs();
        for (wchar_t unit : command)
            SendMessageW(console.window, WM_CHAR, unit, 0);
        enterAt = NowMs();
        PostMessageW(console.window, WM_KEYDOWN, VK_RETURN, 0);
    } else {
        std::tie(typingAt, enterAt) = TypeWithTypist(typistPath, console.window, command);
    }
    alone.typingMs = enterAt - typingAt;
    while (watcher.FileAt() == 0) {
        if (NowMs() - enterAt > 30000) throw driver::DriverError(L"the console wrote no result file");
        Sleep(1);
    }
    alone.runMs = watcher.FileAt() - enterAt;
    if (!console.process.WaitForExit(10000)) throw driver::DriverError(L"the console did not end on Exit");
    DeleteFileW(resultFile.c_str());
    return alone;
}
