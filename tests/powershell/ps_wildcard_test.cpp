// PowerShell's wildcard patterns as the console reads a redirection target: what counts as a wildcard, what
// an escape takes off, and what a pattern matches.
#include "ps_wildcard.h"

#include <gtest/gtest.h>

namespace {

// Each case pairs a text with whether ContainsPsWildcard sees a wildcard in it and what
// UnescapePsWildcard leaves of it. A lone "]" already counts as a wildcard. An escaped bracket
// ("a`[b`]") is none and loses its backticks. A doubled backtick leaves one backtick and escapes
// nothing after it, so "a``[b]" is still a wildcard. A backtick before an ordinary letter or at
// the end stays.
TEST(PsWildcard, WhatCountsAsAWildcardAndWhatTheEscapesTakeOff) {
    const struct {
        const wchar_t* text;
        bool wildcard;
        const wchar_t* unescaped;
    } cases[] = {
        {L"C:\\Tools\\Corvalin.out", false, L"C:\\Tools\\Corvalin.out"},
        {L"C:\\Ferramentas [RDP]\\x", true, L"C:\\Ferramentas [RDP]\\x"},
        {L"a]b", true, L"a]b"},
        {L"a*b", true, L"a*b"},
        {L"a?b", true, L"a?b"},
        {L"a`[b`]", false, L"a[b]"},
        {L"a``[b]", true, L"a`[b]"},
        {L"a``b", false, L"a`b"},
        {L"a`b`", false, L"a`b`"},
        {L"$x 'y' \x201Cz\x201D", false, L"$x 'y' \x201Cz\x201D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "text [" << c.text << "]");
        EXPECT_EQ(ContainsPsWildcard(c.text), c.wildcard);
        EXPECT_EQ(UnescapePsWildcard(c.text), c.unescaped);
    }
}

// Matching ignores case and takes the whole name: "f*.out" refuses "f1.outx", and "?" is exactly
// one character. A bracket is a set of one character, so "Ferramentas [RDP]" does not match its
// own text. A "]" right after "[", or an escaped or trailing "-", is a member of the set, and an
// escaped "*" matches only itself.
TEST(PsWildcard, PatternsMatchWholeNamesWithoutRegardToCase) {
    const struct {
        const wchar_t* pattern;
        const wchar_t* name;
        bool matches;
    } cases[] = {
        {L"Ferramentas [RDP]", L"Ferramentas R", true},
        {L"Ferramentas [RDP]", L"Ferramentas [RDP]", false},
        {L"Ferramentas [RDP]", L"ferramentas d", true},
        {L"x[a-c]y", L"xby", true},
        {L"x[a-c]y", L"xdy", false},
        {L"x[]a]y", L"x]y", true},
        {L"x[`-a]y", L"x-y", true},
        {L"x[a-]y", L"x-y", true},
        {L"a]b", L"a]b", true},
        {L"f*.out", L"F1.OUT", true},
        {L"f*.out", L"f1.outx", false},
        {L"f?.out", L"f12.out", false},
        {L"a`[1`]", L"a[1]", true},
        {L"a`*", L"ab", false},
        {L"a`", L"a`", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern [" << c.pattern << "] name [" << c.name << "]");
        const auto pattern = TPsWildcardPattern::Parse(c.pattern);
        // ASSERT_TRUE returns from the test on failure, so a case that fails to parse stops the
        // remaining cases from being checked.
        ASSERT_TRUE(pattern.has_value());
        EXPECT_EQ(pattern->Matches(c.name), c.matches);
    }
}

TEST(PsWildcard, UnclosedBracketOrBackwardRangeIsNoPattern) {
    // Parse gives an empty optional for an unclosed bracket ("a[b", "["), a range written
    // backwards ("c-a") and "x[]". In "x[]" the "]" just after "[" is a member, as the previous
    // test shows, so the set is never closed.
    for (const wchar_t* invalid : {L"a[b", L"[", L"x[c-a]y", L"x[]"}) {
        SCOPED_TRACE(testing::Message() << "pattern [" << invalid << "]");
        EXPECT_FALSE(TPsWildcardPattern::Parse(invalid).has_value());
    }
}

} // namespace
