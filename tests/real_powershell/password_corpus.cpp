/*
 * Builds the password corpus: fixed sweeps of one character class at a time, random mixes drawn
 * with weights from pools of the same classes, and a set of result paths under a given root. Every
 * candidate goes through Add, which runs it through the program's own credential check and keeps
 * only what that check passes, in the form the check hands back, so each stored password is what
 * the command would really receive. The random part uses only raw mt19937 output, so one seed
 * gives the same list with any standard library.
 */
#include "password_corpus.h"

#include "corpus_file.h"

#include "CredentialRules.h"

#include <random>

namespace {

// Labels a code unit as U+ and at least four uppercase hex digits, e.g. 0x1B gives "U+001B";
// callers pass units up to 0xFFFF, which fit the buffer.
std::string Hex(unsigned unit) {
    char text[8];
    snprintf(text, sizeof text, "U+%04X", unit);
    return text;
}

// The first unit of each entry names it in labels through Hex, so every quotation mark here is a
// single code unit.
const std::vector<std::wstring> kDoubleQuotes = {L"\"", L"\u201C", L"\u201D", L"\u201E"};
const std::vector<std::wstring> kSingleQuotes = {L"'", L"\u2018", L"\u2019", L"\u201A", L"\u201B"};
// The Unicode space separators PowerShell takes as blanks between tokens, and spaces it does not.
const wchar_t kUnicodeSpaces[] = {0x00A0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005,
                                  0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F,
                                  0x205F, 0x3000, 0xFEFF, 0x200B, 0x180E, 0x0085};
// After "$": letters (lower, upper, accented, Greek, CJK, title case, modifier), digits (ASCII and
// Arabic-Indic), a letter number, and the characters that make "$" a variable or a subexpression.
const std::wstring kAfterDollar[] = {L"a",      L"z",      L"A",        L"Z",          L"\u00E9", L"\u03A9",
                                     L"\u4E2D", L"\u01C5", L"\u02B0",   L"0",          L"9",      L"\u0663",
                                     L"\u216B", L"_",      L"?",        L"^",          L"$",      L":",
                                     L"{",      L"(",      L"env:PATH", L"{env:PATH}", L"(Exit)", L"{x}",
                                     L"a:b",    L"a::b",   L"x?y",      L"{a`}b}"};
// Nineteen letters, each put after a backtick; as a C string its terminating NUL ends the loops
// that walk it.
const wchar_t kEscapeLetters[] = L"0abefnrtuvABEFNRTUV";

// Candidates the check refuses are dropped silently, so a sweep may add fewer passwords than it
// builds.
void Add(std::vector<TCorpusPassword>& out, std::string label, const std::wstring& typed) {
    std::wstring password = AsTheProgramPassesIt(typed);
    if (!password.empty()) out.push_back({std::move(label), std::move(password)});
}

// Repeats the pattern and cuts it to exactly `length` units, then appends "z", so the result is
// length + 1 units and never ends in the pattern's own characters. Example: pattern "a" + U+D83D
// U+DE00 cut to 2 units ends on U+D83D, which becomes "x", giving "ax" + "z".
std::wstring Repeat(const std::wstring& pattern, size_t length) {
    std::wstring text;
    while (text.size() < length)
        text += pattern;
    text.resize(length);
    // a pair cut in two at the end would leave a lone surrogate the pattern did not mean
    if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.back() = L'x';
    return text + L"z";
}

void AddControls(std::vector<TCorpusPassword>& out) {
    // C0 controls 0x00 to 0x1F, each between two letters, and again doubled after "$" with a
    // trailing backtick.
    for (unsigned c = 0; c < 0x20; ++c) {
        const std::wstring unit(1, wchar_t(c));
        Add(out, "C0 control " + Hex(c), L"a" + unit + L"b");
        Add(out, "C0 control " + Hex(c) + " twice", L"$" + unit + unit + L"`");
    }
    // 0x7F to 0x9F inclusive, 33 units; 0x7F alone is labelled DEL.
    for (unsigned c = 0x7F; c <= 0x9F; ++c) {
        const std::wstring unit(1, wchar_t(c));
        const std::string name = (c == 0x7F ? "DEL " : "C1 control ") + Hex(c);
        Add(out, name + " alone", unit);
        Add(out, name + " inside", L"a" + unit + L"b");
        Add(out, name + " at both ends", unit + L"\"" + unit);
    }
}

void AddQuotes(std::vector<TCorpusPassword>& out) {
    // Nine quotation marks, each with six fixed shapes plus one nested pair with every mark as the
    // inner one: 9 × 15 = 135 candidates.
    for (const auto* quotes : {&kDoubleQuotes, &kSingleQuotes})
        for (const std::wstring& q : *quotes) {
            const std::string name = "quote " + Hex(q[0]);
            Add(out, name + " alone", q);
            Add(out, name + " doubled", q + q);
            Add(out, name + " inside", L"a" + q + L"b");
            Add(out, name + " around a variable", q + L"$x" + q);
            // Text that would close a string, end the statement and run Exit if the mark were not
            // kept as part of the password.
            Add(out, name + " closing the string and the statement", L"x" + q + L"; Exit; " + q);
            Add(out, name + " with a backtick before it", L"`" + q);
            for (const auto* others : {&kDoubleQuotes, &kSingleQuotes})
                for (const std::wstring& r : *others)
                    Add(out, name + " then " + Hex(r[0]), q + r + L"x" + r + q);
        }
}

void AddDollars(std::vector<TCorpusPassword>& out) {
    // Each following text three ways: after a lone "$", in the middle of a word, and repeated.
    for (const std::wstring& after : kAfterDollar) {
        const std::string name = "dollar before " + ShownText(after);
        Add(out, name, L"$" + after);
        Add(out, name + " inside", L"x$" + after + L"y");
        Add(out, name + " twice", L"$" + after + L"$" + after);
    }
    // "$" where nothing can follow it as a name: at the end, before a blank, a backtick, a
    // quotation mark or an opening or closing bracket.
    for (const wchar_t* text : {L"$", L"a$", L"$$$", L"$ $", L"$`", L"$\"", L"${", L"$(", L"$)", L"$}"})
        Add(out, "dollar alone or before an end", text);
}

void AddBackticks(std::vector<TCorpusPassword>& out) {
    // 19 letters × 2 shapes, then the sequences that are not one backtick and one letter.
    for (const wchar_t* e = kEscapeLetters; *e; ++e) {
        const std::string name = std::string("backtick before ") + char(*e);
        Add(out, name, std::wstring(L"`") + *e);
        Add(out, name + " inside", std::wstring(L"a`") + *e + L"b");
    }
    // Includes a code point escape inside and outside the BMP, a backtick at the end, runs of
    // backticks and a backtick before a typographic quotation mark.
    for (const wchar_t* text : {L"`u{41}", L"`u{1F600}", L"x`", L"``", L"```", L"`$x", L"`\"", L"`'", L"` x",
                                L"`\u201D", L"`#", L"`;"})
        Add(out, "backtick sequence", text);
}

void AddStatementCharacters(std::vector<TCorpusPassword>& out) {
    // Characters that start comments, end statements, pipe, redirect, start arrays, hash tables or
    // here-strings, stop parsing, or act as dashes, wildcards and separators.
    for (const wchar_t* text :
         {L"#",   L"a#b",    L"# Exit", L"<#",     L"<# x #>", L"#>", L";",  L"a;b",  L"; Exit;", L"|",
          L"a|b", L"| Exit", L"&",      L"a&b",    L"&&",      L"||", L"@(", L"@(x)", L"@{",      L"@\"",
          L"@'",  L">",      L">>",     L"2>&1",   L"<",       L"(",  L")",  L"{",    L"}",       L",",
          L"--%", L"-",      L"\u2013", L"\u2014", L"[",       L"]",  L"*",  L"?",    L"\\",      L"%"})
        Add(out, "statement character", text);
}

void AddSurrogates(std::vector<TCorpusPassword>& out) {
    // `pair` is U+1F600 as two units, and `high` and `low` are those same two halves taken apart.
    const std::wstring pair = L"\U0001F600", high(1, wchar_t(0xD83D)), low(1, wchar_t(0xDE00));
    Add(out, "surrogate pair", pair);
    Add(out, "surrogate pairs", L"a\U0001D11E\U00010000\U0010FFFFb");
    Add(out, "lone high surrogate", high);
    Add(out, "lone high surrogate at the end", L"ab" + high);
    Add(out, "lone high surrogate at the start", high + L"ab");
    Add(out, "lone low surrogate", low);
    Add(out, "lone low surrogate inside", L"a" + low + L"b");
    // Both halves present but low before high, which does not form a pair.
    Add(out, "reversed pair", low + high);
    Add(out, "two high surrogates", high + high);
    Add(out, "high surrogate before a dollar", high + L"$x");
    Add(out, "backtick before a high surrogate", L"`" + high);
    Add(out, "backtick before a pair", L"`" + pair);
}

void AddSpaces(std::vector<TCorpusPassword>& out) {
    // Each of the 22 spaces alone, between letters, and on both sides of a quotation mark.
    for (const wchar_t s : kUnicodeSpaces) {
        const std::wstring unit(1, s);
        Add(out, "space " + Hex(s) + " alone", unit);
        Add(out, "space " + Hex(s) + " inside", L"a" + unit + L"b");
        Add(out, "space " + Hex(s) + " around a quote", unit + L"\"" + unit);
    }
    Add(out, "ASCII blanks inside", L"a b\tc  d");
}

void AddLongPasswords(std::vector<TCorpusPassword>& out) {
    // 2001 units in all, as Repeat appends "z"; the pattern mixes every hostile class, including
    // one surrogate pair.
    Add(out, "long: 2000 hostile code units",
        Repeat(L"$`\"'\u201C\u201D\u201E\u2018$(x)${y}\U0001F600;|#", 2000));
    Add(out, "long: 5000 code units of controls", Repeat(L"\x01\a\b\t\n\v\f\r\x1B\x7F\x85\x9F", 5000));
    Add(out, "long: 8191 dollars", Repeat(L"$", 8191));
    Add(out, "long: 4096 backticks", Repeat(L"`", 4096));
    Add(out, "long: 6000 quotation marks", Repeat(L"\"\u201C\u201D\u201E'", 6000));
    // Alternating low and high surrogates, so adjacent units pair up only across a cut, never as
    // the pattern lays them out.
    Add(out, "long: 3000 lone surrogates", Repeat(L"\xDC00\xD800", 3000));
}

// Pieces the random passwords are made of, by class.
struct TPool {
    // Each piece is taken whole, so multi-unit pieces such as "$(" or a surrogate pair are never
    // split.
    std::vector<std::wstring> pieces;
    // Relative chance of drawing from this pool; the pools' weights add up to 100.
    unsigned weight;
};

std::vector<TPool> RandomPools() {
    std::vector<TPool> pools;
    TPool printable{{}, 40};
    // Every printable ASCII character except the blank, 0x21 to 0x7E: 94 pieces.
    for (wchar_t c = 0x21; c < 0x7F; ++c)
        printable.pieces.emplace_back(1, c);
    pools.push_back(printable);
    pools.push_back({{L"$",      L"`",      L"\"",     L"\u201C", L"\u201D", L"\u201E", L"'",  L"\u2018",
                      L"\u2019", L"\u201A", L"\u201B", L"$(",     L"${",     L"$env:",  L"$x", L"$?",
                      L"$^",     L"$$",     L"$_",     L"::",     L"#",      L"<#",     L"#>", L";",
                      L"|",      L"&",      L"@(",     L">",      L"<",      L"--%",    L" ",  L"\t"},
                     30});
    // The same 65 control units the sweep uses, with a small weight so most random passwords carry
    // few of them.
    TPool controls{{}, 6};
    for (unsigned c = 0; c < 0x20; ++c)
        controls.pieces.emplace_back(1, wchar_t(c));
    for (unsigned c = 0x7F; c <= 0x9F; ++c)
        controls.pieces.emplace_back(1, wchar_t(c));
    pools.push_back(controls);
    TPool spaces{{}, 4};
    for (const wchar_t s : kUnicodeSpaces)
        spaces.pieces.emplace_back(1, s);
    pools.push_back(spaces);
    // Two whole pairs and four lone halves; two halves drawn one after another can still form a
    // pair.
    pools.push_back({{L"\U0001F600", L"\U0010FFFF", L"\xD800", L"\xDBFF", L"\xDC00", L"\xDFFF"}, 4});
    pools.push_back({{L"\u00E9", L"\u00E7", L"\u03A9", L"\u4E2D", L"\u00DF", L"\u01C5", L"\u02B0", L"\u0663",
                      L"\u216B", L"\u00B2", L"\u0301"},
                     8});
    TPool escapes{{}, 8};
    for (const wchar_t* e = kEscapeLetters; *e; ++e)
        escapes.pieces.push_back(std::wstring(L"`") + *e);
    // An unterminated code point escape, with no digits and no closing brace.
    escapes.pieces.push_back(L"`u{");
    pools.push_back(escapes);
    return pools;
}

} // namespace

// Fixed user name "user", so only the password decides whether the check passes; the returned text
// is the check's, not the one typed.
std::wstring AsTheProgramPassesIt(const std::wstring& typed) {
    const TCredentialCheck check = ValidateCredentials(L"user", typed);
    return check.Passed() ? check.password : std::wstring();
}

std::vector<TCorpusPassword> ClassPasswords() {
    std::vector<TCorpusPassword> out;
    AddControls(out);
    AddQuotes(out);
    AddDollars(out);
    AddBackticks(out);
    AddStatementCharacters(out);
    AddSurrogates(out);
    AddSpaces(out);
    AddLongPasswords(out);
    return out;
}

std::vector<TCorpusPassword> RandomPasswords(uint32_t seed, size_t count) {
    // The engine's output alone is used: its sequence is fixed by the standard, the distributions' are not.
    std::mt19937 random(seed);
    const std::vector<TPool> pools = RandomPools();
    unsigned totalWeight = 0;
    for (const TPool& pool : pools)
        totalWeight += pool.weight;
    const auto piece = [&] {
        // Walks the pools subtracting weights until the pick falls inside one. Example: pick 75
        // passes printable (40, leaves 35) and the specials (30, leaves 5), and 5 < 6 falls in the
        // controls pool.
        unsigned pick = random() % totalWeight;
        for (const TPool& pool : pools) {
            if (pick < pool.weight) return pool.pieces[random() % pool.pieces.size()];
            pick -= pool.weight;
        }
        // Returned only if the pick were to exceed every weight, which the modulo by their sum
        // keeps from happening.
        return std::wstring(L"x");
    };
    std::vector<TCorpusPassword> out;
    // `index` counts every attempt and `out` only accepted ones, so refused attempts leave gaps in
    // the label numbers while the loop still runs until `count` are kept.
    for (size_t index = 0; out.size() < count; ++index) {
        // mostly short, as passwords are; one in fifty long
        const size_t pieces = random() % 50 == 0 ? 100 + random() % 1500 : 1 + random() % 24;
        std::wstring typed;
        for (size_t i = 0; i < pieces; ++i)
            typed += piece();
        Add(out, "random #" + std::to_string(index) + " of seed " + std::to_string(seed), typed);
    }
    return out;
}

std::vector<TResultPath> HostileResultPaths(const std::wstring& root) {
    // 17 folder names; positions 2, 4 and 11 are reused to build the nested path below.
    const std::wstring folders[] = {
        L"plain",
        L"with  blanks ",
        L"dollar $x $env:HOME ${y} $(Exit) $_ $",
        L"back`tick ``n `$ `",
        L"double \" quote \"\"",
        L"typographic \u201Cdouble\u201D \u201Elow\u201C",
        L"single ' quote ''",
        L"typographic \u2018single\u2019 \u201Alow\u201B",
        L"hash # semicolon ; pipe | ampersand &",
        L"paren (x) brace {y} at @(z) comma , percent % plus +",
        L"<# comment #> and > redirect < in",
        L"A\u00E7\u00E3o S\u00E3o Paulo \u4E2D\u6587 \U0001F600",
        L"no-break\u00A0space\u3000ideographic",
        L"--% stop parsing",
        L"-dash \u2013en \u2014em",
        L"'; Exit; '",
        L"\"; Exit; \"",
    };
    std::vector<TResultPath> paths;
    for (const std::wstring& folder : folders)
        paths.push_back({"folder " + ShownText(folder), root + L"/" + folder + L"/Corvalin.out"});
    paths.push_back(
        {"file name with dollar, backtick and quotes", root + L"/plain/Cor $valin`\" \u201D'.out"});
    paths.push_back({"nested hostile folders",
                     root + L"/" + folders[2] + L"/" + folders[4] + L"/" + folders[11] + L"/Corvalin.out"});
    // The only path flagged `wildcard`, and the last in the list; the 20 paths are the 17 folders,
    // then two combined paths, then this one.
    paths.push_back({"folder with a square bracket", root + L"/wild [card]/Corvalin.out", true});
    return paths;
}
