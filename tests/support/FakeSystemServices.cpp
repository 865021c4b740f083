/*
 * Stands in for the system calls the program makes, so tests can script the machine and then
 * inspect what the program asked for. Every call appends its name and its arguments as text to one
 * log, which Named and Count search. The calls read and change scripted state: processes copied
 * into snapshots, windows that become findable only after a number of lookups, a clipboard with a
 * sequence number, files that appear only after a number of existence tests, a message send that
 * starts timing out after a set count, and protected blobs built by ProtectedHex. Decrypted
 * buffers are tracked until LocalFree, which counts any freed while still holding plaintext.
 */
#include "FakeSystemServices.h"

#include "toolkit/sysutils.h"

#include <algorithm>
#include <iterator>

namespace {

// A null pointer is logged as a bare null, so it differs from an empty string, which is logged as
// "".
std::wstring Quoted(const wchar_t* text) {
    return text ? L"\"" + std::wstring(text) + L"\"" : L"null";
}

// The overload for paths and texts that cannot be null.
std::wstring Quoted(std::wstring_view text) {
    return L"\"" + std::wstring(text) + L"\"";
}

std::wstring Number(unsigned long long value) {
    return std::to_wstring(value);
}

// The header of Windows' own blobs (version 1, then its provider's identifier), and the fake's mark of the
// user a blob was made for.
const unsigned char kBlobHeader[] = {0x01, 0x00, 0x00, 0x00, 0xd0, 0x8c, 0x9d, 0xdf, 0x01, 0x15,
                                     0xd1, 0x11, 0x8c, 0x7a, 0x00, 0xc0, 0x4f, 0xc2, 0x97, 0xeb};
// The byte written right after the header; CryptUnprotectData accepts only kThisUser there.
const unsigned char kThisUser = 0x5A, kAnotherUser = 0xA5;

} // namespace

// The exact form Count compares against, e.g. a Sleep of 50 renders as Sleep(50) and a call with
// no arguments as GetACP().
std::wstring TFakeSystemServices::TCall::ToString() const {
    std::wstring text = name + L"(";
    for (size_t i = 0; i < args.size(); ++i)
        text += (i ? L", " : L"") + args[i];
    return text + L")";
}

// Handles are logged as the decimal value of the pointer, so a test can build the expected call
// text from a handle it got back.
std::wstring TFakeSystemServices::Text(const void* handle) {
    return Number(reinterpret_cast<uintptr_t>(handle));
}

void TFakeSystemServices::Record(std::wstring name, std::vector<std::wstring> args) {
    FLog.push_back({std::move(name), std::move(args)});
}

// Calls of that name only, in the order they were made.
std::vector<TFakeSystemServices::TCall> TFakeSystemServices::Named(std::wstring_view name) const {
    std::vector<TCall> calls;
    std::copy_if(FLog.begin(), FLog.end(), std::back_inserter(calls),
                 [&](const TCall& call) { return call.name == name; });
    return calls;
}

// Matches the whole rendered call, arguments included, so the same name with other arguments is
// not counted.
size_t TFakeSystemServices::Count(std::wstring_view call) const {
    return std::count_if(FLog.begin(), FLog.end(), [&](const TCall& c) { return c.ToString() == call; });
}

// Builds a blob CryptUnprotectData will accept only when forAnotherUser is false: the header, the
// user mark, then every code unit low byte first, all as lowercase hex. Example: "A" for this user
// gives 46 hex digits, the header's 40, then 5a, then 4100.
std::wstring TFakeSystemServices::ProtectedHex(std::wstring_view text, bool forAnotherUser) {
    std::vector<unsigned char> blob(std::begin(kBlobHeader), std::end(kBlobHeader));
    blob.push_back(forAnotherUser ? kAnotherUser : kThisUser);
    for (const wchar_t unit : text) {
        blob.push_back(static_cast<unsigned char>(unit & 0xFF));
        blob.push_back(static_cast<unsigned char>(unit >> 8));
    }
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring hex;
    for (const unsigned char b : blob) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0F];
    }
    return hex;
}

void TFakeSystemServices::AddProcess(std::wstring exeFile, DWORD processId) {
    // Snapshots copy this list when taken, so a process added later is not seen by a walk already
    // begun.
    FProcesses.push_back({std::move(exeFile), processId});
}

HWND TFakeSystemServices::AddWindow(std::wstring className, std::wstring title, DWORD processId,
                                    int hiddenForLookups) {
    // Window and snapshot handles come from one counter stepping by 0x10, so the two kinds never
    // share a value.
    HWND handle = reinterpret_cast<HWND>(FNextHandle += 0x10);
    FWindows.push_back(
        {handle, std::move(className), std::move(title), processId, FLookups + hiddenForLookups + 1});
    return handle;
}

// Another program writing the clipboard: the sequence moves on, so a later
// EmptyClipboardIfUnchanged with the older number leaves this text alone.
void TFakeSystemServices::ReplaceClipboard(std::wstring text) {
    Clipboard = std::move(text);
    ClipboardMarkedSecret = false;
    ++ClipboardSequence;
}

void TFakeSystemServices::AddFile(std::wstring path, std::vector<unsigned char> bytes, int hiddenForTests) {
    // A hidden file waits in FPendingFiles until FileExists has answered false for its path
    // hiddenForTests times.
    if (hiddenForTests == 0)
        Files[std::move(path)] = std::move(bytes);
    else
        FPendingFiles.push_back({std::move(path), std::move(bytes), hiddenForTests});
}

HANDLE TFakeSystemServices::CreateToolhelp32Snapshot(DWORD flags, DWORD processId) {
    Record(L"CreateToolhelp32Snapshot", {Number(flags), Number(processId)});
    if (SnapshotFails) return INVALID_HANDLE_VALUE;
    HANDLE handle = reinterpret_cast<HANDLE>(FNextHandle += 0x10);
    // The snapshot holds its own copy of the processes and the index of the next one to hand out.
    FSnapshots[handle] = {FProcesses, 0};
    return handle;
}

// Like Windows, a walk needs an entry of exactly the size of the structure the program was built with.
BOOL TFakeSystemServices::Deliver(HANDLE snapshot, PROCESSENTRY32W* entry, bool first) {
    auto found = FSnapshots.find(snapshot);
    // An unknown or closed snapshot, a null entry or a wrong dwSize all end the walk with FALSE.
    if (found == FSnapshots.end() || entry == nullptr || entry->dwSize != sizeof(PROCESSENTRY32W))
        return FALSE;
    TSnapshot& walk = found->second;
    // First restarts at index 0; each Next moves one further, and past the end every call keeps
    // returning FALSE.
    walk.next = first ? 0 : walk.next + 1;
    if (walk.next >= walk.processes.size()) return FALSE;
    const TProcess& process = walk.processes[walk.next];
    *entry = PROCESSENTRY32W{};
    entry->dwSize = sizeof(PROCESSENTRY32W);
    entry->th32ProcessID = process.processId;
    entry->cntThreads = 1;
    // Leaves the last unit of the zeroed array untouched, so a long name is cut but still
    // NUL-terminated.
    size_t length = std::min(process.exeFile.size(), std::size(entry->szExeFile) - 1);
    std::copy_n(process.exeFile.begin(), length, entry->szExeFile);
    return TRUE;
}

BOOL TFakeSystemServices::Process32FirstW(HANDLE snapshot, PROCESSENTRY32W* entry) {
    // The caller's dwSize is logged so a test can see whether it was set before the walk; a null
    // entry logs 0.
    Record(L"Process32FirstW", {Text(snapshot), Number(entry ? entry->dwSize : 0)});
    return Deliver(snapshot, entry, true);
}

BOOL TFakeSystemServices::Process32NextW(HANDLE snapshot, PROCESSENTRY32W* entry) {
    Record(L"Process32NextW", {Text(snapshot), Number(entry ? entry->dwSize : 0)});
    return Deliver(snapshot, entry, false);
}

BOOL TFakeSystemServices::CloseHandle(HANDLE handle) {
    Record(L"CloseHandle", {Text(handle)});
    // TRUE only for a snapshot still open: a second close, or a window handle, gives FALSE.
    return FSnapshots.erase(handle) ? TRUE : FALSE;
}

HINSTANCE TFakeSystemServices::ShellExecuteW(HWND hwnd, const wchar_t* verb, const wchar_t* file,
                                             const wchar_t* parameters, const wchar_t* directory,
                                             int showCmd) {
    Record(L"ShellExecuteW",
           {Text(hwnd), Quoted(verb), Quoted(file), Quoted(parameters), Quoted(directory), Number(showCmd)});
    // Lets a test react to the launch, e.g. by adding the window or process that launch would
    // bring.
    if (OnShellExecute) OnShellExecute();
    return reinterpret_cast<HINSTANCE>(42); // above 32: what Windows returns when it started something
}

bool TFakeSystemServices::Findable(const TWindow& window, const wchar_t* className,
                                   const wchar_t* windowName) const {
    // A null class or title matches any; the window must also have reached its lookup count.
    return FLookups >= window.findableFromLookup && (!className || window.className == className) &&
           (!windowName || window.title == windowName);
}

HWND TFakeSystemServices::FindWindowW(const wchar_t* className, const wchar_t* windowName) {
    Record(L"FindWindowW", {Quoted(className), Quoted(windowName)});
    // Counted whether or not anything is found.
    ++FLookups;
    for (const TWindow& window : FWindows)
        if (Findable(window, className, windowName)) return window.handle;
    return nullptr;
}

HWND TFakeSystemServices::FindWindowExW(HWND parent, HWND childAfter, const wchar_t* className,
                                        const wchar_t* windowName) {
    Record(L"FindWindowExW", {Text(parent), Text(childAfter), Quoted(className), Quoted(windowName)});
    if (parent != nullptr) return nullptr; // only top-level windows here
    // Only the start of a walk counts as a lookup; continuing it does not bring hidden windows any
    // closer.
    if (childAfter == nullptr) ++FLookups;
    auto window = FWindows.begin();
    if (childAfter != nullptr) {
        window = std::find_if(FWindows.begin(), FWindows.end(),
                              [&](const TWindow& w) { return w.handle == childAfter; });
        // Found by handle, then the search resumes just after it.
        if (window == FWindows.end()) return nullptr; // no longer there: the walk ends, as in Windows
        ++window;
    }
    for (; window != FWindows.end(); ++window)
        if (Findable(*window, className, windowName)) return window->handle;
    return nullptr;
}

HWND TFakeSystemServices::GetForegroundWindow() {
    Record(L"GetForegroundWindow", {});
    return Foreground;
}

BOOL TFakeSystemServices::SetForegroundWindow(HWND hwnd) {
    Record(L"SetForegroundWindow", {Text(hwnd)});
    // Always succeeds, and any handle, even an unknown one, becomes the foreground.
    Foreground = hwnd;
    return TRUE;
}

DWORD TFakeSystemServices::GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
    Record(L"GetWindowThreadProcessId", {Text(hwnd)});
    const auto window =
        std::find_if(FWindows.begin(), FWindows.end(), [&](const TWindow& w) { return w.handle == hwnd; });
    // An unknown window gives process id 0 and a return of 0; a known one returns 1 in place of a
    // thread id.
    if (processId) *processId = window != FWindows.end() ? window->processId : 0;
    return window != FWindows.end() ? 1 : 0;
}

void TFakeSystemServices::Sleep(DWORD milliseconds) {
    Record(L"Sleep", {Number(milliseconds)});
}

LRESULT TFakeSystemServices::SendMessageTimeoutW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                                 UINT flags, UINT timeoutMs, DWORD_PTR* result) {
    Record(L"SendMessageTimeoutW",
           {Text(hwnd), Number(msg), Number(wParam), Number(lParam), Number(flags), Number(timeoutMs)});
    // A negative CharsBeforeHang never times out. Otherwise that many sends succeed and every
    // later one returns 0 without counting, e.g. 3 lets three through and the fourth and all after
    // it fail.
    if (CharsBeforeHang >= 0 && FCharsTaken >= CharsBeforeHang) return 0;
    ++FCharsTaken;
    if (result) *result = 0;
    return 1;
}

BOOL TFakeSystemServices::PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Record(L"PostMessageW", {Text(hwnd), Number(msg), Number(wParam), Number(lParam)});
    return TRUE;
}

int TFakeSystemServices::MessageBoxW(HWND hwnd, const wchar_t* text, const wchar_t* caption, UINT type) {
    Record(L"MessageBoxW", {Text(hwnd), Quoted(text), Quoted(caption), Number(type)});
    // The hook sees the text, with null passed as empty, and its return is the button pressed;
    // with no hook the answer is IDOK.
    return OnMessageBox ? OnMessageBox(text ? text : L"") : IDOK;
}

UINT TFakeSystemServices::GetACP() {
    Record(L"GetACP", {});
    return ACP;
}

UINT TFakeSystemServices::GetSystemDirectoryW(wchar_t* buffer, UINT size) {
    Record(L"GetSystemDirectoryW", {Number(size)});
    // As Windows does: a buffer too small for the text and its NUL gets nothing and the size
    // needed with the NUL is returned, e.g. 19 units with size 19 returns 20; on success the
    // length without the NUL.
    if (SystemDirectory.size() >= size) return UINT(SystemDirectory.size() + 1);
    std::copy(SystemDirectory.begin(), SystemDirectory.end(), buffer);
    buffer[SystemDirectory.size()] = L'\0';
    return UINT(SystemDirectory.size());
}

BOOL TFakeSystemServices::CryptUnprotectData(DATA_BLOB* dataIn, wchar_t** description, DATA_BLOB* entropy,
                                             void* reserved, CRYPTPROTECT_PROMPTSTRUCT* prompt, DWORD flags,
                                             DATA_BLOB* dataOut) {
    Record(L"CryptUnprotectData", {Number(dataIn ? dataIn->cbData : 0), Text(description), Text(entropy),
                                   Text(reserved), Text(prompt), Number(flags)});
    const size_t header = std::size(kBlobHeader);
    // Accepted only with at least the header and mark, an even number of bytes after them, the
    // exact header and this user's mark; a blob for another user fails with ERROR_INVALID_DATA.
    const bool thisUsers = dataIn && dataIn->cbData > header && (dataIn->cbData - header - 1) % 2 == 0 &&
                           std::equal(kBlobHeader, kBlobHeader + header, dataIn->pbData) &&
                           dataIn->pbData[header] == kThisUser;
    if (!thisUsers || !dataOut) {
        ::SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    const size_t size = dataIn->cbData - header - 1;
    dataOut->cbData = DWORD(size);
    // At least one byte, so even an empty plaintext gets its own buffer for LocalFree to match.
    dataOut->pbData = static_cast<BYTE*>(::LocalAlloc(LMEM_FIXED, size ? size : 1));
    std::copy_n(dataIn->pbData + header + 1, size, dataOut->pbData);
    // Remembers each decrypted buffer and its size until LocalFree sees it.
    FPlainTexts[dataOut->pbData] = size;
    return TRUE;
}

HLOCAL TFakeSystemServices::LocalFree(HLOCAL memory) {
    Record(L"LocalFree", {Text(memory)});
    // Buffers from CryptUnprotectData are counted in PlainTextsFreedUnwiped when any byte is still
    // nonzero; every buffer, tracked or not, is then really freed.
    const auto held = FPlainTexts.find(memory);
    if (held != FPlainTexts.end()) {
        const auto* bytes = static_cast<const unsigned char*>(memory);
        if (!std::all_of(bytes, bytes + held->second, [](unsigned char b) { return b == 0; }))
            ++PlainTextsFreedUnwiped;
        FPlainTexts.erase(held);
    }
    return ::LocalFree(memory);
}

DWORD TFakeSystemServices::SetClipboardSecret(std::wstring_view text) {
    Record(L"SetClipboardSecret", {Quoted(text)});
    // Throws before the clipboard changes, so a failed set leaves the old text and sequence.
    if (ClipboardFails) throw Exception(L"Cannot open clipboard: Access is denied");
    Clipboard = std::wstring(text);
    ClipboardMarkedSecret = true;
    // The new sequence number, which the caller passes back to EmptyClipboardIfUnchanged.
    return ++ClipboardSequence;
}

void TFakeSystemServices::EmptyClipboardIfUnchanged(DWORD sequenceNumber) {
    Record(L"EmptyClipboardIfUnchanged", {Number(sequenceNumber)});
    // Any write in between, by ReplaceClipboard or another SetClipboardSecret, moves the sequence
    // and keeps the clipboard as it is.
    if (sequenceNumber != ClipboardSequence) return;
    Clipboard.reset();
    ClipboardMarkedSecret = false;
    ++ClipboardSequence;
}

std::wstring TFakeSystemServices::GetExeFileName() {
    Record(L"GetExeFileName", {});
    return ExeFileName;
}

bool TFakeSystemServices::FileExists(const std::wstring& path) {
    Record(L"FileExists", {Quoted(path)});
    // Each test of a pending path while testsLeft is above 0 spends one and keeps it hidden; at 0
    // the file moves into Files before the answer. Example: hiddenForTests 2 answers false twice,
    // then true.
    for (auto pending = FPendingFiles.begin(); pending != FPendingFiles.end();) {
        if (pending->path != path) {
            ++pending;
        } else if (pending->testsLeft > 0) {
            --pending->testsLeft;
            ++pending;
        } else {
            Files[pending->path] = std::move(pending->bytes);
            pending = FPendingFiles.erase(pending);
        }
    }
    return Files.count(path) != 0;
}

bool TFakeSystemServices::PathExists(const std::wstring& path) {
    Record(L"PathExists", {Quoted(path)});
    // Does not release pending files; only FileExists counts toward them.
    return Files.count(path) != 0 || Folders.count(path) != 0;
}

void TFakeSystemServices::RemoveFile(const std::wstring& path) {
    Record(L"RemoveFile", {Quoted(path)});
    // An undeletable path stays, and the caller is not told.
    if (Undeletable.count(path) == 0) Files.erase(path);
}

bool TFakeSystemServices::CanCreateFile(const std::wstring& path) {
    Record(L"CanCreateFile", {Quoted(path)});
    // False when creation is set to fail or anything, file or folder, already has the path.
    return !CreateFails && Files.count(path) == 0 && Folders.count(path) == 0;
}

std::vector<unsigned char> TFakeSystemServices::ReadAllBytes(const std::wstring& path) {
    Record(L"ReadAllBytes", {Quoted(path)});
    auto file = Files.find(path);
    // Checked in this order: ReadFails throws for any path, then each read of an existing file
    // spends one of ReadsInUse as EFileInUse, then a missing file throws. Example: ReadsInUse 1
    // makes the first read fail and the second return the bytes.
    if (ReadFails) throw Exception(L"Cannot open file \"" + path + L"\". The file name is too long");
    if (file != Files.end() && ReadsInUse > 0) {
        --ReadsInUse;
        throw EFileInUse(
            L"Cannot open file \"" + path +
            L"\". The process cannot access the file because it is being used by another process");
    }
    if (file == Files.end())
        throw Exception(L"Cannot open file \"" + path + L"\". The system cannot find the file specified");
    return file->second;
}

void TFakeSystemServices::ProcessMessages() {
    Record(L"ProcessMessages", {});
    // Lets a test change the scripted state while the program waits, e.g. make a window appear.
    if (OnProcessMessages) OnProcessMessages();
}
