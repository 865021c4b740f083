/*
 * Turns a PowerShell wildcard pattern into a flat list of elements (literal characters, "*" runs,
 * "?" singles and bracket sets held as character ranges) and matches text against that list
 * without regard to case. Parse reads the pattern one character at a time, carrying whether the
 * previous character was an escaping backtick and whether a set is open. MatchesFrom walks the
 * elements in order and backtracks at each "*".
 */
#include "ps_wildcard.h"

#include <cwctype>

namespace {

constexpr wchar_t kEscape = L'`';

bool IsWildcardChar(wchar_t c) {
    return c == L'*' || c == L'?' || c == L'[' || c == L']';
}

wchar_t Lower(wchar_t c) {
    return wchar_t(std::towlower(wint_t(c)));
}

wchar_t Upper(wchar_t c) {
    return wchar_t(std::towupper(wint_t(c)));
}

} // namespace

bool ContainsPsWildcard(std::wstring_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsWildcardChar(text[i])) return true;
        // Skipping the escaped character means "`*" has no wildcard, while in "``*" the first
        // backtick consumes the second and the "*" counts.
        if (text[i] == kEscape) ++i; // the escaped character does not count
    }
    return false;
}

std::wstring UnescapePsWildcard(std::wstring_view text) {
    std::wstring plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only wildcard characters and backticks lose their escape, so "`a" stays "`a" while "`*"
        // becomes "*".
        if (text[i] == kEscape && i + 1 < text.size() &&
            (IsWildcardChar(text[i + 1]) || text[i + 1] == kEscape))
            ++i;
        plain += text[i];
    }
    return plain;
}

std::optional<TPsWildcardPattern> TPsWildcardPattern::Parse(std::wstring_view pattern) {
    TPsWildcardPattern parsed;
    bool escaped = false;       // the character before was an escaping backtick
    bool inSet = false;         // inside "[ ... ]"
    bool setJustOpened = false; // the character before was the "[": a "]" here is a member
    std::wstring members;       // the set's characters so far, and which of them are range dashes
    std::wstring dashes;
    for (const wchar_t c : pattern) {
        if (inSet) {
            if (c == L']' && !setJustOpened && !escaped) {
                TElement set(TElement::TKind::Set);
                for (size_t i = 0; i < members.size();) {
                    // A range needs an unescaped dash between two members: for "[a-z]" the dashes
                    // string is " - ", giving the range a..z. For "[a-]" or "[`-z]" each character
                    // stays a single member.
                    if (i + 2 < members.size() && dashes[i + 1] == L'-') {
                        if (members[i] > members[i + 2]) return std::nullopt;
                        set.set.emplace_back(members[i], members[i + 2]);
                        i += 3;
                    } else {
                        set.set.emplace_back(members[i], members[i]);
                        ++i;
                    }
                }
                parsed.FElements.push_back(std::move(set));
                inSet = false;
            } else if (c != kEscape || escaped) {
                members += c;
                // An escaped dash is marked with a space, so it is stored as a plain member and
                // never forms a range.
                dashes += c == L'-' && !escaped ? L'-' : L' ';
            }
            setJustOpened = false;
        } else if (c == L'*' && !escaped) {
            parsed.FElements.emplace_back(TElement::TKind::AnyRun);
        } else if (c == L'?' && !escaped) {
            parsed.FElements.emplace_back(TElement::TKind::AnyOne);
        } else if (c == L'[' && !escaped) {
            inSet = true;
            setJustOpened = true;
            members.clear();
            dashes.clear();
        } else if (c != kEscape || escaped) {
            parsed.FElements.emplace_back(TElement::TKind::Literal, c);
        }
        // A backtick escapes only the next character; a second backtick clears the flag, so "``"
        // is one literal backtick.
        escaped = c == kEscape && !escaped;
    }
    if (inSet) return std::nullopt;
    // A backtick at the very end stands for itself, unless it is the whole pattern.
    if (escaped && pattern.size() > 1) parsed.FElements.emplace_back(TElement::TKind::Literal, kEscape);
    return parsed;
}

bool TPsWildcardPattern::Matches(std::wstring_view text) const {
    return MatchesFrom(0, text);
}

bool TPsWildcardPattern::MatchesFrom(size_t element, std::wstring_view text) const {
    for (; element < FElements.size(); ++element) {
        const TElement& e = FElements[element];
        if (e.kind == TElement::TKind::AnyRun) {
            // Tries every remaining suffix, from the empty skip up to the whole text, so "a*b" can
            // match "ab" or "axxb".
            for (size_t skip = 0; skip <= text.size(); ++skip)
                if (MatchesFrom(element + 1, text.substr(skip))) return true;
            return false;
        }
        if (text.empty()) return false;
        const wchar_t c = text.front();
        bool ok = e.kind == TElement::TKind::AnyOne;
        if (e.kind == TElement::TKind::Literal) ok = Lower(c) == Lower(e.literal);
        // Testing the character and both its case forms lets "[A-Z]" match "q", because Upper
        // gives "Q".
        if (e.kind == TElement::TKind::Set)
            for (const auto& [low, high] : e.set)
                for (const wchar_t form : {c, Lower(c), Upper(c)})
                    ok = ok || (form >= low && form <= high);
        if (!ok) return false;
        text.remove_prefix(1);
    }
    // The elements must consume the whole text, so a pattern that ends early fails on leftover
    // characters.
    return text.empty();
}
