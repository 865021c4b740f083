/*
 * Parses one typed line of PowerShell into statements, pipelines, commands and expressions,
 * accepting only the subset this console runs and failing with PowerShell's own error ids and
 * messages for the rest. ParsePsLine builds a TParser over the line, and ParseStatements,
 * ParseStatement, ParsePipeline and ParseCommand descend through it, while ParsePrimary hands each
 * operand to the readers of strings, variables, numbers, casts and parentheses. The only state is
 * the one TPsCursor, which each method leaves just past what it consumed. Failures raised through
 * the cursor's Fail arrive in ParsePsLine as a TPsParseFailure. A subexpression inside a
 * double-quoted string is parsed by a second TParser over its own text, and its positions are then
 * mapped back to the line.
 */
#include "ps_parser.h"

#include "ps_chars.h"
#include "ps_cursor.h"
#include "ps_string_literal.h"
#include "ps_text.h"

#include <string>
#include <vector>

namespace {

// Passed to ParseStatements to mean the top level, where the end of the text ends the list and a
// ')' is an error; any other value means a "$(" is open and a ')' closes it.
constexpr size_t kNoParenthesis = size_t(-1);

bool IsHexDigit(wchar_t c) {
    return IsAsciiDigit(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

// Used on parameter names: a quote, "$" or backtick in one would expand in PowerShell, so such a
// name is rejected.
bool HasExpandingChar(std::wstring_view word) {
    for (const wchar_t c : word)
        if (IsPsQuote(c) || c == L'$' || c == L'`') return true;
    return false;
}

// Offsets in a subexpression's text turned into offsets in the typed line.
struct TPositionMap {
    const std::vector<size_t>& positions;

    // Offsets past the mapped text continue one by one after its last mapped position. With
    // positions {10, 11, 15}, offset 2 gives 15 and offset 4 gives 15 + 1 + 1 = 17, so an error at
    // the end of the text still points just after it in the line.
    size_t At(size_t offset) const {
        return offset < positions.size() ? positions[offset]
                                         : positions.back() + 1 + (offset - positions.size());
    }
    void Apply(size_t& position, size_t& length) const {
        // The end is taken from the last code unit of the span plus one, not from start plus
        // length, because a doubled quotation mark in the line is a single unit in the text. A
        // span of two units at positions 12 and 14 therefore maps to length 3. An empty span keeps
        // length 0.
        const size_t end = length ? At(position + length - 1) + 1 : At(position);
        position = At(position);
        length = end - position;
    }
    void Apply(TPsExpression& e) const {
        Apply(e.position, e.length);
        for (TPsExpression& part : e.parts)
            Apply(part);
        for (TPsStatement& statement : e.statements)
            Apply(statement);
    }
    // Rewrites every position the parser stores in a statement, including each command element,
    // the exit code and the redirection target. A field left out here would keep an offset into
    // the subexpression's text rather than into the line.
    void Apply(TPsStatement& statement) const {
        statement.position = At(statement.position);
        if (statement.exitCode) Apply(*statement.exitCode);
        TPsPipeline& pipeline = statement.pipeline;
        Apply(pipeline.position, pipeline.length);
        pipeline.redirectPosition = At(pipeline.redirectPosition);
        if (pipeline.head) Apply(*pipeline.head);
        if (pipeline.redirectTarget) Apply(*pipeline.redirectTarget);
        for (TPsCommand& command : pipeline.commands) {
            Apply(command.position, command.length);
            for (TPsCommandElement& element : command.elements) {
                Apply(element.position, element.length);
                if (!element.isParameter) Apply(element.argument);
            }
        }
    }
};

class TParser {
public:
    explicit TParser(std::wstring_view line) : FCursor(line) {}

    // The top level reads statements until the end of the text.
    TPsScript ParseLine() { return ParseStatements(kNoParenthesis); }

private:
    TPsCursor FCursor;

    wchar_t Peek(size_t ahead = 0) const { return FCursor.Peek(ahead); }
    size_t Position() const { return FCursor.Position(); }

    // Blanks, line continuations (a backtick before a line break) and comments.
    void SkipBlanks(bool newlines = false) {
        for (;;) {
            const wchar_t c = Peek();
            // Newlines are skipped only inside parentheses; elsewhere they end a statement, so
            // they must stay for AtStatementEnd to see.
            if (IsPsBlank(c) || (newlines && IsPsNewline(c))) {
                FCursor.Skip();
            } else if (c == L'`' && IsPsNewline(Peek(1))) {
                // A backtick before CR LF skips all three units, so the continuation joins the
                // next line.
                FCursor.Skip(Peek(1) == L'\r' && Peek(2) == L'\n' ? 3 : 2);
            } else if (c == L'#') {
                // The comment runs up to the line break but not over it, so the break can still
                // end the statement.
                while (!FCursor.AtEnd() && !IsPsNewline(Peek()))
                    FCursor.Skip();
            } else {
                return;
            }
        }
    }

    bool AtStatementEnd() const {
        const wchar_t c = Peek();
        // ')' counts as a statement end so that the last statement of "$( ... )" or "( ... )"
        // stops at the closing parenthesis.
        return FCursor.AtEnd() || c == L';' || IsPsNewline(c) || c == L')';
    }

    bool AtWordEnd() const { return FCursor.AtEnd() || IsPsWordEnd(Peek()); }

    bool AtKeyword(std::wstring_view keyword) const {
        const std::wstring_view rest = FCursor.Text().substr(Position());
        // Comparison ignores ASCII case, and the keyword must be followed by a word end or the end
        // of the text, so "EXIT" matches but "exitcode" does not.
        if (rest.size() < keyword.size() || !SameText(rest.substr(0, keyword.size()), keyword)) return false;
        return rest.size() == keyword.size() || IsPsWordEnd(rest[keyword.size()]);
    }

    std::wstring TokenAt(size_t position) const {
        const std::wstring_view text = FCursor.Text();
        // The token runs from the position to the next blank or newline and is at least one unit
        // long, so "foo|bar" is reported whole in an error.
        size_t end = position + 1;
        while (end < text.size() && !IsPsBlank(text[end]) && !IsPsNewline(text[end]))
            ++end;
        return std::wstring(text.substr(position, end - position));
    }

    [[noreturn]] void UnexpectedToken() const {
        const std::wstring token = TokenAt(Position());
        FCursor.Fail(Position(), token.size(), L"UnexpectedToken",
                     L"Unexpected token '" + token + L"' in expression or statement.");
    }

    [[noreturn]] void NotSupported(size_t position, size_t length) const {
        const std::wstring what(FCursor.Text().substr(position, length));
        FCursor.Fail(position, length, L"NotSupportedByThisConsole",
                     L"This console does not support '" + what + L"' here.");
    }

    // Empty statements made of ';' or newlines are skipped. After each statement only a statement
    // end may follow: at the top level "a; b )" fails at ')' as an unexpected token, and inside
    // "$(" the end of the text is the missing-parenthesis error.
    TPsScript ParseStatements(size_t openPosition) {
        TPsScript script;
        for (;;) {
            SkipBlanks();
            if (FCursor.AtEnd()) {
                if (openPosition == kNoParenthesis) return script;
                FCursor.Fail(Position(), 1, L"MissingEndParenthesisInSubexpression",
                             L"Missing closing ')' in subexpression.");
            }
            const wchar_t c = Peek();
            if (c == L';' || IsPsNewline(c)) {
                FCursor.Skip();
                continue;
            }
            if (c == L')') {
                if (openPosition == kNoParenthesis) UnexpectedToken();
                FCursor.Skip();
                return script;
            }
            script.push_back(ParseStatement());
            SkipBlanks();
            if (!AtStatementEnd()) UnexpectedToken();
        }
    }

    TPsStatement ParseStatement() {
        TPsStatement statement;
        statement.position = Position();
        // "exit" may take one operand, which must be an expression such as "exit 3" or "exit
        // $code"; "exit foo" is refused. Skip(4) consumes the keyword, whose length AtKeyword has
        // just checked.
        if (AtKeyword(L"exit")) {
            statement.isExit = true;
            FCursor.Skip(4);
            SkipBlanks();
            if (!AtStatementEnd()) {
                if (!AtExpressionStart()) NotSupported(Position(), TokenAt(Position()).size());
                statement.exitCode = ParsePrimary();
            }
            return statement;
        }
        statement.pipeline = ParsePipeline();
        return statement;
    }

    // A statement whose first token is one of these is an expression, not a command.
    bool AtExpressionStart() const {
        const wchar_t c = Peek();
        if (IsPsQuote(c) || c == L'$' || c == L'(' || c == L'[' || c == L'@') return true;
        if (!IsAsciiDigit(c)) return false;
        size_t i = 0; // a number only when nothing but digits follow, as in "7" but not "7z"
        // "0x" counts as hexadecimal only when a hex digit follows. "0x1F" is a number, while
        // "0xg" reads the digit "0", stops at "x" (not a word end) and so starts a command.
        if (c == L'0' && (Peek(1) == L'x' || Peek(1) == L'X') && IsHexDigit(Peek(2))) {
            i = 2;
            while (IsHexDigit(Peek(i)))
                ++i;
        } else {
            while (IsAsciiDigit(Peek(i)))
                ++i;
        }
        // The end of the text, seen here as '\0', ends the number like any other word end.
        return Peek(i) == L'\0' || IsPsWordEnd(Peek(i));
    }

    TPsPipeline ParsePipeline() {
        TPsPipeline pipeline;
        pipeline.position = Position();
        // Each pass reads one pipe element and then stops unless a '|' follows. A leading, doubled
        // or trailing '|', as in "a | | b" or "a |", fails as an empty pipe element.
        for (;;) {
            SkipBlanks();
            const size_t at = Position();
            if (AtStatementEnd() || Peek() == L'|')
                FCursor.Fail(at, 1, L"EmptyPipeElement", L"An empty pipe element is not allowed.");
            if (AtExpressionStart()) {
                // Only the first element may be an expression, so "a | 'x'" fails here.
                if (!pipeline.commands.empty() || pipeline.head)
                    FCursor.Fail(at, TokenAt(at).size(), L"ExpressionsMustBeFirstInPipeline",
                                 L"Expressions are only allowed as the first element of a pipeline.");
                pipeline.head = ParsePrimary();
                RejectOperator();
            } else {
                pipeline.commands.push_back(ParseCommand());
            }
            SkipBlanks();
            // A redirection ends the pipeline: "a > f | b" is refused, since nothing may follow
            // the redirection but the statement end.
            if (Peek() == L'>') {
                ParseRedirection(pipeline);
                SkipBlanks();
                if (Peek() == L'|') NotSupported(Position(), 1);
                break;
            }
            if (Peek() != L'|') break;
            FCursor.Skip();
        }
        // The length runs up to the cursor, so it takes in the blanks SkipBlanks passed after the
        // last element.
        pipeline.length = Position() - pipeline.position;
        return pipeline;
    }

    // Operators, member access and indexing after an expression are PowerShell, but not this console's.
    void RejectOperator() {
        SkipBlanks();
        const wchar_t c = Peek();
        if (c == L'.' || c == L'[' || c == L'+' || IsPsDash(c) || c == L'*' || c == L'/' || c == L'%' ||
            c == L'=' || c == L',' || c == L'!' || (c == L':' && Peek(1) == L':'))
            NotSupported(Position(), TokenAt(Position()).size());
    }

    // A bare word: a command name or an unquoted argument. Quotes, variables and escapes inside one are
    // PowerShell, but not this console's; an unterminated string in it is still reported as PowerShell does.
    std::wstring ReadBareWord() {
        // The word ends at the first word-end character. A quoted piece inside it is read by
        // ParsePrimary only to find its end, so an unterminated one gives PowerShell's string
        // error before the word as a whole is refused.
        const size_t at = Position();
        bool expanding = false;
        while (!AtWordEnd()) {
            const wchar_t c = Peek();
            if (IsPsQuote(c)) {
                ParsePrimary();
            } else {
                // A backtick also skips the character it escapes; the clamp below undoes the
                // overshoot when the backtick is the last unit of the text.
                FCursor.Skip(c == L'`' ? 2 : 1);
                if (FCursor.Position() > FCursor.Text().size()) FCursor.Seek(FCursor.Text().size());
            }
            expanding = expanding || IsPsQuote(c) || c == L'$' || c == L'`';
        }
        // Nothing was consumed, which means the cursor stands on a word end that no caller
        // handled.
        if (Position() == at) UnexpectedToken();
        if (expanding) NotSupported(at, Position() - at);
        return std::wstring(FCursor.Text().substr(at, Position() - at));
    }

    static TPsExpression TextExpression(std::wstring text, size_t position, size_t length) {
        // Only text, position and length are set; the kind stays at TPsExpression's default.
        TPsExpression e;
        e.text = std::move(text);
        e.position = position;
        e.length = length;
        return e;
    }

    TPsCommand ParseCommand() {
        TPsCommand command;
        command.position = Position();
        const wchar_t first = Peek();
        // '<' gets PowerShell's own reserved-operator error rather than this console's.
        if (first == L'<')
            FCursor.Fail(Position(), 1, L"RedirectionNotSupported",
                         L"The '<' operator is reserved for future use.");
        if (first == L'}' || first == L'>') UnexpectedToken();
        // A command name may start with a letter, digit, '_', '.', '\' or a non-ASCII letter or
        // digit; any other first character is refused.
        if (!(IsAsciiLetter(first) || IsAsciiDigit(first) || first == L'_' || first == L'.' ||
              first == L'\\' || IsNonAsciiLetterOrDigit(first)))
            NotSupported(Position(), 1);
        command.name = ReadBareWord();
        for (;;) {
            SkipBlanks();
            const wchar_t c = Peek();
            // Arguments are read until the statement ends, a pipe follows or a redirection begins.
            if (AtStatementEnd() || c == L'|' || c == L'>') break;
            TPsCommandElement element;
            element.position = Position();
            // A dash followed by a letter, '_' or '?' starts a parameter, so "-Path" is a
            // parameter while "-5" falls through to a bare-word argument.
            if (IsPsDash(c) && (IsAsciiLetter(Peek(1)) || Peek(1) == L'_' || Peek(1) == L'?' ||
                                IsNonAsciiLetterOrDigit(Peek(1)))) {
                FCursor.Skip();
                while (!AtWordEnd() && Peek() != L':')
                    element.parameterName += FCursor.Next();
                // The "-Name:value" form is refused, and the reported span reaches one unit past
                // the name so that it covers the colon.
                if (Peek() == L':' || HasExpandingChar(element.parameterName))
                    NotSupported(element.position, Position() + 1 - element.position);
                element.isParameter = true;
            } else if (IsPsQuote(c) || c == L'$' || c == L'(') {
                element.argument = ParsePrimary();
                // The expression must end at a word end, so "$a.b" and "'x'y" are refused as a
                // whole.
                if (!AtWordEnd()) NotSupported(element.position, TokenAt(element.position).size());
            } else if (c == L'<') {
                FCursor.Fail(Position(), 1, L"RedirectionNotSupported",
                             L"The '<' operator is reserved for future use.");
            } else if (c == L'{' || c == L'}' || c == L'&' || c == L',' || c == L'[' || c == L'@') {
                NotSupported(Position(), 1);
            } else {
                std::wstring word = ReadBareWord();
                if (Peek() == L'>') NotSupported(element.position, word.size() + 1); // "2>", "*>"
                element.argument =
                    TextExpression(std::move(word), element.position, Position() - element.position);
            }
            element.length = Position() - element.position;
            command.elements.push_back(std::move(element));
        }
        command.length = Position() - command.position;
        return command;
    }

    // Only a plain ">" to a file is accepted. ">>" and ">&" are refused, and a missing target, as
    // in "a >" or "a > | b", gives PowerShell's missing-file error.
    void ParseRedirection(TPsPipeline& pipeline) {
        const size_t at = Position();
        FCursor.Skip(); // ">"
        if (Peek() == L'>' || Peek() == L'&') NotSupported(at, 2);
        SkipBlanks();
        const wchar_t c = Peek();
        if (AtStatementEnd() || c == L'|' || c == L'>' || c == L'<')
            FCursor.Fail(at, 1, L"MissingFileSpecification",
                         L"Missing file name after redirection operator.");
        const size_t targetAt = Position();
        // The target is read like a command argument, as an expression or a bare word.
        if (IsPsQuote(c) || c == L'$' || c == L'(') {
            pipeline.redirectTarget = ParsePrimary();
            if (!AtWordEnd()) NotSupported(targetAt, TokenAt(targetAt).size());
        } else {
            std::wstring word = ReadBareWord();
            pipeline.redirectTarget = TextExpression(std::move(word), targetAt, Position() - targetAt);
        }
        // Set last, so it is stored only once the target has parsed.
        pipeline.redirectPosition = at;
    }

    TPsExpression ParsePrimary() {
        const size_t at = Position();
        const wchar_t c = Peek();
        if (IsPsSingleQuote(c)) return ReadPsVerbatimString(FCursor);
        if (IsPsDoubleQuote(c)) return ReadPsExpandableString(FCursor, ParseStringSubExpression);
        if (c == L'$') {
            // "$(" is checked before a variable, because it is a subexpression and not a name.
            if (Peek(1) == L'(') return ParseSubExpression();
            if (AtPsVariable(FCursor)) return ReadPsVariable(FCursor, false);
            // A "$" that starts neither a subexpression nor a variable, as in "$ x", is refused.
            NotSupported(at, 1);
        }
        if (c == L'(') return ParseParenthesis();
        if (c == L'[') return ParseCast();
        if (IsAsciiDigit(c)) return ParseNumber();
        if (AtStatementEnd() || c == L'|')
            FCursor.Fail(at, 1, L"ExpectedExpression", L"An expression was expected here.");
        NotSupported(at, TokenAt(at).size());
    }

    // The subexpression of a double-quoted string, read from the text PowerShell hands on for it; every
    // position, in the tree and in an error, is turned back into one of the line.
    static TPsExpression ParseStringSubExpression(std::wstring_view text,
                                                  const std::vector<size_t>& positions) {
        const TPositionMap map{positions};
        TParser nested(text);
        try {
            TPsExpression e = nested.ParseSubExpression();
            // The parser can close the subexpression before the counted text ends. For example, in
            // the text "$('(' ) 2)" the counting treats the quoted '(' as an opener, but the
            // parser does not, so " 2)" is left over and is reported as an unexpected token.
            if (!nested.FCursor.AtEnd()) nested.UnexpectedToken();
            map.Apply(e);
            return e;
        } catch (TPsParseFailure& failure) {
            map.Apply(failure.error.position, failure.error.length);
            throw;
        }
    }

    TPsExpression ParseSubExpression() {
        TPsExpression e;
        e.kind = TPsExpression::TKind::SubExpression;
        e.position = Position();
        // ParseStatements consumes the matching ')', since it is given an open position.
        FCursor.Skip(2); // "$("
        e.statements = ParseStatements(e.position);
        e.length = Position() - e.position;
        return e;
    }

    // A parenthesis holds exactly one statement, and newlines may surround it. A ';' after the
    // statement gives PowerShell's missing-parenthesis error, and any other extra token is an
    // unexpected token.
    TPsExpression ParseParenthesis() {
        TPsExpression e;
        e.kind = TPsExpression::TKind::Paren;
        e.position = Position();
        FCursor.Skip(); // "("
        SkipBlanks(true);
        if (Peek() == L')' || FCursor.AtEnd())
            FCursor.Fail(Position(), 1, L"ExpectedExpression", L"An expression was expected after '('.");
        e.statements.push_back(ParseStatement());
        SkipBlanks(true);
        if (FCursor.AtEnd() || Peek() == L';')
            FCursor.Fail(Position(), 1, L"MissingEndParenthesisInExpression",
                         L"Missing closing ')' in expression.");
        if (Peek() != L')') UnexpectedToken();
        FCursor.Skip();
        e.length = Position() - e.position;
        return e;
    }

    // Only [char] and [System.Char] are accepted, in any ASCII case, and the cast must be followed
    // by an operand, as in "[char]65".
    TPsExpression ParseCast() {
        TPsExpression e;
        e.kind = TPsExpression::TKind::CharCast;
        e.position = Position();
        FCursor.Skip(); // "["
        const size_t nameAt = Position();
        // The type name runs to the first ']' with no other check; if no ']' follows, the whole
        // rest of the text is reported.
        while (!FCursor.AtEnd() && Peek() != L']')
            FCursor.Skip();
        if (FCursor.AtEnd())
            FCursor.Fail(e.position, Position() - e.position, L"EndSquareBracketExpectedAtEndOfType",
                         L"Missing ] at end of type token.");
        const std::wstring_view name = FCursor.Text().substr(nameAt, Position() - nameAt);
        FCursor.Skip(); // "]"
        if (!SameText(name, L"char") && !SameText(name, L"System.Char"))
            NotSupported(e.position, Position() - e.position);
        SkipBlanks();
        if (AtStatementEnd() || Peek() == L'|' || Peek() == L'>')
            NotSupported(e.position, Position() - e.position);
        e.parts.push_back(ParsePrimary());
        e.length = Position() - e.position;
        return e;
    }

    TPsExpression ParseNumber() {
        TPsExpression e;
        e.kind = TPsExpression::TKind::Number;
        e.position = Position();
        // The same rule as in AtExpressionStart, so that a number found there is read the same way
        // here.
        const bool hex = Peek() == L'0' && (Peek(1) == L'x' || Peek(1) == L'X') && IsHexDigit(Peek(2));
        if (hex) FCursor.Skip(2);
        unsigned long long value = 0;
        bool overflow = false;
        for (;;) {
            const wchar_t c = Peek();
            unsigned digit = 0;
            if (IsAsciiDigit(c))
                digit = unsigned(c - L'0');
            else if (hex && IsHexDigit(c))
                digit = unsigned((c | 0x20) - L'a' + 10);
            else
                break;
            const unsigned long long base = hex ? 16 : 10;
            // This checks before the multiply that value * base + digit stays within the signed
            // 64-bit maximum. Once set, the flag stays set for the remaining digits.
            overflow = overflow || value > (0x7FFFFFFFFFFFFFFFull - digit) / base;
            value = value * base + digit;
            FCursor.Skip();
        }
        e.length = Position() - e.position;
        // A number must end at a word end or at ']'; "12ab" and any value above the signed 64-bit
        // maximum are refused.
        if (overflow || !(AtWordEnd() || Peek() == L']'))
            NotSupported(e.position, TokenAt(e.position).size());
        e.number = (long long)value;
        return e;
    }
};

} // namespace

TPsParseResult ParsePsLine(std::wstring_view line) {
    TPsParseResult result;
    try {
        // A failure anywhere leaves the script empty and the error filled; on success the error is
        // left as default-constructed.
        result.script = TParser(line).ParseLine();
    } catch (const TPsParseFailure& failure) {
        result.script.clear();
        result.error = failure.error;
    }
    return result;
}
