/*
 * Runs the watcher's thread, which polls the button until it is disabled and then checks for the
 * result file whenever its directory reports a name change or 20 ms pass. It stamps each moment
 * and sets the manual-reset event that WaitForFile blocks on.
 */
#include "run_watcher.h"

#include "bench_clock.h"

TRunWatcher::TRunWatcher(HWND button, std::wstring resultFile)
    : FButton(button), FResultFile(std::move(resultFile)), FThread([this] { Run(); }) {}

TRunWatcher::~TRunWatcher() {
    Stop();
    if (FFileSeen) CloseHandle(FFileSeen);
}

bool TRunWatcher::WaitForFile(DWORD timeoutMs) const {
    if (FFileAt != 0) return true;
    if (FFileSeen)
        WaitForSingleObject(FFileSeen, timeoutMs);
    else
        Sleep(timeoutMs);
    return FFileAt != 0;
}

void TRunWatcher::Stop() {
    FStop = true;
    if (FThread.joinable()) FThread.join();
}

void TRunWatcher::Run() {
    while (!FStop && FButton && IsWindowEnabled(FButton))
        Sleep(1);
    if (FStop) return;
    FBusyAt = NowMs();

    // For C:\a\out.txt the directory is C:\a; a path with no backslash gives the whole path, since
    // substr to npos keeps everything.
    const std::wstring directory = FResultFile.substr(0, FResultFile.find_last_of(L'\\'));
    HANDLE change = FindFirstChangeNotificationW(directory.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    while (!FStop) {
        if (GetFileAttributesW(FResultFile.c_str()) != INVALID_FILE_ATTRIBUTES) {
            FFileAt = NowMs();
            if (FFileSeen) SetEvent(FFileSeen);
            break;
        }
        // Without a notice handle, a slow poll still finds the file.
        if (change == INVALID_HANDLE_VALUE) {
            Sleep(20);
        } else if (WaitForSingleObject(change, 20) == WAIT_OBJECT_0) {
            // Re-arms the notice, so the next name change in the directory signals again.
            FindNextChangeNotification(change);
        }
    }
    if (change != INVALID_HANDLE_VALUE) FindCloseChangeNotification(change);
}
