/*
 * Resolves the path the redirection writes to. A path without wildcards is only unescaped and
 * checked for existence. A wildcard path is made full, split into its root and its
 * backslash-separated segments, and walked one segment at a time. Each step turns the list of
 * candidate folders into the next list, and wildcard segments are matched against FindFirstFileW
 * listings. The walk must end with exactly one candidate; otherwise PowerShell's error text is
 * returned instead of a path.
 */
#include "out_file_target.h"

#include "ps_wildcard.h"

#include <windows.h>

#include <vector>

namespace {

bool ItemExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// "C:\" or "\\server\share\": the part of a full path that no pattern applies to.
size_t RootLength(const std::wstring& full) {
    // For a UNC path the root runs past the server and the share. "\\srv\share\a" finds
    // backslashes at 5 and 11, giving 12, the root "\\srv\share\". Without the third backslash the
    // whole path is the root.
    if (full.size() >= 2 && full[0] == L'\\' && full[1] == L'\\') {
        size_t end = full.find(L'\\', 2);
        if (end != std::wstring::npos) end = full.find(L'\\', end + 1);
        return end == std::wstring::npos ? full.size() : end + 1;
    }
    // A drive path such as "C:\x" has a root of 3. Anything else has no root, and all of it is
    // split.
    return full.size() >= 3 && full[1] == L':' ? 3 : 0;
}

std::vector<std::wstring> Split(std::wstring_view rest) {
    std::vector<std::wstring> segments;
    size_t start = 0;
    // Empty segments from doubled or trailing backslashes are dropped, so "a\\b\" gives "a" and
    // "b".
    while (start <= rest.size()) {
        const size_t end = rest.find(L'\\', start);
        const std::wstring_view segment =
            rest.substr(start, end == std::wstring_view::npos ? rest.npos : end - start);
        if (!segment.empty()) segments.emplace_back(segment);
        if (end == std::wstring_view::npos) break;
        start = end + 1;
    }
    return segments;
}

// The names in the folder that the pattern matches; folders only, unless any item will do.
std::vector<std::wstring> Matching(const std::wstring& folder, const TPsWildcardPattern& pattern,
                                   bool foldersOnly) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    // Every candidate ends in a backslash, so appending "*" lists the folder's contents. A folder
    // that cannot be listed yields no names.
    const HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (foldersOnly && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) continue;
        if (pattern.Matches(name)) names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

} // namespace

std::wstring FullPath(std::wstring_view path) {
    const std::wstring given(path);
    const DWORD needed = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return given;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(given.c_str(), needed, full.data(), nullptr);
    // With no buffer the call returns the size including the NUL. The second call returns the
    // length without it, so a length below needed means success.
    return length > 0 && length < needed ? full.substr(0, length) : given;
}

TOutFileTarget ResolveOutFileTarget(std::wstring_view filePath) {
    if (!ContainsPsWildcard(filePath)) {
        const std::wstring plain = UnescapePsWildcard(filePath);
        // The unescaped path is used only when something exists there; otherwise the path is kept
        // as written, escapes included.
        return {ItemExists(plain) ? plain : std::wstring(filePath), {}};
    }
    const std::wstring full = FullPath(filePath);
    const size_t root = RootLength(full);
    const std::vector<std::wstring> segments = Split(std::wstring_view(full).substr(root));
    std::vector<std::wstring> candidates{full.substr(0, root)};
    bool globbing = false; // from the first segment with a wildcard on, every segment is matched
    for (size_t i = 0; i < segments.size(); ++i) {
        const bool last = i + 1 == segments.size();
        globbing = globbing || ContainsPsWildcard(segments[i]);
        std::vector<std::wstring> next;
        // Segments before the first wildcard must name existing folders. A candidate where a
        // segment does not name one is dropped.
        if (!globbing) {
            for (const std::wstring& candidate : candidates)
                if (IsFolder(candidate + UnescapePsWildcard(segments[i])))
                    next.push_back(candidate + UnescapePsWildcard(segments[i]) + L"\\");
        } else {
            const std::optional<TPsWildcardPattern> pattern = TPsWildcardPattern::Parse(segments[i]);
            if (!pattern)
                return {{}, L"The specified wildcard character pattern is not valid: " + segments[i]};
            // Segments in the middle match folders only, and the last segment matches any item. So
            // "C:\logs\*.txt", with a.txt and b.txt present, gives two candidates and fails below.
            for (const std::wstring& candidate : candidates)
                for (const std::wstring& name : Matching(candidate, *pattern, !last))
                    next.push_back(candidate + name + (last ? L"" : L"\\"));
        }
        candidates = std::move(next);
    }
    // Nothing matched, which includes a file that does not exist yet.
    if (candidates.empty())
        return {{},
                L"Cannot perform operation because the wildcard path " + std::wstring(filePath) +
                    L" did not resolve to a file."};
    if (candidates.size() > 1)
        return {{},
                L"Cannot perform operation because the path resolved to more than one file. This command "
                L"cannot operate on multiple files."};
    return {candidates.front(), {}};
}
