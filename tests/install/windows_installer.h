#pragma once
// Windows Installer as the test uses it: msiexec run on a package, as a user would, and what Windows
// Installer says about the products it has installed.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace install {

// Runs msiexec with these arguments (such as `/i "package.msi" /qn`) and waits until it has ended; its exit
// code.
DWORD RunMsiexec(const std::wstring& arguments);

// The product codes of the installed products that carry this upgrade code.
std::vector<std::wstring> InstalledProducts(const std::wstring& upgradeCode);

// A property of an installed product (one of the INSTALLPROPERTY_ names), or nothing when the product is
// not installed or has no such property.
std::optional<std::wstring> ProductInfo(const std::wstring& productCode, const wchar_t* property);

// Whether the package asks for no elevation (the summary's "Word Count" flag that per-user packages set).
bool PackageNeedsNoElevation(const std::wstring& packagePath);

} // namespace install
