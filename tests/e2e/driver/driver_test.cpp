// The driver against a tiny window program of its own: if these pass, a failing end-to-end test points at
// the program under test, not at the driver.
#include "driver.h"

#include <wincrypt.h>

#include <gtest/gtest.h>

using namespace driver;

namespace {

// Keeps the running test program's full path up to and including its last backslash, then appends
// the fixture's file name. The fixture must therefore sit in the same folder as the test
// executable.
std::wstring FixturePath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path);
    return dir.substr(0, dir.find_last_of(L'\\') + 1) + L"driver_fixture_app.exe";
}

// The started fixture process, its top window, its two edits as placed on screen, and its "Show"
// button.
struct TFixture {
    TProcess process;
    HWND window;
    HWND upper, lower, button;
};

// FIXTURE_TITLE gives the window a title with a non-ASCII letter, and the window is found by that
// title. Any edit count other than two throws. edits[0] is taken as the upper edit, which the
// first test checks against FindChild and PlaceInParent.
TFixture StartFixture() {
    TStartOptions options;
    options.environment = {{L"FIXTURE_TITLE", L"Fixture Olá"}};
    TFixture f{StartProgram(FixturePath(), options), nullptr, nullptr, nullptr, nullptr};
    f.window = WaitForWindow(f.process, L"Fixture Olá");
    std::vector<HWND> edits = ChildrenByPosition(f.window, L"Edit");
    if (edits.size() != 2) throw DriverError(L"the fixture should have two edits");
    f.upper = edits[0];
    f.lower = edits[1];
    f.button = FindChildByText(f.window, L"Show", L"Button");
    return f;
}

// A window of the test's own above every other, over a rectangle of the screen, for as long as it lives.
class TCover {
public:
    // Only the first registration in a process succeeds, but the class stays registered, so later
    // covers still create their window. The window reaches 10 pixels past each side of the
    // rectangle. WS_EX_NOACTIVATE keeps focus where it was.
    explicit TCover(const RECT& over) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = L"DriverTestCover";
        RegisterClassW(&wc);
        FWindow =
            CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE,
                            over.left - 10, over.top - 10, over.right - over.left + 20,
                            over.bottom - over.top + 20, nullptr, nullptr, nullptr, nullptr);
    }
    // The window lives exactly as long as the object. Copying is deleted so that only one
    // destructor destroys the handle.
    ~TCover() { DestroyWindow(FWindow); }
    TCover(const TCover&) = delete;
    TCover& operator=(const TCover&) = delete;
    HWND Window() const { return FWindow; }

private:
    HWND FWindow = nullptr;
};

TEST(Driver, FindsControlsTypesClicksAndAnswersABox) {
    TFixture f = StartFixture();
    EXPECT_EQ(FindChild(f.window, L"Edit", 0), f.lower); // created first, placed lower
    EXPECT_EQ(FindChild(f.window, L"Edit", 1), f.upper);
    ASSERT_NE(f.button, nullptr);
    // (10, 10) is in the parent's client coordinates. It confirms that the edit created second is
    // the upper one.
    EXPECT_EQ(PlaceInParent(f.upper).left, 10);
    EXPECT_EQ(PlaceInParent(f.upper).top, 10);

    Click(f.upper);
    // Focus from a click arrives asynchronously, so each focus and text check polls instead of
    // reading once.
    ASSERT_TRUE(WaitUntil([&] { return FocusedWindow(f.process) == f.upper; }));
    // Holds characters special to shells and a character outside the BMP, which is a surrogate
    // pair. TypeText must send both code units for it to arrive intact.
    const std::wstring typed = L"Olá $`\"\U0001F600 fim";
    TypeText(typed);
    ASSERT_TRUE(WaitUntil([&] { return WindowText(f.upper) == typed; }))
        << "got: " << WindowText(f.upper).size();

    // The tab order runs from the upper edit straight to the button, and Shift+Tab returns to the
    // upper edit.
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return FocusedWindow(f.process) == f.button; }));
    PressKey(VK_TAB, mkShift);
    ASSERT_TRUE(WaitUntil([&] { return FocusedWindow(f.process) == f.upper; }));

    Click(f.button);
    TMessageBox box = WaitForMessageBox(f.process);
    EXPECT_EQ(box.title, L"Fixture Olá");
    EXPECT_EQ(box.text, L"You typed: " + typed);
    EXPECT_EQ(box.icon, TBoxIcon::Warning);
    {
        // A window lying over the box, one that no raising can put the box above, changes nothing: the
        // icon is read in the box's own process, not from the screen.
        RECT r{};
        GetWindowRect(box.hwnd, &r);
        const TCover cover(r);
        const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        // Only once the root window at the box's centre is the cover is the box known to be
        // hidden, so the icon read that follows cannot come from pixels.
        ASSERT_TRUE(
            WaitUntil([&] { return GetAncestor(WindowFromPoint(centre), GA_ROOT) == cover.Window(); }));
        EXPECT_EQ(ReadMessageBox(box.hwnd).icon, TBoxIcon::Warning);
    }
    // Showing the box also put the typed text on the clipboard. The lower edit stays empty until
    // the box is answered.
    EXPECT_EQ(ClipboardText(), typed);
    EXPECT_EQ(WindowText(f.lower), L"");

    PressOk(box.hwnd);
    EXPECT_TRUE(WaitUntil([&] { return WindowText(f.lower) == L"answered"; }));
    EXPECT_TRUE(WaitUntil([&] { return FindMessageBox(f.process) == nullptr; }));

    // Alt+F4 goes to the active window, so the fixture is activated first. Its exit code must be 7
    // within 10 seconds.
    Activate(f.window);
    PressKey(VK_F4, mkAlt);
    EXPECT_EQ(f.process.WaitForExit(10000), 7u);
}

TEST(Driver, HeldClipboardIsSeenByTheProgramAndAKilledProgramEnds) {
    SetClipboardText(L"before");
    HANDLE watch = nullptr;
    {
        TFixture f = StartFixture();
        {
            // While the holder keeps the clipboard open, the fixture's copy fails and it shows an
            // error box. Once the holder's scope ends, the clipboard still reads "before".
            TClipboardHolder held;
            Click(f.button);
            TMessageBox box = WaitForMessageBox(f.process);
            EXPECT_EQ(box.text, L"Cannot open clipboard");
            EXPECT_EQ(box.icon, TBoxIcon::Error);
            PressOk(box.hwnd);
        }
        EXPECT_EQ(ClipboardText(), L"before");
        // The duplicate has only SYNCHRONIZE access and outlives f. This lets the test see whether
        // destroying TProcess ended the program.
        DuplicateHandle(GetCurrentProcess(), f.process.Handle(), GetCurrentProcess(), &watch, SYNCHRONIZE,
                        FALSE, 0);
    }
    ASSERT_NE(watch, nullptr);
    // A zero timeout means the process must already have ended when the fixture's scope closed.
    EXPECT_EQ(WaitForSingleObject(watch, 0), WAIT_OBJECT_0) << "the program outlived its TProcess";
    CloseHandle(watch);
}

TEST(Driver, DecryptsAHexDpapiBlob) {
    const std::wstring secret = L"pa$$ \"w`ord\" \U0001F511";
    // The blob covers the string's UTF-16 bytes without a terminator: 2 bytes per code unit.
    DATA_BLOB in{static_cast<DWORD>(secret.size() * sizeof(wchar_t)),
                 reinterpret_cast<BYTE*>(const_cast<wchar_t*>(secret.data()))};
    DATA_BLOB out{};
    ASSERT_TRUE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out));
    std::wstring hex;
    for (DWORD i = 0; i < out.cbData; ++i) {
        // Even bytes are written in upper case and odd bytes in lower case. For example, 0xAB at
        // index 0 gives "AB", and at index 1 gives "ab".
        const wchar_t* digits = i % 2 ? L"0123456789abcdef" : L"0123456789ABCDEF"; // either case is read
        hex += digits[out.pbData[i] >> 4];
        hex += digits[out.pbData[i] & 15];
    }
    // CryptProtectData's output buffer is freed with LocalFree.
    LocalFree(out.pbData);
    EXPECT_EQ(DecryptDpapiHex(hex), secret);
    // Dropping the first digit leaves an odd length, and "zz" holds no hex digits. Both must
    // throw.
    EXPECT_THROW(DecryptDpapiHex(hex.substr(1)), DriverError);
    EXPECT_THROW(DecryptDpapiHex(L"zz"), DriverError);
}

} // namespace
