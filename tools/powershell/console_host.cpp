/*
 * Answers the interpreter's requests to its host from the real process: environment and session
 * variables, DPAPI protection that a fault switch can alter, the redirection's file writes and the
 * screen's normal and error lines. WriteFile closes any file still held before it writes the next
 * one, so at most one file is held at a time, and it records when it last wrote so the window can
 * report that time.
 */
#include "console_host.h"

#include "dpapi_protect.h"
#include "out_file.h"
#include "out_file_target.h"
#include "ps_text.h"

#include <windows.h>

namespace {

// Asks once for the size, which counts the terminating null, then reads: for a ten-character value
// needed is 11 and length 10. A variable that is not set gives nullopt, and a second read that no
// longer fits in the buffer gives an empty string.
std::optional<std::wstring> Environment(const std::wstring& name) {
    const DWORD needed = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (needed == 0) return std::nullopt;
    std::wstring value(needed, L'\0');
    const DWORD length = GetEnvironmentVariableW(name.c_str(), value.data(), needed);
    value.resize(length < needed ? length : 0);
    return value;
}

// GetModuleFileNameW fills the whole buffer only when the path was cut, so the buffer doubles
// until the path fits; then everything from the last backslash on is dropped.
std::wstring ExecutableDirectory() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L'\\'));
}

} // namespace

std::wstring CurrentDirectory() {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    std::wstring dir(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, dir.data());
    dir.resize(length < needed ? length : 0);
    return dir;
}

std::optional<std::wstring> TConsoleHost::EnvironmentVariable(std::wstring_view name) {
    return Environment(std::wstring(name));
}

std::optional<std::wstring> TConsoleHost::SessionVariable(std::wstring_view name) {
    if (SameText(name, L"HOME")) return Environment(L"USERPROFILE");
    if (SameText(name, L"PID")) return std::to_wstring(GetCurrentProcessId());
    if (SameText(name, L"PWD")) return CurrentDirectory();
    if (SameText(name, L"PSHOME")) return ExecutableDirectory();
    return std::nullopt;
}

TPsHostAnswer TConsoleHost::Protect(std::wstring_view plainText) {
    switch (FProtect) {
    // OtherText appends an x before encrypting, so the result decrypts to a text other than the
    // one given.
    case TProtectFault::OtherText:
        return ProtectToHex(std::wstring(plainText) + L"x");
    case TProtectFault::OtherUser:
        return ProtectToHexWithEntropy(plainText, L"another Windows user");
    case TProtectFault::None:
        break;
    }
    return ProtectToHex(plainText);
}

// On any failure the answer carries the message in its second field, and neither the time nor a
// held file is recorded.
TPsHostAnswer TConsoleHost::WriteFile(std::wstring_view path, const std::vector<std::wstring>& lines) {
    FHeldFile.Close();
    const TOutFileTarget target = ResolveOutFileTarget(path);
    if (!target.failure.empty()) return {{}, target.failure};
    // With fixed output bytes, those bytes are written in place of the pipeline's lines.
    TOutFileResult written =
        FOutput ? WriteOutFileBytes(target.path, *FOutput) : WriteOutFile(target.path, lines);
    if (!written.failure.empty()) return {{}, written.failure};
    FLastFileWrittenAt = GetTickCount64();
    if (FHoldFiles) FHeldFile = std::move(written.file);
    return {};
}

void TConsoleHost::WriteOutput(std::wstring_view text) {
    FScreen.Write(text, TScreenColour::Output);
}

void TConsoleHost::WriteError(const std::vector<std::wstring>& lines) {
    for (const std::wstring& line : lines)
        FScreen.Write(line, TScreenColour::Error);
}
