/*
 * Builds the console corpus: fixed tables of lines grouped by what they probe, sweeps over
 * characters, and 3000 seeded random lines. Each line becomes a TConsoleLine with a label and the
 * line itself. Where Windows PowerShell 5.1 reads the line differently, it also carries a spelling
 * for PowerShell 7 that gives the 5.1 reading, plus a note. TLines gathers the lines in the order
 * the Add functions run. TRandomLines draws from a std::mt19937, so one seed always yields the
 * same corpus. CorpusEnvironment and CorpusVariables hold the values that lines such as
 * "$greeting" and "$env:CORVALIN_TEXT" refer to.
 */
#include "console_lines.h"

#include "corpus_file.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// The marks that open or close a double-quoted string, plain one first; the sweeps pair each one
// with every other, and Pick draws from them at random.
const std::wstring kDoubleQuotes[] = {L"\"", L"\u201C", L"\u201D", L"\u201E"};
// The single marks, used in the same two ways as the double ones above.
const std::wstring kSingleQuotes[] = {L"'", L"\u2018", L"\u2019", L"\u201A", L"\u201B"};

// Attached to every line whose 5.1 spelling differs from it in `e or `u.
const char* const kEscapeNote =
    "PowerShell 7 reads `e as ESC and `u{...} as a code point (and refuses a `u without "
    "one); Windows PowerShell 5.1 reads the letter itself";
// Attached, together with a 5.1 spelling, to the sweep lines of the letters listed just below.
const char* const kUnicode16Note = "a letter new in Unicode 16.0: PowerShell 7.6's .NET knows it, the .NET "
                                   "Framework of Windows PowerShell 5.1 does not";
// Letters of the BMP that Unicode 16.0 added.
const wchar_t kUnicode16Letters[] = {0x1C89, 0x1C8A, 0xA7CB, 0xA7CC, 0xA7CD, 0xA7DA, 0xA7DB, 0xA7DC};

// The same four marks as kDoubleQuotes; the sweep skips them so that a swept character cannot
// close its string early.
bool IsDoubleQuote(wchar_t c) {
    return c == L'"' || c == 0x201C || c == 0x201D || c == 0x201E;
}

// The same line as 5.1 reads it, spelled for PowerShell 7: its `e and `u become the plain letters, after an
// empty subexpression so that, like the escape, they end a variable name before them ("$x`e" is $x, then
// e). The corpus puts `e and `u inside double-quoted strings only.
std::wstring As51(const std::wstring& line) {
    // Worked through on "a`eb": the backtick and "e" become "$()e", giving "a$()eb".
    std::wstring out;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == L'`' && i + 1 < line.size() && (line[i + 1] == L'e' || line[i + 1] == L'u')) {
            out += L"$()";
            out += line[++i];
            continue;
        }
        // Every other character is copied as it stands.
        out += line[i];
        // A backtick that escapes anything else is copied together with the character it escapes.
        // So "``e" stays "``e": its "e" follows an escaped backtick, not an escaping one. A
        // backtick at the very end is copied alone.
        if (line[i] == L'`' && i + 1 < line.size()) out += line[++i];
    }
    return out;
}

// Collects corpus lines; each label is the group name, ": ", and ShownText of the line.
class TLines {
public:
    std::vector<TConsoleLine> lines;

    // No 5.1 spelling and no note: both versions are taken to read this line alike.
    void Add(const std::string& group, const std::wstring& line) {
        lines.push_back({group + ": " + ShownText(line), line, {}, {}});
    }
    // Adds each line of a literal table under one group.
    void Add(const std::string& group, std::initializer_list<const wchar_t*> table) {
        for (const wchar_t* line : table)
            Add(group, line);
    }
    // A line with `e or `u inside a double-quoted string, which the two versions read otherwise.
    void AddEscapes51(const std::string& group, std::initializer_list<const wchar_t*> table) {
        // Unlike Add, these lines carry their As51 spelling, the escape note and true for the
        // versions differing.
        for (const wchar_t* line : table)
            lines.push_back({group + ": " + ShownText(line), line, As51(line), kEscapeNote, true});
    }
};

// The two loops over the four marks give 16 strings opened and closed with every pair, 16 with
// every pair doubled inside, and 4 with a single mark inside.
void AddDoubleQuoted(TLines& out) {
    out.Add("escapes",
            {L"\"plain\"", L"\"a`0b\"", L"\"`a`b`f`n`r`t`v\"", L"\"`N`T`x`'`$`\"``\"", L"\"`E`U{41}\"",
             L"\"`\u201C`\u201D`\u201E\"", L"\"`\U0001F600\"", L"\"` `\t`\x01`\xD800\"", L"\"`$(x)`${x}\"",
             L"\"abc`\"", L"\"a``\"", L"\"`\"", L"\"`", L"\"abc"});
    // The escapes PowerShell 7 reads but 5.1 does not, including a `u without braces, bad
    // hexadecimal, a code point beyond U+10FFFF and unclosed braces.
    out.AddEscapes51("escapes 5.1 lacks", {L"\"`e\"", L"\"a`eb`e\"", L"\"`u{41}\"", L"\"`u{1F600}|`u{0}\"",
                                           L"\"`u\"", L"\"`u{zz}\"", L"\"`u{110000}\"", L"\"a`u{41\""});
    for (const std::wstring& q : kDoubleQuotes) {
        for (const std::wstring& r : kDoubleQuotes) {
            out.Add("double quotes", q + L"ab" + r);
            out.Add("double quotes doubled", L"\"a" + q + r + L"b\"");
        }
        out.Add("double quote alone inside", L"\"a" + q + L"b\"");
    }
    out.Add("double quotes", {L"\"\"", L"\"\"\"\"", L"\"\"\"", L"\"it's \u2018x\u2019 \u201Ay\u201B\""});
}

// Five marks give 25 opened and closed strings, 25 with a doubled pair inside, and 5 with a single
// mark inside.
void AddSingleQuoted(TLines& out) {
    for (const std::wstring& q : kSingleQuotes) {
        for (const std::wstring& r : kSingleQuotes) {
            out.Add("single quotes", q + L"ab" + r);
            out.Add("single quotes doubled", L"'a" + q + r + L"b'");
        }
        out.Add("single quote alone inside", L"'a" + q + L"b'");
    }
    out.Add("single quotes",
            {L"'a$b`n$(x)\"c${d}'", L"''", L"'\u201C\u201D'", L"'`'", L"'a`'b'", L"'abc", L"'"});
}

void AddVariables(TLines& out) {
    out.Add("variables",
            {L"\"[$undefined]\"", L"\"[$greeting|$GREETING|${greeting}|${GreeTing}]\"",
             L"\"[$global:greeting|$script:greeting|$local:greeting|$private:greeting]\"",
             L"\"[$variable:greeting|${variable:greeting}|$GLOBAL:greeting]\"", L"\"[$nodrive:x]\"",
             L"\"[$function:undefined|$alias:undefined]\"", L"\"[$using:greeting]\"",
             L"\"[$a?b|${a?b}|$a?]\"", L"\"[$\u00E9t\u00E9|$\u01C5|$\u03A9]\"", L"\"[$9|$9x|$_u|$_]\"",
             L"\"[$true $FALSE $null]\"", L"\"[$$|$$x|$^|$^x|$?|$?x]\"", L"\"Pa$$w0rd\""});
    // Every name here is in CorpusEnvironment except CORVALIN_UNSET, which tests a variable that
    // is not set.
    out.Add("environment",
            {L"\"[$env:CORVALIN_TEXT|${env:CORVALIN_TEXT}|$ENV:CORVALIN_TEXT]\"",
             L"\"[$env:CORVALIN_QUOTES]\"", L"\"[$env:CORVALIN_UNSET]\"",
             L"\"[$env:CORVALIN_\u00C9T\u00C9]\"", L"\"[$env:CORVALIN:COLON|${env:CORVALIN:COLON}]\"",
             L"\"[$env:CORVALIN_TEXT::b]\""});
    // Where colons end a name and where they belong to it: two in a row, a trailing one, a leading
    // one, and several after a drive.
    out.Add("colons",
            {L"\"[$greeting::x]\"", L"\"[$true::x::y]\"", L"\"[$greeting:]\"", L"\"[$greeting: x]\"",
             L"\"[$greeting:x]\"", L"\"[$x:y:z]\"", L"\"[$x:y:]\"", L"\"[$x:y::z]\"", L"\"[$:]\"",
             L"\"[$:x]\"", L"\"[$::x]\"", L"\"[$a:$]\"", L"\"[$env:]\"", L"\"[$env::]\""});
    // A "$" that starts no name, and a name followed by member, index or call syntax.
    out.Add("dollar before no name",
            {L"\"[$ ]\"", L"\"[$-]\"", L"\"[$.]\"", L"\"[$]\"", L"\"$\"", L"\"[$\u20AC]\"",
             L"\"[$\U0001F600]\"", L"\"[$greeting.x|$greeting[0]|$greeting(1)]\""});
    out.Add("braced names", {L"\"[${a b}]\"", L"\"[${tab`there}]\"", L"\"[${a`}b}]\"", L"\"[${a{b}]\"",
                             L"\"[${}]\"", L"\"[${abc]\"", L"\"[${env:}]\"", L"\"[${:}]\"",
                             L"\"[${global:}]\"", L"\"[${a\"\"b}]\"", L"\"[${a\"b}]\"", L"\"[${a`\"b}]\"",
                             L"\"${greeting}x\"", L"\"[${greeting}::x]\"", L"\"[${`}]\""});
    // Includes exit inside a subexpression, a comment running to the closing parenthesis, nested
    // strings and a whole secure-string pipeline.
    out.Add("subexpressions",
            {L"\"a$([char]7)b\"", L"\"$([char]0)|$([char]31)|$([CHAR]0x41)|$( [System.Char] 66 )\"",
             L"\"$([char]'x')\"", L"\"a$(\"in`\"ner\")c\"", L"\"$(1; 2)|$()\"", L"\"$([char]65536)\"",
             L"\"$([char]'ab')\"", L"\"$([char]\"", L"\"a$(b\"", L"\"$(\"", L"\"$('a'; \"b\")\"",
             L"\"$(\"$(\"deep\")\")\"", L"\"$($greeting)\"", L"\"[$( )]\"", L"\"[$(1)(2)]\"",
             L"\"$(exit)after\"; 'never'", L"\"$(1 # comment )\"",
             L"\"$(\"a\" | ConvertTo-SecureString "
             L"-AsPlainText -Force | ConvertFrom-SecureString)\""});
}

// Parameter names in any case and abbreviated, dashes that are not hyphens, bad parameters, empty
// and comment-only lines, casts, numbers, parentheses and stray pipes.
void AddCommandLines(TLines& out) {
    out.Add(
        "command line",
        {L"'pw' | ConvertTo-SecureString -AsPlainText -Force | ConvertFrom-SecureString",
         L"  (  'pw'|convertto-securestring   -asplaintext -FORCE\t)|CONVERTFROM-SECURESTRING  ",
         L"ConvertTo-SecureString pw -AsPlainText -Force | ConvertFrom-SecureString",
         L"ConvertTo-SecureString -String \"p w\" -Force -AsPlainText|ConvertFrom-SecureString",
         L"ConvertTo-SecureString 'pw' \u2013AsPlainText \u2014Force \u2015Str x | ConvertFrom-SecureString",
         L"ConvertTo-SecureString -S pw -AsPlainText -Force",
         L"ConvertTo-SecureString -Foo pw",
         L"ConvertTo-SecureString a b -AsPlainText -Force",
         L"ConvertTo-SecureString $null -AsPlainText -Force",
         L"\"\" | ConvertTo-SecureString -AsPlainText -Force",
         L"\"pw\" | ConvertFrom-SecureString",
         L"Get-Nothing; 'after'",
         L"exit; 'never'",
         L"'a'; exit 3; 'never'",
         L"# only a comment",
         L"",
         L"  ;  ",
         L"'a' # comment 'b'",
         L"'a';;'b'",
         L"[char]65",
         L"[char]0x263A; [CHAR] 'x'",
         L"[char]70000; 'next'",
         L"7; 0x1F; 007",
         L"('a')",
         L"(('a'))",
         L"'a' | | 'b'",
         L"| 'a'",
         L"() ",
         L"('a'",
         L"$(1",
         L"exit )",
         L"'a' | 'b'",
         L"'a'b",
         L"\"a\"'b'"});
    // Every target is a name relative to the folder the line runs in.
    out.Add("redirection",
            {L"\"a\" > out.txt; 'b'; exit", L"'x' > 'out a.txt'", L"\"$greeting\" > \"out $greeting.txt\"",
             L"'pw' | ConvertTo-SecureString -AsPlainText -Force > out.txt",
             L"('pw' | ConvertTo-SecureString -AsPlainText -Force) | ConvertFrom-SecureString > "
             L"\"out`$x.txt\"; Exit;",
             L"\"a\" > ; 'b'", L"'a' > $undefined", L"'a' > ''", L"$null > out.txt",
             L"ConvertFrom-SecureString < out.txt"});
}

// After "$" and inside a name: every ASCII character on a line of its own, then every other code unit of
// the BMP but the surrogates and the double quotation marks, many to a line.
void AddDollarSweep(TLines& out) {
    // Printable ASCII 0x20 to 0x7E: 95 characters, each on two lines of its own.
    for (wchar_t c = 0x20; c < 0x7F; ++c) {
        const std::wstring unit(1, c);
        out.Add("after $", L"\"[$" + unit + L"]\"");
        out.Add("inside a name", L"\"[$a" + unit + L"]\"");
    }
    std::wstring line;
    unsigned first = 0;
    // Labels the batch with its first and last code unit and closes the string that the loop
    // opened.
    const auto flush = [&](unsigned last) {
        char range[40];
        snprintf(range, sizeof range, "U+%04X..U+%04X", first, last);
        out.lines.push_back({std::string("after $ and inside a name: ") + range, line + L"\"", {}, {}});
        line.clear();
    };
    // The counter is unsigned: a 16-bit wchar_t counter could never exceed 0xFFFF, so the loop
    // would not end.
    for (unsigned c = 0x80; c <= 0xFFFF; ++c) {
        const wchar_t unit = wchar_t(c);
        // Surrogates are skipped, and so are the double marks, which would end the string.
        if ((c >= 0xD800 && c <= 0xDFFF) || IsDoubleQuote(unit)) continue;
        // These letters get lines of their own below, with a 5.1 spelling.
        if (std::find(std::begin(kUnicode16Letters), std::end(kUnicode16Letters), unit) !=
            std::end(kUnicode16Letters))
            continue;
        // Opens a new batch and records where its range starts.
        if (line.empty()) {
            line = L"\"";
            first = c;
        }
        // Each unit adds nine code units. The string grows from 1 to 1 + 9k, so it passes 1200 at
        // k = 134 (1207), and a full batch holds 134 units.
        line += L"[$" + std::wstring(1, unit) + L"][$a" + std::wstring(1, unit) + L"]";
        if (line.size() > 1200) flush(c);
    }
    // The last batch, shorter than the rest.
    if (!line.empty()) flush(0xFFFF);
    // The 5.1 spelling escapes the "$" before the letter and puts a backtick between "a" and the
    // letter. The letter then neither starts nor continues a name, which is the reading the note
    // gives for 5.1.
    for (const wchar_t c : kUnicode16Letters) {
        const std::wstring unit(1, c);
        out.lines.push_back({"after $ and inside a name: " + ShownText(unit),
                             L"\"[$" + unit + L"][$a" + unit + L"]\"",
                             L"\"[`$" + unit + L"][$a`" + unit + L"]\"", kUnicode16Note, true});
    }
}

// Blanks between tokens, dashes before parameter names, and quotation marks around strings: every
// character that is one, and the ones that look like one.
void AddSeparatorSweeps(TLines& out) {
    // C0 controls, space, DEL and the C1 controls up to U+00A0: 32 + 1 + 34 = 67 characters.
    std::vector<wchar_t> blanks;
    for (unsigned c = 0; c <= 0xA0; ++c)
        if (c < 0x20 || c >= 0x7F || c == L' ') blanks.push_back(wchar_t(c));
    for (const unsigned c : {0x00AD, 0x1680, 0x180E, 0x2028, 0x2029, 0x205F, 0x3000, 0xFEFF})
        blanks.push_back(wchar_t(c));
    for (unsigned c = 0x2000; c <= 0x200F; ++c)
        blanks.push_back(wchar_t(c));
    for (unsigned c = 0x202A; c <= 0x202F; ++c)
        blanks.push_back(wchar_t(c));
    // Each candidate blank is tried between tokens of a plain line and of a command pipeline.
    for (const wchar_t b : blanks) {
        const std::wstring s(1, b);
        out.Add("blank", L"'a'" + s + L";" + s + L"'b'" + s);
        out.Add("blank in a command", L"'x'" + s + L"|" + s + L"ConvertTo-SecureString" + s +
                                          L"-AsPlainText" + s + L"-Force" + s + L"|" + s +
                                          L"ConvertFrom-SecureString");
    }
    // Hyphen-minus and the dashes that resemble it, each before both parameter names.
    for (const unsigned d :
         {0x2D, 0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0x2015, 0x2212, 0xFE58, 0xFE63, 0xFF0D}) {
        const std::wstring s(1, wchar_t(d));
        out.Add("dash", L"ConvertTo-SecureString 'pw' " + s + L"AsPlainText " + s +
                            L"Force | ConvertFrom-SecureString");
    }
    // The plain double and single marks, their typographic forms, and characters that merely
    // resemble quotation marks, each around a word and doubled inside one.
    for (const unsigned q :
         {0x22,   0x201C, 0x201D, 0x201E, 0x201F, 0x2033, 0x2036, 0xFF02, 0xAB,  0xBB, 0x27,
          0x2018, 0x2019, 0x201A, 0x201B, 0x2032, 0x2035, 0xFF07, 0xB4,   0x2BC, 0x60}) {
        const std::wstring s(1, wchar_t(q));
        out.Add("quotation mark", s + L"abc" + s);
        out.Add("quotation mark doubled", s + L"a" + s + s + L"b" + s);
    }
}

// Random string literals and lines made of them: both readings are compared, so the pieces need no
// expected value, only to stay inside the language the console claims.
class TRandomLines {
public:
    explicit TRandomLines(uint32_t seed) : FRandom(seed) {}

    // Holds 0 to 11 pieces; the closing mark is drawn apart from the opening one.
    std::wstring DoubleQuoted(int depth = 0) {
        std::wstring s = Pick(kDoubleQuotes);
        for (unsigned n = Below(12); n > 0; --n)
            s += DoubleQuotedPiece(depth);
        // One string in 40 is left open.
        if (Below(40) != 0) s += Pick(kDoubleQuotes); // now and then left open
        return s;
    }

    std::wstring SingleQuoted() {
        std::wstring s = Pick(kSingleQuotes);
        for (unsigned n = Below(8); n > 0; --n) {
            // One draw in six is two marks in a row, one in six is fixed text a double-quoted
            // string would expand, and four in six are plain text.
            switch (Below(6)) {
            case 0:
                s += Pick(kSingleQuotes) + Pick(kSingleQuotes);
                break;
            case 1:
                s += L"$greeting`n\"\u201C";
                break;
            default:
                s += Plain();
            }
        }
        if (Below(40) != 0) s += Pick(kSingleQuotes);
        return s;
    }

    // One literal in four is single-quoted.
    std::wstring Literal(int depth = 0) { return Below(4) == 0 ? SingleQuoted() : DoubleQuoted(depth); }

    // Nine shapes, each drawn one time in nine, covering pipelines, redirection, statements,
    // comments, exit and parentheses.
    std::wstring Line() {
        switch (Below(9)) {
        case 0:
            return Literal() + L" | ConvertTo-SecureString -AsPlainText -Force | ConvertFrom-SecureString";
        case 1:
            return L"(" + Literal() +
                   L" | ConvertTo-SecureString -AsPlainText -Force) | ConvertFrom-SecureString > " +
                   Target() + L"; Exit;";
        case 2:
            return L"ConvertTo-SecureString " + Literal() +
                   L" -AsPlainText -Force | ConvertFrom-SecureString";
        case 3:
            return Literal() + L" > " + Target();
        case 4:
            return Literal() + L"; " + Literal() + L" # " + Literal();
        case 5:
            // Strings inside this subexpression start at depth 1, which limits how deep
            // DoubleQuoted nests further subexpressions.
            return L"\"$(" + Literal(1) + L"; " + Literal(1) + L")\"";
        case 6:
            return Literal() + L"; exit; " + Literal();
        case 7:
            return L"(" + Literal() + L")";
        default:
            return Literal();
        }
    }

private:
    std::mt19937 FRandom;

    // Returns 0 to n - 1 from the generator.
    unsigned Below(unsigned n) { return FRandom() % n; }
    // The array size N is deduced, so Pick covers any fixed table.
    template <typename T, size_t N> const T& Pick(const T (&items)[N]) { return items[Below(N)]; }

    std::wstring Plain() {
        static const wchar_t* const kPlain[] = {L"abc",
                                                L"X9",
                                                L" ",
                                                L"  ",
                                                L".,;|&#",
                                                L"<>(){}[]",
                                                L"@!%^*+=-~/\\",
                                                L"\u00E9\u4E2D\u00DF",
                                                L"\U0001F600",
                                                L"\u00A0\u3000",
                                                L"\t",
                                                L"\x01\x1B\x7F\x85",
                                                L"\xD800",
                                                L":"};
        // No "::" here: after a string that a quotation mark ended early, it would be PowerShell's static
        // member operator, which the console does not have. "$greeting::x" has it inside strings.
        return Pick(kPlain);
    }

    std::wstring DoubleQuotedPiece(int depth) {
        static const wchar_t* const kNames[] = {
            L"a", L"x1", L"undefined", L"greeting", L"Greeting", L"a?b", L"\u00E9t\u00E9",
            L"9", L"_u", L"true",      L"null",     L"$",        L"^",   L"\u01C5"};
        static const wchar_t* const kQualified[] = {L"$env:CORVALIN_TEXT",
                                                    L"$env:CORVALIN_QUOTES",
                                                    L"$env:CORVALIN_\u00C9T\u00C9",
                                                    L"$env:CORVALIN:COLON",
                                                    L"$env:CORVALIN_UNSET",
                                                    L"$global:greeting",
                                                    L"$script:greeting",
                                                    L"$variable:greeting",
                                                    L"$nodrive:x",
                                                    L"$greeting::x",
                                                    L"$x:y:z"};
        static const wchar_t* const kBraced[] = {
            L"${a b}",  L"${tab`there}", L"${greeting}", L"${env:CORVALIN_TEXT}",
            L"${a`}b}", L"${x}",         L"${\u201C}"};
        static const wchar_t* const kAfterDollar[] = {L" ", L"-", L".", L",", L"/", L"'",      L"%",
                                                      L"[", L"]", L")", L"}", L"#", L"\u20AC", L"`n"};
        static const wchar_t* const kEscaped[] = {L"0",      L"a",      L"b",      L"f",      L"n",     L"r",
                                                  L"t",      L"v",      L"e",      L"N",      L"x",     L"'",
                                                  L"$",      L"`",      L"\"",     L"\u201C", L"u{41}", L" ",
                                                  L"\u00E9", L"\u2018", L"\u201D", L"\u201E", L"T"};
        static const wchar_t* const kChars[] = {L"0", L"7", L"65", L"0x41", L"0x263A", L"'q'"};
        // Sixteen cases; 11 to 15 fall to default, so plain text comes at least five times in
        // sixteen.
        switch (Below(16)) {
        case 0:
            return L"$" + std::wstring(Pick(kNames));
        case 1:
            return Pick(kQualified);
        case 2:
            return Pick(kBraced);
        case 3:
            return L"$" + std::wstring(Pick(kAfterDollar));
        case 4:
        case 5:
            return L"`" + std::wstring(Pick(kEscaped));
        case 6:
            return Pick(kDoubleQuotes) + Pick(kDoubleQuotes);
        case 7:
            return Pick(kSingleQuotes);
        case 8:
            // Nesting stops at depth 2; beyond that the subexpression holds a bare value from
            // kChars.
            if (depth < 2) return L"$(" + Literal(depth + 1) + L")";
            return L"$(" + std::wstring(Pick(kChars)) + L")";
        case 9:
            // PowerShell's parser breaks down (an internal error, not a parse error) on some casts in a
            // subexpression of a string that is itself in a subexpression: only the outer strings have them.
            return L"$(" + std::wstring(depth == 0 ? L"[char]" : L"") + Pick(kChars) + L")";
        case 10:
            // One time in eight a lone double mark, which closes the string before the rest of the
            // pieces.
            return Below(8) == 0 ? Pick(kDoubleQuotes)
                                 : Plain(); // a quotation mark alone ends the string early
        default:
            return Plain();
        }
    }

    // A file name for ">", relative to the folder the line runs in: no wildcard, no folder separator.
    std::wstring Target() {
        // Drawn for "Target": quoted and unquoted names, names with expanded and escaped variables
        // and doubled quotes, and a name that uses typographic marks.
        static const wchar_t* const kTargets[] = {L"out.txt",
                                                  L"'out a.txt'",
                                                  L"\"out $greeting.txt\"",
                                                  L"\"out `$x ``.txt\"",
                                                  L"\"out \"\"q\"\".txt\"",
                                                  L"'out ''s.txt'",
                                                  L"\"out\u00E9\u4E2D.txt\"",
                                                  L"\u201Cout $env:CORVALIN_TEXT\u201D",
                                                  L"\"out$undefined.txt\""};
        return Pick(kTargets);
    }
};

} // namespace

// Built once, on the first call. It includes a name with a colon and a name outside ASCII, for the
// colon and letter cases of the corpus.
const std::vector<std::pair<std::wstring, std::wstring>>& CorpusEnvironment() {
    static const std::vector<std::pair<std::wstring, std::wstring>> environment = {
        {L"CORVALIN_TEXT", L"from env"},
        {L"CORVALIN_QUOTES", L"a \"q\" 'x' $y `z"},
        {L"CORVALIN_\u00C9T\u00C9", L"ver\u00E3o"},
        {L"CORVALIN:COLON", L"colon"},
    };
    return environment;
}

const std::vector<std::pair<std::wstring, std::wstring>>& CorpusVariables() {
    // Names with "?", a space, a tab, a leading digit and letters outside ASCII, which plain "$"
    // names or braces must reach.
    static const std::vector<std::pair<std::wstring, std::wstring>> variables = {
        {L"greeting", L"hello"},   {L"a?b", L"question"}, {L"\u00E9t\u00E9", L"summer"}, {L"a b", L"spaced"},
        {L"tab\there", L"tabbed"}, {L"9", L"nine"},       {L"\u03C9", L"omega"},
    };
    return variables;
}

// Fixed tables and sweeps come first, in the same order each run, then the 3000 random lines.
std::vector<TConsoleLine> ConsoleLines(uint32_t seed) {
    TLines table;
    AddDoubleQuoted(table);
    AddSingleQuoted(table);
    AddVariables(table);
    AddCommandLines(table);
    AddDollarSweep(table);
    AddSeparatorSweeps(table);

    TRandomLines random(seed);
    for (int i = 0; i < 3000; ++i) {
        const std::wstring line = random.Line();
        const std::string label = "random #" + std::to_string(i) + " of seed " + std::to_string(seed);
        // As51 leaves a line without `e or `u unchanged, and such a line is stored with no 5.1
        // spelling.
        const std::wstring line51 = As51(line);
        if (line51 == line)
            table.lines.push_back({label, line, {}, {}});
        else
            table.lines.push_back({label, line, line51, kEscapeNote});
    }
    return table.lines;
}
