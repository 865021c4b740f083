#pragma once
// What the workflow's tests share: the scripted result file and its content, the boxes a run shows, and a
// main window of its own on scripted services for the cases of a table.
#include "FakeSystemServices.h"
#include "UMainForm.h"

#include <string>
#include <vector>

namespace workflow {

const std::wstring PsFile = L"C:\\Tools\\Corvalin.out";
// What PowerShell writes for the password "pw" when it runs as the same Windows user as the program.
const std::wstring CryptHex = TFakeSystemServices::ProtectedHex(L"pw");

inline std::vector<unsigned char> Utf16File(const std::wstring& text) {
    std::vector<unsigned char> bytes{0xFF, 0xFE};
    for (wchar_t c : text + L"\r\n") {
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>(c >> 8));
    }
    return bytes;
}

inline std::vector<unsigned char> AnsiFile(const std::wstring& text) {
    std::vector<unsigned char> bytes(text.begin(), text.end());
    bytes.insert(bytes.end(), {'\r', '\n'});
    return bytes;
}

const std::wstring UpperCryptHex = [] {
    std::wstring upper = CryptHex;
    for (wchar_t& c : upper)
        if (c >= L'a' && c <= L'f') c = wchar_t(c - 32);
    return upper;
}();

struct TBox {
    std::wstring text;
    UINT type;
    bool operator==(const TBox&) const = default;
};

// The result editor's lines.
inline std::vector<std::wstring> LinesOf(const TMainForm& form) {
    std::vector<std::wstring> lines;
    for (int i = 0; i < form.redtConfiguration->Lines().Count(); ++i)
        lines.push_back(form.redtConfiguration->Lines()[i]);
    return lines;
}

// A window of its own on scripted services, for the cases of a table: the inputs filled in, the boxes it
// shows recorded and answered with OK, and, unless told otherwise, a PowerShell process with its console
// to be found at once.
class TOwnWindow {
public:
    explicit TOwnWindow(bool withConsole = true) : form(new TMainForm(nullptr, &sys)) {
        form->edtUsername->SetText(L"maria");
        form->edtPassword->SetText(L"pw");
        sys.OnMessageBox = [this](const std::wstring& text) {
            boxes.push_back({text, UINT(std::stoul(sys.Log().back().args[3]))});
            return IDOK;
        };
        if (!withConsole) return;
        sys.AddProcess(L"powershell.exe", 4);
        sys.AddWindow(L"ConsoleWindowClass", L"Windows PowerShell", 4);
    }
    ~TOwnWindow() { form->Free(); }
    TOwnWindow(const TOwnWindow&) = delete;
    TOwnWindow& operator=(const TOwnWindow&) = delete;

    void Click() { form->btnGenerateClick(form->btnGenerate); }
    std::vector<std::wstring> Lines() const { return LinesOf(*form); }

    TFakeSystemServices sys;
    TMainForm* const form;
    std::vector<TBox> boxes;
};

} // namespace workflow
