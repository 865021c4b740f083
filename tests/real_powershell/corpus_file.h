#pragma once
// The file a corpus program hands to real PowerShell: one JSON array, one record per line. Every text of
// the program's is written as the hexadecimal of its UTF-16LE bytes, so that every code unit, a lone
// surrogate or a NUL included, reaches PowerShell as it was: text encodings replace what is not valid
// UTF-16, and a command must arrive exactly as Corvalin would type it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// The seed of a corpus's random part: CORVALIN_CORPUS_SEED when it is set, so that a failure can be replayed,
// and a fixed one otherwise.
inline uint32_t CorpusSeed() {
    const wchar_t* text = _wgetenv(L"CORVALIN_CORPUS_SEED");
    return text && *text ? uint32_t(wcstoul(text, nullptr, 10)) : 20240208u;
}

// A text in a label: printable ASCII as it is, every other code unit by its number, as <U+00E9>.
inline std::string ShownText(std::wstring_view text) {
    std::string shown;
    for (const wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            shown += char(c);
        } else {
            char number[12];
            snprintf(number, sizeof number, "<U+%04X>", unsigned(c) & 0xFFFF);
            shown += number;
        }
    }
    return shown;
}

inline std::string Utf16Hex(std::wstring_view text) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(text.size() * 4);
    for (const wchar_t c : text) {
        const unsigned unit = unsigned(c) & 0xFFFF;
        for (const unsigned byte : {unit & 0xFF, unit >> 8}) {
            hex += kDigits[byte >> 4];
            hex += kDigits[byte & 0xF];
        }
    }
    return hex;
}

// A JSON string of printable ASCII: labels and identifiers.
inline std::string JsonAscii(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') json += '\\';
        json += c;
    }
    return json + "\"";
}

inline std::string JsonHex(std::wstring_view text) {
    std::string json(1, '"');
    json += Utf16Hex(text);
    json += '"';
    return json;
}

inline std::string JsonArray(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + items[i];
    return out + "]";
}

class TCorpusFile {
public:
    explicit TCorpusFile(const wchar_t* path) : FFile(_wfopen(path, L"wb")) {}
    ~TCorpusFile() {
        if (FFile) fclose(FFile);
    }
    TCorpusFile(const TCorpusFile&) = delete;
    TCorpusFile& operator=(const TCorpusFile&) = delete;

    bool IsOpen() const { return FFile != nullptr; }

    // Writes {"head fields", "records": [...]} and tells whether every byte reached the file.
    bool Write(const std::string& headFields, const std::vector<std::string>& records) {
        std::string text = "{" + headFields + ",\"records\":[\n";
        for (size_t i = 0; i < records.size(); ++i)
            text += records[i] + (i + 1 < records.size() ? ",\n" : "\n");
        text += "]}\n";
        return fwrite(text.data(), 1, text.size(), FFile) == text.size() && fflush(FFile) == 0;
    }

private:
    FILE* FFile;
};
