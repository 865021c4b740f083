/*
 * Finds where a per-user Corvalin installation puts things, and reads them through the shell, the
 * registry and the file system. Folders come from known folder ids, the shortcut is read through a
 * COM shell link loaded from its file, and Apps & features entries are read from the Uninstall
 * keys. RAII wrappers release COM objects, registry keys and the COM apartment on every exit,
 * including throws.
 */
#include "installation.h"

#include "driver.h"
#include "program_paths.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <memory>
#include <type_traits>

namespace install {

namespace {

const wchar_t* const kOwnKey = L"Software\\Corvalin";
const wchar_t* const kUninstallKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// SHGetKnownFolderPath allocates the string, which is freed with CoTaskMemFree once it has been
// copied.
std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    if (FAILED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)))
        throw driver::DriverError(L"a known folder has no path");
    std::wstring result(path);
    ::CoTaskMemFree(path);
    return result;
}

struct TReleaser {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <typename T> using UniqueCom = std::unique_ptr<T, TReleaser>;

struct TKeyCloser {
    void operator()(HKEY key) const { ::RegCloseKey(key); }
};
using UniqueKey = std::unique_ptr<std::remove_pointer_t<HKEY>, TKeyCloser>;

// COM for the calling thread while it lives.
class TComScope {
public:
    // When CoInitializeEx fails (for example, because the thread already has another apartment
    // model), FInitialized is false and no CoUninitialize is called. S_FALSE counts as success and
    // needs the balancing call.
    TComScope() : FInitialized(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~TComScope() {
        if (FInitialized) ::CoUninitialize();
    }
    TComScope(const TComScope&) = delete;
    TComScope& operator=(const TComScope&) = delete;

private:
    bool FInitialized;
};

// Returns null when the key is missing or cannot be opened for reading, which callers treat as
// absent.
UniqueKey OpenKey(HKEY root, const std::wstring& path) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return nullptr;
    return UniqueKey(key);
}

// `size` is in bytes. A missing value, a value of another type or one longer than the buffer all
// read as empty, so such an entry never matches a display name.
std::wstring TextValue(HKEY key, const wchar_t* name) {
    wchar_t value[1024];
    DWORD size = sizeof value;
    if (::RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) return {};
    return value;
}

} // namespace

std::wstring UserProgramsFolder() {
    return KnownFolder(FOLDERID_LocalAppData) + L"\\Programs";
}

std::wstring InstallFolder() {
    return UserProgramsFolder() + L"\\Corvalin";
}

std::wstring InstalledExe() {
    return InstallFolder() + L"\\Corvalin.exe";
}

std::wstring InstalledResultFile() {
    return e2e::ResultFilePathOf(InstalledExe());
}

std::wstring ShortcutPath() {
    return KnownFolder(FOLDERID_Programs) + L"\\Corvalin.lnk";
}

// A missing file gives nullopt instead of throwing, so the caller can report which shortcut is
// absent.
std::optional<TShortcut> ReadShortcut(const std::wstring& path) {
    if (!e2e::FileExists(path)) return std::nullopt;
    // Declared before the COM pointers, so it is destroyed after them: they are released while COM
    // is still initialized.
    TComScope com;
    IShellLinkW* rawLink = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&rawLink))))
        throw driver::DriverError(L"cannot create a shell link object");
    UniqueCom<IShellLinkW> link(rawLink);
    IPersistFile* rawFile = nullptr;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&rawFile))))
        throw driver::DriverError(L"a shell link cannot be loaded from a file");
    UniqueCom<IPersistFile> file(rawFile);
    if (FAILED(file->Load(path.c_str(), STGM_READ))) throw driver::DriverError(L"cannot read " + path);

    wchar_t text[MAX_PATH] = L"";
    TShortcut shortcut;
    // SLGP_RAWPATH returns the target as stored, without resolving it. Each field stays empty when
    // its call fails, and iconIndex stays -1.
    if (SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH))) shortcut.target = text;
    text[0] = L'\0';
    if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH))) shortcut.workingDirectory = text;
    text[0] = L'\0';
    if (SUCCEEDED(link->GetIconLocation(text, MAX_PATH, &shortcut.iconIndex))) shortcut.iconFile = text;
    return shortcut;
}

std::vector<TUninstallEntry> UninstallEntries(const std::wstring& displayName) {
    std::vector<TUninstallEntry> entries;
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        const UniqueKey uninstall = OpenKey(root, kUninstallKey);
        if (!uninstall) continue;
        wchar_t name[256];
        // Enumerates by index until RegEnumKeyExW stops succeeding, which ends the list. `length`
        // is in and out, so it is reset to the buffer size on each pass.
        for (DWORD i = 0;; ++i) {
            DWORD length = 256;
            if (::RegEnumKeyExW(uninstall.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            const UniqueKey entry = OpenKey(uninstall.get(), name);
            if (!entry || TextValue(entry.get(), L"DisplayName") != displayName) continue;
            entries.push_back({name, displayName, TextValue(entry.get(), L"DisplayVersion"),
                               TextValue(entry.get(), L"Publisher")});
        }
    }
    return entries;
}

bool OwnRegistryKeyExists() {
    return OpenKey(HKEY_CURRENT_USER, kOwnKey) != nullptr;
}

// Best effort: every call's failure is ignored, since each item may well be absent.
void RemoveLeftovers() {
    const std::wstring folder = InstallFolder();
    // DeleteFileW refuses read-only files, so the attribute is cleared first.
    for (const wchar_t* name : {L"Corvalin.exe", L"ReadMe.txt", L"Corvalin.out"}) {
        const std::wstring file = folder + L"\\" + name;
        ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(file.c_str());
    }
    ::RemoveDirectoryW(folder.c_str());
    ::RemoveDirectoryW(UserProgramsFolder().c_str()); // goes only when nothing else is in it
    ::DeleteFileW(ShortcutPath().c_str());
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kOwnKey);
}

bool FolderExists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Takes copies so that the trailing backslash can be dropped. For example, "C:\P\Corvalin\" and
// "c:\p\corvalin" compare equal; CompareStringOrdinal with TRUE ignores case.
bool SamePath(std::wstring a, std::wstring b) {
    for (std::wstring* path : {&a, &b})
        if (!path->empty() && path->back() == L'\\') path->pop_back();
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

} // namespace install
