#pragma once
// The file that the redirection ">" writes. In Windows PowerShell 5.1 it is Out-File -FilePath, whose path
// is a wildcard pattern resolved against the files that exist: with an unescaped "*", "?", "[" or "]" the
// pattern must match exactly one existing item (a file not yet there matches nothing, so the write fails,
// or goes to another file the pattern happens to match); without one, the unescaped path is taken when
// something exists there, and the path as written otherwise.
#include <string>
#include <string_view>

struct TOutFileTarget {
    std::wstring path;    // where the file is written
    std::wstring failure; // or why nothing is written, in PowerShell's words
};

TOutFileTarget ResolveOutFileTarget(std::wstring_view filePath);

// The path made whole against the current folder, as .NET's error texts name a file; as given when the
// system cannot do it.
std::wstring FullPath(std::wstring_view path);
