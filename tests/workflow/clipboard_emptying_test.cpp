// The manual step's command leaves the real clipboard when the run ends, even while a clipboard tool holds
// the clipboard open at that moment: the emptying waits for the tool to let go, and it still leaves alone
// what the tool has put there meanwhile.
#include "Win32SystemServices.h"

#include "toolkit/application.h"
#include "toolkit/clipboard.h"
#include "ui_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>
#include <string>
#include <thread>

namespace {

// A clipboard tool on a thread of its own: it opens the clipboard and keeps it open until told to let go,
// optionally putting its own text there first, as a clipboard manager that copies what it saw would.
class TClipboardTool {
public:
    explicit TClipboardTool(std::optional<std::wstring> ownText) : FOwnText(std::move(ownText)) {
        FThread = std::thread([this] { Run(); });
        FHolding.get_future().wait();
    }
    ~TClipboardTool() { LetGo(); }
    TClipboardTool(const TClipboardTool&) = delete;
    TClipboardTool& operator=(const TClipboardTool&) = delete;

    // The program goes on handling its messages meanwhile: putting text on the clipboard tells its owner,
    // the program's window, that its data has gone.
    void LetGo() {
        if (!FThread.joinable()) return;
        FLetGo.set_value();
        EXPECT_TRUE(PumpUntil([this] { return FDone.load(); }));
        FThread.join();
    }

private:
    void Run() {
        // The clipboard takes data only from an owner window.
        HWND window =
            CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        const bool opened = OpenClipboard(window);
        FHolding.set_value();
        FLetGo.get_future().wait();
        if (opened) {
            if (FOwnText) {
                EmptyClipboard();
                const size_t bytes = (FOwnText->size() + 1) * sizeof(wchar_t);
                HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
                memcpy(GlobalLock(memory), FOwnText->c_str(), bytes);
                GlobalUnlock(memory);
                if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
            }
            CloseClipboard();
        }
        DestroyWindow(window);
        FDone = true;
    }

    std::optional<std::wstring> FOwnText;
    std::promise<void> FHolding, FLetGo;
    std::atomic<bool> FDone{false};
    std::thread FThread;
};

std::optional<std::wstring> ClipboardText() {
    if (!OpenClipboard(nullptr)) return L"(the clipboard cannot be opened)";
    std::optional<std::wstring> text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

TEST(ClipboardEmptying, WaitsForAToolThatHoldsTheClipboardAndSparesWhatItPutThere) {
    const struct {
        const char* name;
        bool tool; // a clipboard tool opens the clipboard after the secret went on it
        bool held; // and still holds it open when the run ends
        std::optional<std::wstring> putByIt; // what the tool puts on the clipboard before it lets go
    } cases[] = {
        {"no tool", false, false, std::nullopt},
        {"the tool's own text put there before the run ends", true, false, L"the tool's text"},
        {"held when the run ends, then let go", true, true, std::nullopt},
        {"held when the run ends, and the tool's own text put there", true, true, L"the tool's text"},
    };
    TWin32SystemServices services;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DWORD secret = services.SetClipboardSecret(L"the command, password and all");
        std::optional<TClipboardTool> tool;
        if (c.tool) tool.emplace(c.putByIt);
        if (!c.held && tool) tool->LetGo();

        services.EmptyClipboardIfUnchanged(secret);
        EXPECT_EQ(Clipboard()->EmptyingPending(), c.held);
        if (c.held) {
            EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT)) << "emptied while the tool held it";
            tool->LetGo();
            EXPECT_TRUE(PumpUntil([] { return !Clipboard()->EmptyingPending(); }))
                << "the emptying did not happen once the tool let go";
        }
        EXPECT_EQ(ClipboardText(), c.putByIt);
    }
}

} // namespace
