/*
 * Runs one typed line. A parse error is reported against the line and nothing runs. Otherwise each
 * statement runs in order, its non-null values are written as output, and a runtime error ends
 * only that statement. Evaluation is recursive: pipelines evaluate their head and arguments
 * through Evaluate, parentheses and subexpressions run statements again, and commands go to
 * InvokePsCommand. An "exit" is carried up as a TExitSignal from any depth, even inside a
 * subexpression, and stops the rest of the line.
 */
#include "ps_interpreter.h"

#include "ps_commands.h"
#include "ps_parser.h"
#include "ps_text.h"
#include "ps_value.h"
#include "ps_variable_path.h"

#include <optional>

namespace {

// Thrown by an exit statement and caught only in Run. It passes through the TPsRuntimeError
// handlers, so it ends the whole line.
struct TExitSignal {
    int code;
};

class TEvaluator {
public:
    TEvaluator(std::wstring_view line, TPsHost& host) : FLine(line), FHost(host) {}

    TPsOutcome Run(const TPsScript& script) {
        try {
            for (const TPsStatement& statement : script) {
                try {
                    for (const TPsValue& v : RunStatement(statement))
                        if (v.kind != TPsValue::TKind::Null) FHost.WriteOutput(ToPsString(v));
                } catch (const TPsRuntimeError& e) {
                    Report(e.error);
                }
            }
        } catch (const TExitSignal& signal) {
            return {true, signal.code};
        }
        // A default outcome means the line ran to its end without an exit.
        return {};
    }

private:
    // Kept so that FormatPsError can show each error against the typed text, using the error's
    // position and length.
    std::wstring_view FLine;
    TPsHost& FHost;

    void Report(const TPsError& error) { FHost.WriteError(FormatPsError(error, FLine)); }

    // The error of a failed [char] cast, placed at the whole cast expression.
    static TPsError ConversionError(std::wstring message, const wchar_t* errorId, const TPsExpression& at) {
        return {L"",     std::move(message), L"InvalidArgument: (:) [], RuntimeException",
                errorId, at.position,        at.length};
    }

    std::vector<TPsValue> RunStatement(const TPsStatement& statement) {
        if (statement.isExit) {
            int code = 0;
            // A bare "exit" gives 0. A value that is not a number, such as the string '3', also
            // leaves the code at 0.
            if (statement.exitCode) {
                const TPsValue v = Scalar(Evaluate(*statement.exitCode));
                if (v.kind == TPsValue::TKind::Number) code = int(v.number);
            }
            throw TExitSignal{code};
        }
        return RunPipeline(statement.pipeline);
    }

    // The statements of a subexpression: an error ends the statement it happens in, not the subexpression,
    // so "a$([char]70000)b" still gives "ab" after reporting the error.
    std::vector<TPsValue> RunStatements(const std::vector<TPsStatement>& statements) {
        std::vector<TPsValue> values;
        for (const TPsStatement& statement : statements) {
            try {
                std::vector<TPsValue> more = RunStatement(statement);
                values.insert(values.end(), more.begin(), more.end());
            } catch (const TPsRuntimeError& e) {
                Report(e.error);
            }
        }
        return values;
    }

    std::vector<TPsValue> RunPipeline(const TPsPipeline& pipeline) {
        std::vector<TPsValue> values;
        bool hasInput = false;
        if (pipeline.head) {
            // The head's values feed the first command. Without a head, the first command gets a
            // null input pointer, which is distinct from an empty list.
            values = Evaluate(*pipeline.head);
            hasInput = true;
        }
        std::optional<std::wstring> target;
        // The target is evaluated before any command runs, so an error there ends the statement
        // before the commands start.
        if (pipeline.redirectTarget) target = ToPsString(Scalar(Evaluate(*pipeline.redirectTarget)));
        for (const TPsCommand& command : pipeline.commands) {
            const TPsInvocation invocation = Invoke(command);
            // Each command's output replaces the values and becomes the next command's input. The
            // callback lets a command report errors through the same formatting as thrown ones.
            values = InvokePsCommand(invocation, hasInput ? &values : nullptr, FHost,
                                     [this](const TPsError& e) { Report(e); });
            hasInput = true;
        }
        if (!target) return values;
        // A redirection to nothing, as "> $null", throws the output away.
        if (IsNullOrWhiteSpace(*target)) return {};

        // Null values write no line, so a pipeline whose output is all null writes a file with no
        // lines.
        std::vector<std::wstring> lines;
        for (const TPsValue& v : values)
            if (v.kind != TPsValue::TKind::Null) lines.push_back(ToPsString(v));
        const TPsHostAnswer written = FHost.WriteFile(*target, lines);
        // A failed write becomes a runtime error at the ">" character (length 1). Nothing is
        // written to the console either, because no values are returned.
        if (written.Failed())
            throw TPsRuntimeError{{L"out-file", written.failure, L"OpenError: (:) [Out-File], IOException",
                                   L"FileOpenFailure,Microsoft.PowerShell.Commands.OutFileCommand",
                                   pipeline.redirectPosition, 1}};
        return {};
    }

    TPsInvocation Invoke(const TPsCommand& command) {
        TPsInvocation invocation{command.name, command.position, command.length, {}};
        for (const TPsCommandElement& element : command.elements) {
            TPsArgumentValue a;
            a.isParameter = element.isParameter;
            a.parameterName = element.parameterName;
            // A parameter carries only its name. A positional argument that yields several values
            // is joined into one string by Scalar.
            if (!element.isParameter) a.value = Scalar(Evaluate(element.argument));
            a.position = element.position;
            a.length = element.length;
            invocation.arguments.push_back(std::move(a));
        }
        return invocation;
    }

    // One value where one is needed: nothing gives null, several are joined as PowerShell joins an array
    // into a string, with a space between the elements.
    static TPsValue Scalar(const std::vector<TPsValue>& values) {
        if (values.empty()) return TPsValue::Null();
        if (values.size() == 1) return values[0];
        // For example, the values 1 and 'a' give the string "1 a".
        return TPsValue::String(Join(values));
    }

    static std::wstring Join(const std::vector<TPsValue>& values) {
        std::wstring text;
        for (size_t i = 0; i < values.size(); ++i)
            text += (i ? L" " : L"") + ToPsString(values[i]);
        return text;
    }

    std::vector<TPsValue> Evaluate(const TPsExpression& e) {
        switch (e.kind) {
        case TPsExpression::TKind::Text:
            return {TPsValue::String(e.text)};
        case TPsExpression::TKind::Number:
            return {TPsValue::Number(e.number)};
        case TPsExpression::TKind::Variable:
            return {Variable(e.text)};
        case TPsExpression::TKind::Paren:
            // Parentheses run only their first statement, and an error there ends the enclosing
            // statement. A subexpression is different: RunStatements catches errors statement by
            // statement.
            return RunStatement(e.statements[0]);
        case TPsExpression::TKind::SubExpression:
            return RunStatements(e.statements);
        case TPsExpression::TKind::CharCast:
            return {CastToChar(Scalar(Evaluate(e.parts[0])), e)};
        case TPsExpression::TKind::Expandable:
            break;
        }
        // In an expandable string, literal parts are appended as they are and every other part is
        // evaluated and joined with spaces, so "a$(1;2)b" gives "a1 2b".
        std::wstring text;
        for (const TPsExpression& part : e.parts) {
            if (part.kind == TPsExpression::TKind::Text)
                text += part.text;
            else
                text += Join(Evaluate(part));
        }
        return {TPsValue::String(std::move(text))};
    }

    TPsValue Variable(std::wstring_view written) {
        const TPsVariablePath path = ReadPsVariablePath(written);
        const std::wstring_view name = path.name;
        // Only the env drive is read, through the host, as in $env:PATH. Variables on any other
        // drive read as null.
        if (path.kind == TPsVariablePath::TKind::Drive) {
            if (SameText(path.drive, L"env")) {
                const auto value = FHost.EnvironmentVariable(name);
                return value ? TPsValue::String(*value) : TPsValue::Null();
            }
            return TPsValue::Null(); // a drive that holds no variables here
        }
        // These names are checked before the session variables, so a session variable with one of
        // these names is never seen.
        if (SameText(name, L"true")) return TPsValue::Bool(true);
        if (SameText(name, L"false")) return TPsValue::Bool(false);
        if (SameText(name, L"null")) return TPsValue::Null();
        // The values a freshly opened console has while it runs its first line: $? is True, since nothing
        // has failed yet, and $$ and $^ (the last and first token of the previous line) are null, since there
        // is no previous line. The console keeps these values for every line, so each typed command sees
        // what it would see as the first command of a new PowerShell window.
        if (name == L"?") return TPsValue::Bool(true);
        if (name == L"$" || name == L"^") return TPsValue::Null();
        // Every other name comes from the host's session variables; a name the host does not know
        // reads as null.
        const auto value = FHost.SessionVariable(name);
        return value ? TPsValue::String(*value) : TPsValue::Null();
    }

    static TPsValue CastToChar(const TPsValue& v, const TPsExpression& at) {
        const std::wstring head =
            L"Cannot convert value \"" + ToPsString(v) + L"\" to type \"System.Char\". Error: \"";
        switch (v.kind) {
        case TPsValue::TKind::Null:
            // [char]$null gives the NUL character rather than an error.
            return TPsValue::Char(L'\0');
        case TPsValue::TKind::Char:
            return v;
        case TPsValue::TKind::Number:
            // Only 0 through 0xFFFF fit: [char]65 gives 'A', while [char]70000 is an error.
            if (v.number < 0 || v.number > 0xFFFF)
                throw TPsRuntimeError{
                    ConversionError(head + L"Value was either too large or too small for a character.\"",
                                    L"InvalidCastIConvertible", at)};
            return TPsValue::Char(wchar_t(v.number));
        case TPsValue::TKind::String:
            // Only a one-character string converts; both "ab" and "" fail.
            if (v.text.size() != 1)
                throw TPsRuntimeError{ConversionError(head + L"String must be exactly one character long.\"",
                                                      L"InvalidCastParseTargetInvocation", at)};
            return TPsValue::Char(v.text[0]);
        // Bool and SecureString values fall through to the general conversion message below.
        case TPsValue::TKind::Bool:
        case TPsValue::TKind::SecureString:
            break;
        }
        throw TPsRuntimeError{
            ConversionError(L"Cannot convert the \"" + ToPsString(v) + L"\" value to type \"System.Char\".",
                            L"ConvertToFinalInvalidCastException", at)};
    }
};

} // namespace

TPsOutcome RunPsLine(std::wstring_view line, TPsHost& host) {
    const TPsParseResult parsed = ParsePsLine(line);
    if (parsed.error) {
        host.WriteError(FormatPsError(*parsed.error, line));
        return {};
    }
    return TEvaluator(line, host).Run(parsed.script);
}
