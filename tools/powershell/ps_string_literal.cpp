/*
 * Reads PowerShell string literals and variable references from a TPsCursor, building
 * TPsExpression trees with positions in the line and failing through the cursor with PowerShell's
 * error ids. A double-quoted string is split into text pieces, variables and subexpressions. For a
 * subexpression it builds the unescaped text with each code unit's line offset and passes both to
 * the caller's TPsSubExpressionReader, so the parser is reentered without this file depending on
 * it. Variable names are split into scope, drive and name by ReadPsVariablePath, and names left
 * empty by that split are rejected here.
 */
#include "ps_string_literal.h"

#include "ps_chars.h"
#include "ps_text.h"
#include "ps_variable_path.h"

namespace {

// The letters 0 a b f n r t v give control characters; every other character, a quotation mark or
// a backtick included, stands for itself.
wchar_t BacktickEscape(wchar_t c) {
    switch (c) {
    case L'0':
        return L'\0';
    case L'a':
        return L'\a';
    case L'b':
        return L'\b';
    case L'f':
        return L'\f';
    case L'n':
        return L'\n';
    case L'r':
        return L'\r';
    case L't':
        return L'\t';
    case L'v':
        return L'\v';
    default:
        return c; // Windows PowerShell 5.1 has no `e and no `u{...}
    }
}

[[noreturn]] void FailUnterminated(const TPsCursor& cursor, size_t start, const wchar_t* quote) {
    // The cursor is at the end of the text here, so the reported span runs from the opening quote
    // to the end of the line.
    cursor.Fail(start, cursor.Position() - start, L"TerminatorExpectedAtEndOfString",
                std::wstring(L"The string is missing the terminator: ") + quote + L".");
}

TPsExpression TextPiece(std::wstring text) {
    TPsExpression t;
    t.kind = TPsExpression::TKind::Text;
    t.text = std::move(text);
    return t;
}

// The name runs to the first '}' with no nesting. A backtick escapes the next character, so "`}"
// and "`{" can be part of a name, while a bare '{' is an error.
void ReadBracedName(TPsCursor& cursor, TPsExpression& variable, bool inString) {
    const auto incomplete = [&] {
        cursor.Fail(variable.position, cursor.Position() - variable.position,
                    L"IncompleteDollarVariableReference",
                    L"${variable} reference starting is missing the closing '}'.");
    };
    cursor.Skip(); // "{"
    for (;;) {
        if (cursor.AtEnd()) incomplete();
        wchar_t c = cursor.Next();
        if (c == L'}') break;
        if (c == L'`') {
            if (cursor.AtEnd()) incomplete();
            c = BacktickEscape(cursor.Next());
        } else if (c == L'{') {
            cursor.Fail(cursor.Position() - 1, 1, L"OpenBraceNeedsToBeBackTickedInVariableName",
                        L"Use `{ instead of { in variable names.");
        } else if (inString && IsPsDoubleQuote(c) && IsPsDoubleQuote(cursor.Peek())) {
            c = cursor.Next();
        }
        variable.text += c;
    }
    if (variable.text.empty())
        cursor.Fail(variable.position, cursor.Position() - variable.position, L"EmptyVariableReference",
                    L"An empty ${} variable reference was found. A name is required inside the braces.");
    // A name that is only a scope or a drive, such as "${global:}", is left with an empty name by
    // the path split and is refused.
    if (ReadPsVariablePath(variable.text).name.empty())
        cursor.Fail(variable.position, cursor.Position() - variable.position,
                    L"InvalidBracedVariableReference",
                    L"Variable reference is not valid. The variable name is missing.");
}

void ReadPlainName(TPsCursor& cursor, TPsExpression& variable) {
    const wchar_t first = cursor.Next();
    variable.text = first;
    if (first == L'$' || first == L'?' || first == L'^') return; // one character: "$$w0rd" is $$ then "w0rd"
    // Name characters, and single colons, are taken until neither fits.
    for (;;) {
        const wchar_t c = cursor.Peek();
        // Colons belong to the name, as many as there are ("$env:a:b" is the variable "a:b" of env:), but
        // two in a row end it: "$x::y" is $x, then "::y".
        if (!IsPsVariableChar(c) && !(c == L':' && cursor.Peek(1) != L':')) break;
        variable.text += c;
        cursor.Skip();
    }
    const TPsVariablePath path = ReadPsVariablePath(variable.text);
    if (!path.name.empty()) return;
    const size_t length = cursor.Position() - variable.position;
    // An empty name after a drive, as in "$env:", gets the drive error; every other empty name,
    // such as "$global:", gets the general one.
    if (path.kind == TPsVariablePath::TKind::Drive)
        cursor.Fail(
            variable.position, length, L"InvalidVariableReferenceWithDrive",
            L"Variable reference is not valid. ':' was not followed by a valid variable name character. "
            L"Consider using ${} to delimit the name.");
    cursor.Fail(variable.position, length, L"InvalidVariableReference",
                L"Variable reference is not valid. '$' was not followed by a valid variable name character. "
                L"Consider using ${} to delimit the name.");
}

// The text PowerShell hands on for "$( ... )" inside a double-quoted string. Parentheses are counted
// without regard to quotes; two quotation marks in a row, or a backtick and a quotation mark, give the
// second: the string "a$("in`"ner")b" hands on $("in"ner"), which does not parse.
TPsExpression ReadStringSubExpression(TPsCursor& cursor, const TPsSubExpressionReader& readSubExpression) {
    // The text and the positions grow together, one entry per code unit, starting with the two
    // units of "$(".
    const size_t start = cursor.Position();
    std::wstring text = L"$(";
    std::vector<size_t> positions = {start, start + 1};
    cursor.Skip(2);
    for (int depth = 1; depth > 0;) {
        if (cursor.AtEnd())
            cursor.Fail(start, cursor.Position() - start, L"IncompleteDollarSubexpressionReference",
                        L"$(subexpression) is missing the closing ')'.");
        size_t at = cursor.Position();
        wchar_t c = cursor.Next();
        if (c == L'(') {
            ++depth;
        } else if (c == L')') {
            --depth;
        } else if ((c == L'`' || IsPsDoubleQuote(c)) && IsPsDoubleQuote(cursor.Peek())) {
            at = cursor.Position();
            c = cursor.Next();
        }
        text += c;
        positions.push_back(at);
    }
    // Parsing is left to the reader; the cursor already stands just past the matching ')'.
    return readSubExpression(text, positions);
}

} // namespace

bool AtPsVariable(const TPsCursor& cursor) {
    return cursor.Peek() == L'$' && (cursor.Peek(1) == L'{' || IsPsVariableStart(cursor.Peek(1)));
}

TPsExpression ReadPsVariable(TPsCursor& cursor, bool inString) {
    TPsExpression variable;
    variable.kind = TPsExpression::TKind::Variable;
    variable.position = cursor.Position();
    cursor.Skip(); // "$"
    // A brace after "$" selects the braced form; any other name character was checked by
    // AtPsVariable.
    if (cursor.Peek() == L'{')
        ReadBracedName(cursor, variable, inString);
    else
        ReadPlainName(cursor, variable);
    // The length covers "$", the name and, for the braced form, both braces, so it can exceed the
    // size of the text.
    variable.length = cursor.Position() - variable.position;
    // "$using:" takes a variable of the caller into a remote command or a job, which this console has not.
    if (variable.text.size() >= 6 && SameText(std::wstring_view(variable.text).substr(0, 6), L"using:"))
        cursor.Fail(variable.position, variable.length, L"NotSupportedByThisConsole",
                    L"This console does not support '" +
                        std::wstring(cursor.Text().substr(variable.position, variable.length)) + L"' here.");
    return variable;
}

TPsExpression ReadPsVerbatimString(TPsCursor& cursor) {
    // A text piece with no escapes except that two single quotes give one.
    TPsExpression s = TextPiece({});
    s.position = cursor.Position();
    cursor.Skip();
    for (;;) {
        if (cursor.AtEnd()) FailUnterminated(cursor, s.position, L"'");
        const wchar_t c = cursor.Next();
        if (IsPsSingleQuote(c)) {
            if (!IsPsSingleQuote(cursor.Peek())) break;
            s.text += cursor.Next();
        } else {
            s.text += c;
        }
    }
    s.length = cursor.Position() - s.position;
    return s;
}

TPsExpression ReadPsExpandableString(TPsCursor& cursor, const TPsSubExpressionReader& readSubExpression) {
    TPsExpression s;
    s.kind = TPsExpression::TKind::Expandable;
    s.position = cursor.Position();
    std::wstring text;
    // Pending literal text is emitted as a piece before each variable or subexpression and at the
    // end, so empty pieces never appear.
    const auto flush = [&] {
        if (!text.empty()) s.parts.push_back(TextPiece(std::move(text)));
        text.clear();
    };
    cursor.Skip();
    for (;;) {
        if (cursor.AtEnd()) FailUnterminated(cursor, s.position, L"\"");
        const wchar_t c = cursor.Peek();
        if (c == L'`') {
            cursor.Skip();
            // A backtick at the very end is dropped, and the next pass then reports the missing
            // terminator.
            if (!cursor.AtEnd()) text += BacktickEscape(cursor.Next());
        } else if (IsPsDoubleQuote(c)) {
            cursor.Skip();
            // One quotation mark ends the string; two in a row give the second and the string
            // continues.
            if (!IsPsDoubleQuote(cursor.Peek())) break;
            text += cursor.Next();
        } else if (c == L'$' && cursor.Peek(1) == L'(') {
            flush();
            s.parts.push_back(ReadStringSubExpression(cursor, readSubExpression));
        } else if (AtPsVariable(cursor)) {
            flush();
            s.parts.push_back(ReadPsVariable(cursor, true));
        } else {
            text += c;
            cursor.Skip();
        }
    }
    flush();
    s.length = cursor.Position() - s.position;
    return s;
}
