#pragma once
// Where the programs under test lie, as Windows paths: the build gives Unix paths, and Wine shows the
// Unix root as drive Z:.
#include <string>
#include <vector>

namespace e2e {

// A path the build gives (a Unix path), as Windows programs under Wine see it.
std::wstring WindowsPath(const char* unixPath);

std::wstring CorvalinPath();
// The substitute PowerShell console as built (the same program the session installs as powershell.exe).
std::wstring ConsolePath();
// A copy of Corvalin in a folder that cannot be written to, made before the tests that need it.
std::wstring ReadOnlyCorvalinPath();
// The libraries of the tests named like system libraries (msftedit.dll, ...), to be planted beside a copy.
std::vector<std::wstring> PlantedLibraryPaths();
// A program with a console window that is not PowerShell's.
std::wstring ForeignConsolePath();
// The result file of the Corvalin at this path: beside it, with its name and the extension ".out".
std::wstring ResultFilePathOf(const std::wstring& exe);
// The built Corvalin's result file.
std::wstring ResultFilePath();

bool FileExists(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
std::string ReadFileBytes(const std::wstring& path);

} // namespace e2e
