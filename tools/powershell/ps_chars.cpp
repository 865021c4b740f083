#include "ps_chars.h"

#include <windows.h>

#include <iterator>

namespace {

// The system's character types count the letter numbers (Unicode's Nl: runes, Roman numerals, Hangzhou
// numerals, ...) as letters and the superscript digits as digits. .NET's char.IsLetterOrDigit, which
// PowerShell asks, takes neither: only letters (Lu, Ll, Lt, Lm, Lo) and decimal digits (Nd).
bool IsLetterNumberOrSuperscriptDigit(wchar_t c) {
    static constexpr struct {
        wchar_t first, last;
    } kRanges[] = {
        {0x00B2, 0x00B3}, {0x00B9, 0x00B9}, {0x16EE, 0x16F0}, {0x2160, 0x2182}, {0x2185, 0x2188},
        {0x3007, 0x3007}, {0x3021, 0x3029}, {0x3038, 0x303A}, {0xA6E6, 0xA6EF},
    };
    for (const auto& range : kRanges)
        if (c >= range.first && c <= range.last) return true;
    return false;
}

} // namespace

bool IsNonAsciiLetterOrDigit(wchar_t c) {
    if (c <= 0x7F || (c >= 0xD800 && c <= 0xDFFF) || IsLetterNumberOrSuperscriptDigit(c)) return false;
    WORD type = 0;
    return GetStringTypeW(CT_CTYPE1, &c, 1, &type) && (type & (C1_ALPHA | C1_DIGIT)) != 0;
}
