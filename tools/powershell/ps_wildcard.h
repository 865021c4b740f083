#pragma once
// PowerShell's wildcard patterns, as the provider paths of cmdlets such as Out-File -FilePath read them:
// "*" any run of characters, "?" any one character, "[abc]" and "[a-z]" one character of a set, a backtick
// before any character making it plain. Letters match without regard to case.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// True when the text holds a "*", "?", "[" or "]" that no backtick escapes.
bool ContainsPsWildcard(std::wstring_view text);

// The text with the escapes of wildcard characters taken off: "`[" gives "[", "``" gives "`"; a backtick
// before any other character, or at the end, stays.
std::wstring UnescapePsWildcard(std::wstring_view text);

class TPsWildcardPattern {
public:
    // Nothing when the pattern is not valid: a "[" that is never closed, or a range that runs backwards.
    static std::optional<TPsWildcardPattern> Parse(std::wstring_view pattern);
    bool Matches(std::wstring_view text) const;

private:
    struct TElement {
        enum class TKind { Literal, AnyRun, AnyOne, Set };
        explicit TElement(TKind k, wchar_t c = 0) : kind(k), literal(c) {}
        TKind kind;
        wchar_t literal;                              // Literal: the character
        std::vector<std::pair<wchar_t, wchar_t>> set; // Set: ranges, a single member as a range of one
    };
    std::vector<TElement> FElements;

    bool MatchesFrom(size_t element, std::wstring_view text) const;
};
