#pragma once
// The substitute console's own share of a request, without the program: the command is typed into a fresh
// console the way the program does (one WM_CHAR per code unit with SendMessageW), Enter is posted and the
// result file waited for. The typing is done either by the bench's own thread, the one that started the
// console, or by a typist program of its own (console_typist), a separate process as the program is.
#include <cstddef>
#include <string>

struct TConsoleAlone {
    double typingMs = 0; // sending every code unit of the command
    double runMs = 0;    // Enter posted, until the result file exists

    // Code units per second over the same span as the program's rate: typing, Enter and the console's run.
    double Rate(size_t commandLength) const { return double(commandLength) / (typingMs + runMs) * 1000; }
};

// The command must write resultFile and end the console (as the program's command does with Exit); the
// file is deleted afterwards. An empty typistPath types from this thread. Throws DriverError when the
// console or the typist fails.
TConsoleAlone MeasureConsoleAlone(const std::wstring& consolePath, const std::wstring& command,
                                  const std::wstring& resultFile, const std::wstring& typistPath = {});
