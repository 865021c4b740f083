// The main window as the program builds it, from its stored layout and with the executable's declarations,
// on scripted system services: what the layout's settings give the keyboard and the result editor, and that
// the version label and the icons are those of the built Corvalin.exe.
#include "workflow_fixture.h"

#include "build_path.h"
#include "ui_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace workflow;

std::wstring CorvalinExe() {
    return BuildTreePath(CORVALIN_EXE);
}

class MainWindow : public testing::Test {
protected:
    void SetUp() override {
        form = new TMainForm(Application, &sys);
        sys.OnMessageBox = [this](const std::wstring& text) {
            boxes.push_back(text);
            return IDOK;
        };
        ASSERT_TRUE(BringToFront(*form));
    }
    void TearDown() override { form->Free(); }

    // A run that shows its three lines, as after "Gerar" with PowerShell at hand: the result editor and
    // "Copiar" are enabled.
    void RunToTheLines() {
        form->edtUsername->SetText(L"maria");
        form->edtPassword->SetText(L"pw");
        sys.AddProcess(L"powershell.exe", 4);
        sys.AddWindow(L"ConsoleWindowClass", L"Windows PowerShell", 4);
        sys.AddFile(PsFile, Utf16File(CryptHex), 1); // written once the command has been typed
        form->btnGenerateClick(form->btnGenerate);
        ASSERT_EQ(form->redtConfiguration->Lines().Count(), 3);
        ASSERT_TRUE(form->redtConfiguration->Enabled());
        ASSERT_TRUE(form->btnClipboard->Enabled());
        boxes.clear();
        sys.ClearLog();
    }

    TFakeSystemServices sys;
    TMainForm* form = nullptr;
    std::vector<std::wstring> boxes;
};

TEST_F(MainWindow, ResultEditorTakesNoTyping) {
    RunToTheLines();
    const std::wstring shown = form->redtConfiguration->Text();
    ASSERT_TRUE(FocusOn(*form->redtConfiguration));
    TypeText(L"abc");
    PressKey(VK_BACK);
    PressKey(VK_RETURN);
    PressKey(VK_HOME);
    PressKey(VK_DELETE);
    EXPECT_EQ(form->redtConfiguration->Text(), shown);
    EXPECT_TRUE(form->redtConfiguration->Focused()) << "the keys reached the result editor";
}

// Tab stops at "Gerar" between the password and the result editor, and Enter on it starts a run: here one
// that ends at once at the empty user field.
TEST_F(MainWindow, GenerateTakesItsTabStopAndEnter) {
    RunToTheLines();
    form->edtUsername->SetText(L"");
    ASSERT_TRUE(FocusOn(*form->edtUsername));
    std::vector<TWinControl*> tabbed;
    for (int i = 0; i < 3; ++i) {
        PressKey(VK_TAB);
        tabbed.push_back(form->ActiveControl());
    }
    EXPECT_EQ(tabbed,
              (std::vector<TWinControl*>{form->edtPassword, form->btnGenerate, form->redtConfiguration}));

    ASSERT_TRUE(FocusOn(*form->btnGenerate));
    PressKey(VK_RETURN);
    EXPECT_EQ(boxes, std::vector<std::wstring>{USERNAME_IS_EMPTY}) << "Enter pressed \"Gerar\" once";
    EXPECT_EQ(form->ActiveControl(), form->edtUsername);
}

// The label's text is fixed in the layout and the version in the executable's resource: a new version must
// change both.
TEST_F(MainWindow, VersionLabelIsTheExecutablesFileVersion) {
    const std::wstring exe = CorvalinExe();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    ASSERT_NE(size, 0u) << "no version information in " << testing::PrintToString(exe);
    std::vector<unsigned char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    const std::wstring numbers = std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
                                 std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
                                 std::to_wstring(HIWORD(fixed->dwFileVersionLS)) + L"." +
                                 std::to_wstring(LOWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(form->lblVersion->Caption(), numbers);

    wchar_t* text = nullptr;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\StringFileInfo\\040904E4\\FileVersion",
                               reinterpret_cast<void**>(&text), &length));
    EXPECT_EQ(std::wstring(text), form->lblVersion->Caption()) << "the version as text says the same";
}

// An icon drawn at its own size over a background that no pixel of it has, as the pixels that show.
struct TIconPicture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    bool operator==(const TIconPicture&) const = default;
};

TIconPicture Picture(HICON icon) {
    TIconPicture picture;
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return picture;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    picture.width = bitmap.bmWidth;
    picture.height = info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2;
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, picture.width, picture.height);
    HGDIOBJ old = SelectObject(dc, canvas);
    const RECT all{0, 0, picture.width, picture.height};
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(dc, &all, magenta);
    DeleteObject(magenta);
    DrawIconEx(dc, 0, 0, icon, picture.width, picture.height, 0, nullptr, DI_NORMAL);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return picture;
}

// The window shows the program's own icon, large and small, on its title bar, in the taskbar and in the
// task switcher: what the window gives when asked, or else what its class gives.
TEST_F(MainWindow, IconsAreTheProgramsOwn) {
    const HMODULE program = LoadLibraryExW(CorvalinExe().c_str(), nullptr,
                                           LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr);
    const struct {
        const char* name;
        WPARAM kind;
        int classIndex;
        int width, height;
    } icons[] = {
        {"large", ICON_BIG, GCLP_HICON, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)},
        {"small", ICON_SMALL, GCLP_HICONSM, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)},
    };
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon.name);
        auto shown = reinterpret_cast<HICON>(SendMessageW(form->Handle(), WM_GETICON, icon.kind, 0));
        if (!shown) shown = reinterpret_cast<HICON>(GetClassLongPtrW(form->Handle(), icon.classIndex));
        const auto own = static_cast<HICON>(
            LoadImageW(program, L"MAINICON", IMAGE_ICON, icon.width, icon.height, LR_DEFAULTCOLOR));
        ASSERT_NE(own, nullptr) << "Corvalin.exe has no MAINICON";
        const TIconPicture ownPicture = Picture(own);
        DestroyIcon(own);
        const TIconPicture shownPicture = Picture(shown);
        EXPECT_EQ(shownPicture.width, icon.width);
        EXPECT_EQ(shownPicture.height, icon.height);
        EXPECT_TRUE(shownPicture == ownPicture) << "the window's icon is not MAINICON of Corvalin.exe";
        // The class's icon is what the system falls back on; it must never be another program's.
        if (const auto classIcon =
                reinterpret_cast<HICON>(GetClassLongPtrW(form->Handle(), icon.classIndex))) {
            EXPECT_TRUE(Picture(classIcon) == ownPicture) << "the class's icon is not MAINICON";
        }
    }
    FreeLibrary(program);
}

} // namespace
