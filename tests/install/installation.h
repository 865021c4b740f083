#pragma once
// Corvalin installed for the user running the test, seen from outside: where its files and its Start-menu
// shortcut are, what the shortcut points at, and its entry in Apps & features.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace install {

std::wstring UserProgramsFolder(); // %LOCALAPPDATA%\Programs
std::wstring InstallFolder();      // %LOCALAPPDATA%\Programs\Corvalin
std::wstring InstalledExe();
std::wstring InstalledResultFile(); // what a run writes beside the installed program
std::wstring ShortcutPath();        // Corvalin.lnk in the user's Start-menu programs

struct TShortcut {
    std::wstring target;
    std::wstring workingDirectory;
    std::wstring iconFile;
    int iconIndex = -1;
};
std::optional<TShortcut> ReadShortcut(const std::wstring& path);

// An entry of Apps & features: the uninstall key of an installed program.
struct TUninstallEntry {
    std::wstring key; // a Windows Installer product's is its product code
    std::wstring displayName;
    std::wstring displayVersion;
    std::wstring publisher;
};
// The entries with this display name. Windows keeps a per-user product's entry under HKCU; Wine puts it
// under HKLM: both are looked at.
std::vector<TUninstallEntry> UninstallEntries(const std::wstring& displayName);

// Whether the installation's own registry key (HKCU\Software\Corvalin) exists.
bool OwnRegistryKeyExists();

// Removes what an earlier run cut short may have left: leftover files, folders, shortcut and registry key.
// The products themselves are uninstalled with msiexec before.
void RemoveLeftovers();

bool FolderExists(const std::wstring& path);
// Compares two Windows paths as the file system does (without regard to case, a last backslash ignored).
bool SamePath(std::wstring a, std::wstring b);

} // namespace install
