/*
 * Builds the bytes of a UTF-16LE file, a byte-order mark followed by every line with CR LF after
 * it, and writes them with CreateFileW. Open failures become .NET-style messages. On success the
 * handle stays open in the returned result, so the caller decides how long the file is held.
 */
#include "out_file.h"

#include "out_file_target.h"
#include "system_message.h"

#include <windows.h>

namespace {

// The texts .NET gives for the failures a path most often meets.
std::wstring OpenFailure(DWORD error, const std::wstring& path) {
    // The message names the full path, as .NET does, even when a relative path was given.
    const std::wstring quoted = L"'" + FullPath(path) + L"'";
    switch (error) {
    case ERROR_PATH_NOT_FOUND:
        return L"Could not find a part of the path " + quoted + L".";
    case ERROR_ACCESS_DENIED:
        return L"Access to the path " + quoted + L" is denied.";
    case ERROR_SHARING_VIOLATION:
        return L"The process cannot access the file " + quoted +
               L" because it is being used by another process.";
    default:
        return SystemMessage(error);
    }
}

} // namespace

std::vector<unsigned char> OutFileBytes(const std::vector<std::wstring>& lines) {
    // FF FE is the UTF-16LE byte-order mark. With no lines, the file holds just these two bytes.
    std::vector<unsigned char> bytes{0xFF, 0xFE};
    const auto put = [&bytes](wchar_t c) {
        // The low byte comes first, so 'A' (0x0041) becomes 41 00.
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>(c >> 8));
    };
    for (const std::wstring& line : lines) {
        for (const wchar_t c : line)
            put(c);
        put(L'\r');
        put(L'\n');
    }
    return bytes;
}

TOutFileResult WriteOutFile(std::wstring_view path, const std::vector<std::wstring>& lines) {
    return WriteOutFileBytes(path, OutFileBytes(lines));
}

TOutFileResult WriteOutFileBytes(std::wstring_view path, const std::vector<unsigned char>& bytes) {
    const std::wstring name(path);
    TOutFileResult result;
    // CREATE_ALWAYS truncates an existing file. FILE_SHARE_READ lets other processes read the file
    // while the handle is held, but not write to it.
    result.file = TWinHandle(CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!result.file) {
        result.failure = OpenFailure(GetLastError(), name);
        return result;
    }
    DWORD written = 0;
    // An empty byte vector skips WriteFile and leaves an empty file. A short write counts as a
    // failure, and the handle is closed so the result holds no file.
    if (!bytes.empty() &&
        (!WriteFile(result.file.Get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) ||
         written != bytes.size())) {
        result.failure = SystemMessage(GetLastError());
        result.file.Close();
    }
    return result;
}
