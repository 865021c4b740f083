/*
 * Drives msiexec from the system folder and asks Windows Installer about installed products and
 * package summaries. RunMsiexec starts the process and waits, throwing if msiexec overruns the
 * timeout. The queries return empty or nullopt when Windows Installer reports nothing.
 */
#include "windows_installer.h"

#include "driver.h"

#include <msi.h>
#include <msidefs.h>
#include <msiquery.h>

namespace install {

namespace {

// Far more than an install takes under Wine on a loaded machine (well under a second when idle).
constexpr DWORD kMsiexecTimeoutMs = 60000;

std::wstring SystemFolder() {
    wchar_t folder[MAX_PATH];
    // GetSystemDirectoryW returns 0 on failure, which yields an empty string.
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length);
}

} // namespace

DWORD RunMsiexec(const std::wstring& arguments) {
    driver::TStartOptions options;
    options.arguments = arguments;
    // A full path, so no other msiexec.exe on the search path is started.
    driver::TProcess msiexec = driver::StartProgram(SystemFolder() + L"\\msiexec.exe", options);
    const std::optional<DWORD> exitCode = msiexec.WaitForExit(kMsiexecTimeoutMs);
    if (!exitCode) throw driver::DriverError(L"msiexec " + arguments + L" has not ended in time");
    return *exitCode;
}

std::vector<std::wstring> InstalledProducts(const std::wstring& upgradeCode) {
    std::vector<std::wstring> codes;
    // 38 characters of a braced GUID plus the terminating null.
    wchar_t code[39];
    // Index i counts up until the call stops succeeding, which ends the list.
    for (DWORD i = 0; ::MsiEnumRelatedProductsW(upgradeCode.c_str(), 0, i, code) == ERROR_SUCCESS; ++i)
        codes.push_back(code);
    return codes;
}

std::optional<std::wstring> ProductInfo(const std::wstring& productCode, const wchar_t* property) {
    std::wstring value(1024, L'\0');
    DWORD size = static_cast<DWORD>(value.size());
    // On success, `size` becomes the length without the null, and the resize trims to it. A value
    // of 1024 characters or more fails and reads as nothing.
    if (::MsiGetProductInfoW(productCode.c_str(), property, value.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    value.resize(size);
    return value;
}

bool PackageNeedsNoElevation(const std::wstring& packagePath) {
    MSIHANDLE summary = 0;
    if (::MsiGetSummaryInformationW(0, packagePath.c_str(), 0, &summary) != ERROR_SUCCESS)
        throw driver::DriverError(L"cannot read the summary of " + packagePath);
    UINT type = 0;
    INT wordCount = 0;
    const UINT read =
        ::MsiSummaryInfoGetPropertyW(summary, PID_WORDCOUNT, &type, &wordCount, nullptr, nullptr, nullptr);
    ::MsiCloseHandle(summary);
    if (read != ERROR_SUCCESS)
        throw driver::DriverError(L"the summary of " + packagePath + L" has no Word Count");
    // msidbSumInfoSourceTypeLUAPackage is the Word Count bit that marks a package as needing no
    // elevation.
    return (wordCount & msidbSumInfoSourceTypeLUAPackage) != 0;
}

} // namespace install
