// Runs every line of the console corpus through the substitute console's language and writes what it did,
// for real PowerShell to do the same and compare:
//
//   real_powershell_console_strings_corpus OUT.json [WORK_FOLDER]
//
// The work folder, which the check passes to every corpus program, is not needed here. CORVALIN_CORPUS_SEED,
// when set, gives the random lines another seed.
#include "console_lines.h"
#include "corpus_file.h"

#include "ps_interpreter.h"

#include <cstdlib>
#include <cwchar>

#include <windows.h>

namespace {

// A host that gives the language what the PowerShell side gives its runspaces: the same environment and
// session variables, and the encryption PowerShell uses on Linux, where ConvertFrom-SecureString without a
// key writes the hexadecimal of the UTF-16LE text. It records outputs, errors and files instead of showing
// or writing them.
class TMatchingHost : public TPsHost {
public:
    std::vector<std::wstring> outputs;
    std::vector<std::string> errorIds;
    std::vector<std::pair<std::wstring, std::vector<std::wstring>>> files;

    std::optional<std::wstring> EnvironmentVariable(std::wstring_view name) override {
        // exact case: the names are looked up as PowerShell on Linux looks them up
        for (const auto& [key, value] : CorpusEnvironment())
            if (key == name) return value;
        return std::nullopt;
    }
    std::optional<std::wstring> SessionVariable(std::wstring_view name) override {
        // PowerShell's variable names ignore case as .NET's ordinal comparison does, beyond ASCII too
        // ("$\u01C4" finds "\u01C5"), which is the system's ordinal comparison.
        for (const auto& [key, value] : CorpusVariables())
            if (CompareStringOrdinal(key.data(), int(key.size()), name.data(), int(name.size()), TRUE) ==
                CSTR_EQUAL)
                return value;
        return std::nullopt;
    }
    TPsHostAnswer Protect(std::wstring_view plainText) override {
        const std::string hex = Utf16Hex(plainText);
        return {std::wstring(hex.begin(), hex.end()), {}};
    }
    TPsHostAnswer WriteFile(std::wstring_view path, const std::vector<std::wstring>& lines) override {
        files.emplace_back(std::wstring(path), lines);
        return {};
    }
    void WriteOutput(std::wstring_view text) override { outputs.emplace_back(text); }
    void WriteError(const std::vector<std::wstring>& lines) override {
        static const std::wstring kField = L"    + FullyQualifiedErrorId : ";
        for (const std::wstring& line : lines)
            if (line.compare(0, kField.size(), kField) == 0) {
                const std::wstring id = line.substr(kField.size());
                errorIds.emplace_back(id.begin(), id.end()); // identifiers are ASCII
            }
    }
};

std::string Record(const TConsoleLine& line) {
    TMatchingHost host;
    RunPsLine(line.line, host);
    std::vector<std::string> outputs, errors, files;
    for (const std::wstring& output : host.outputs)
        outputs.push_back(JsonHex(output));
    for (const std::string& id : host.errorIds)
        errors.push_back(JsonAscii(id));
    for (const auto& [path, lines] : host.files) {
        std::vector<std::string> hexLines;
        for (const std::wstring& text : lines)
            hexLines.push_back(JsonHex(text));
        files.push_back("{\"path\":" + JsonHex(path) + ",\"lines\":" + JsonArray(hexLines) + "}");
    }
    std::string record = "{\"label\":" + JsonAscii(line.label) + ",\"line\":" + JsonHex(line.line);
    if (!line.line51.empty())
        record += ",\"line51\":" + JsonHex(line.line51) + ",\"note\":" + JsonAscii(line.note) +
                  ",\"versionsDiffer\":" + (line.versionsDiffer ? "true" : "false");
    return record + ",\"outputs\":" + JsonArray(outputs) + ",\"errors\":" + JsonArray(errors) +
           ",\"files\":" + JsonArray(files) + "}";
}

std::string NamedTexts(const std::vector<std::pair<std::wstring, std::wstring>>& texts) {
    std::vector<std::string> items;
    for (const auto& [name, value] : texts)
        items.push_back("{\"name\":" + JsonHex(name) + ",\"value\":" + JsonHex(value) + "}");
    return JsonArray(items);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        fwprintf(stderr, L"usage: real_powershell_console_strings_corpus OUT.json\n");
        return 2;
    }
    const uint32_t seed = CorpusSeed();

    const std::vector<TConsoleLine> lines = ConsoleLines(seed);
    std::vector<std::string> records;
    for (const TConsoleLine& line : lines)
        records.push_back(Record(line));

    TCorpusFile file(argv[1]);
    if (!file.IsOpen() || !file.Write("\"seed\":" + std::to_string(seed) +
                                          ",\"environment\":" + NamedTexts(CorpusEnvironment()) +
                                          ",\"variables\":" + NamedTexts(CorpusVariables()),
                                      records)) {
        fwprintf(stderr, L"cannot write %ls\n", argv[1]);
        return 1;
    }
    wprintf(L"%zu lines read by the substitute console (random ones of seed %u)\n", lines.size(), seed);
    return 0;
}
