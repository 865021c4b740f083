#pragma once
// A file of the build tree, named at build time, as the test program sees it: a Unix path is on drive Z:,
// where Wine shows the Unix root; a Windows path stays as it is.
#include <string>

inline std::wstring BuildTreePath(const char* Path) {
    std::wstring path = Path[0] == '/' ? L"Z:" : L"";
    for (const char* c = Path; *c; ++c)
        path += *c == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(*c));
    return path;
}
