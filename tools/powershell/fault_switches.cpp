/*
 * Reads each fault switch from its own environment variable into a TFaultSwitches that starts from
 * the struct's defaults. A variable that is unset, too long or not of the expected form leaves its
 * default in place.
 */
#include "fault_switches.h"

#include "out_file.h"

#include <windows.h>

#include <optional>
#include <string>

namespace {

std::optional<std::wstring> Environment(const wchar_t* name) {
    wchar_t buffer[64];
    const DWORD length = GetEnvironmentVariableW(name, buffer, DWORD(std::size(buffer)));
    // Zero means the variable is unset. A value of 64 or more characters also counts as absent,
    // because a buffer that is too small makes the call return the size it needs, which is at
    // least the buffer's size.
    if (length == 0 || length >= std::size(buffer)) return std::nullopt;
    return std::wstring(buffer, length);
}

void ReadFlag(const wchar_t* name, bool& flag) {
    const auto value = Environment(name);
    if (value) flag = !value->empty() && *value != L"0";
}

void ReadMilliseconds(const wchar_t* name, unsigned& ms) {
    const auto value = Environment(name);
    // At most nine digits are allowed, so n stays below 10^9 and cannot overflow. A sign, blank or
    // any other non-digit keeps the old value: "1500" gives 1500, but "15s" keeps the default.
    if (!value || value->empty() || value->size() > 9) return;
    unsigned n = 0;
    for (const wchar_t c : *value) {
        if (c < L'0' || c > L'9') return;
        n = n * 10 + unsigned(c - L'0');
    }
    ms = n;
}

void ReadOutput(const wchar_t* name, std::optional<std::vector<unsigned char>>& output) {
    const auto value = Environment(name);
    if (!value) return;
    const std::wstring line = L"line:";
    // Any other value leaves the output unset, so the pipeline's own output is written. "line:"
    // alone gives one empty line, which is the byte-order mark and then CR LF.
    if (*value == L"empty")
        output.emplace();
    else if (*value == L"bom")
        output = OutFileBytes({});
    else if (*value == L"blank")
        output = OutFileBytes({L"  \t", L""});
    else if (value->compare(0, line.size(), line) == 0)
        output = OutFileBytes({value->substr(line.size())});
}

void ReadProtect(const wchar_t* name, TProtectFault& protect) {
    const auto value = Environment(name);
    if (!value) return;
    // The comparison is exact and case-sensitive; any other value leaves None.
    if (*value == L"other-text") protect = TProtectFault::OtherText;
    if (*value == L"other-user") protect = TProtectFault::OtherUser;
}

} // namespace

TFaultSwitches ReadFaultSwitches() {
    TFaultSwitches f;
    ReadFlag(L"CORVALIN_PS_NO_CLASS", f.noClass);
    ReadMilliseconds(L"CORVALIN_PS_RUN_DELAY_MS", f.runDelayMs);
    ReadFlag(L"CORVALIN_PS_IGNORE_ENTER", f.ignoreEnter);
    ReadMilliseconds(L"CORVALIN_PS_HOLD_FILE_MS", f.holdFileMs);
    ReadFlag(L"CORVALIN_PS_NO_WINDOW", f.noWindow);
    ReadMilliseconds(L"CORVALIN_PS_NO_WINDOW_MS", f.noWindowLifetimeMs);
    ReadOutput(L"CORVALIN_PS_OUTPUT", f.output);
    ReadProtect(L"CORVALIN_PS_PROTECT", f.protect);
    ReadMilliseconds(L"CORVALIN_PS_HANG_MS", f.hangMs);
    return f;
}
