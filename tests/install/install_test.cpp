// The installer package of `make dist`, installed, run, upgraded and uninstalled with msiexec as a user
// would, without elevation. install_test.sh runs this program with Wine's menu builder turned off, and
// checks that nothing was written into the Linux user's home meanwhile.
#include "consoles.h"
#include "corvalin_app.h"
#include "corvalin_texts.h"
#include "installation.h"
#include "program_paths.h"
#include "windows_installer.h"

#include <gtest/gtest.h>
#include <msi.h>

using namespace install;

namespace {

// The L"" prefix joins the narrow macro literal into one wide literal, as the language does for
// adjacent string literals.
const std::wstring kPackage = e2e::WindowsPath(CORVALIN_MSI);
const std::wstring kOlderPackage = e2e::WindowsPath(OLDER_MSI); // the same program, as an older release
const std::wstring kMsiVersion = L"" MSI_VERSION;
const std::wstring kOlderMsiVersion = L"" OLDER_MSI_VERSION;
// Windows Installer writes GUIDs inside braces, and the build gives the upgrade code without them.
const std::wstring kUpgradeCode = L"{" UPGRADE_CODE L"}";
const std::wstring kPublisher = L"" PUBLISHER;
const std::wstring kName = L"Corvalin";

std::string IconBytes() {
    return e2e::ReadFileBytes(e2e::WindowsPath(ICON_FILE));
}

// Each test starts with Corvalin not installed, whatever an earlier run cut short left, and ends so.
class TInstall : public testing::Test {
protected:
    // Cleaning comes first, so a Programs folder still present afterwards holds something other
    // than Corvalin and is not blamed on the install.
    void SetUp() override {
        Clean();
        FUserProgramsExisted = FolderExists(UserProgramsFolder());
    }
    void TearDown() override { Clean(); }

    // The quotes keep a package path with spaces in one argument. /qn shows no user interface, so
    // msiexec never waits on a dialog.
    static DWORD Install(const std::wstring& package) { return RunMsiexec(L"/i \"" + package + L"\" /qn"); }
    static DWORD Uninstall(const std::wstring& package) { return RunMsiexec(L"/x \"" + package + L"\" /qn"); }

    // What is left of an installation whose product icon was this file, each thing named; empty when
    // nothing is.
    std::vector<std::wstring> Leftovers(const std::wstring& productIcon) const {
        std::vector<std::wstring> left;
        // Each check adds a description of what it found rather than failing, so one failed
        // expectation lists every leftover at once.
        if (FolderExists(InstallFolder())) left.push_back(L"the folder " + InstallFolder());
        if (!FUserProgramsExisted && FolderExists(UserProgramsFolder()))
            left.push_back(L"the folder " + UserProgramsFolder() + L", made by the install");
        if (e2e::FileExists(ShortcutPath())) left.push_back(L"the shortcut " + ShortcutPath());
        for (const std::wstring& code : InstalledProducts(kUpgradeCode))
            left.push_back(L"the installed product " + code);
        for (const TUninstallEntry& entry : UninstallEntries(kName))
            left.push_back(L"the Apps & features entry " + entry.key);
        if (OwnRegistryKeyExists()) left.push_back(L"the key HKCU\\Software\\Corvalin");
        // The icon's folder is the path up to its last backslash. For example,
        // "C:\x\{code}\icon.exe" gives "C:\x\{code}".
        const std::wstring iconFolder = productIcon.substr(0, productIcon.find_last_of(L'\\'));
        if (FolderExists(iconFolder)) left.push_back(L"the product icon's folder " + iconFolder);
        return left;
    }

private:
    // Consoles are killed before uninstalling. Products are removed by product code, so any
    // version carrying the upgrade code goes, whichever package installed it; RemoveLeftovers then
    // clears what msiexec left.
    static void Clean() {
        e2e::KillConsoles();
        for (const std::wstring& code : InstalledProducts(kUpgradeCode))
            RunMsiexec(L"/x " + code + L" /qn");
        RemoveLeftovers();
    }

    bool FUserProgramsExisted = false;
};

TEST_F(TInstall, InstallsForTheUserWithAStartMenuShortcutAndAnAppsEntry) {
    // Checked before installing, because the test runs without elevation.
    EXPECT_TRUE(PackageNeedsNoElevation(kPackage));
    ASSERT_EQ(Install(kPackage), 0u);

    EXPECT_EQ(e2e::ReadFileBytes(InstalledExe()), e2e::ReadFileBytes(e2e::CorvalinPath()))
        << "the program as built";
    EXPECT_TRUE(e2e::FileExists(InstallFolder() + L"\\ReadMe.txt"));

    const std::vector<std::wstring> products = InstalledProducts(kUpgradeCode);
    ASSERT_EQ(products.size(), 1u);
    const std::wstring& code = products[0];
    // The assignment type "0" means a per-user installation; "1" would mean per-machine.
    EXPECT_EQ(ProductInfo(code, INSTALLPROPERTY_ASSIGNMENTTYPE), L"0") << "installed for this user alone";
    EXPECT_EQ(ProductInfo(code, INSTALLPROPERTY_VERSIONSTRING), kMsiVersion);
    const std::optional<std::wstring> productIcon = ProductInfo(code, INSTALLPROPERTY_PRODUCTICON);
    ASSERT_TRUE(productIcon.has_value());
    EXPECT_EQ(e2e::ReadFileBytes(*productIcon), IconBytes()) << "Apps & features shows the program's icon";

    const std::vector<TUninstallEntry> entries = UninstallEntries(kName);
    ASSERT_EQ(entries.size(), 1u);
    // A Windows Installer product's Apps & features entry is keyed by its product code, so this
    // ties the entry to the product found above.
    EXPECT_EQ(entries[0].key, code);
    EXPECT_EQ(entries[0].displayVersion, kMsiVersion);
    EXPECT_EQ(entries[0].publisher, kPublisher);

    const std::optional<TShortcut> shortcut = ReadShortcut(ShortcutPath());
    ASSERT_TRUE(shortcut.has_value()) << "no " << ShortcutPath();
    EXPECT_TRUE(SamePath(shortcut->target, InstalledExe())) << shortcut->target;
    EXPECT_TRUE(SamePath(shortcut->workingDirectory, InstallFolder())) << shortcut->workingDirectory;
    EXPECT_EQ(e2e::ReadFileBytes(shortcut->iconFile), IconBytes()) << shortcut->iconFile;
    EXPECT_EQ(shortcut->iconIndex, 0);
}

TEST_F(TInstall, InstalledProgramGeneratesWithItsResultFileInItsOwnFolder) {
    ASSERT_EQ(Install(kPackage), 0u);
    // Runs the installed copy, so the result file is looked for beside it in the install folder.
    e2e::TCorvalin app({}, 1.0, InstalledExe());
    const e2e::TControls& c = app.Controls();
    // The dollar signs, quote and backtick are all special in PowerShell quoting. The decrypted
    // line must still equal the password.
    const std::wstring password = L"Pa$$w \"or`d";
    app.Enter(c.edtUsername, L"SALES\\maria");
    app.Enter(c.edtPassword, password);

    EXPECT_EQ(app.GenerateAllowingASlowConsole(), std::nullopt);
    const std::vector<std::wstring> lines = app.Lines();
    ASSERT_EQ(lines.size(), 3u) << e2e::DescribeWindowTree(app.Form());
    EXPECT_EQ(lines[0], e2e::kDomainPrefix + L"SALES");
    EXPECT_EQ(lines[1], e2e::kUsernamePrefix + L"maria");
    EXPECT_EQ(e2e::DecryptedPassword(lines[2]), password);
    EXPECT_FALSE(e2e::FileExists(InstalledResultFile())) << "the result file is deleted after reading";
}

// The sequence is: older installed, then newer installed over it, then older tried again. Each
// step is checked against the product list and the Apps & features entries.
TEST_F(TInstall, NewerPackageReplacesTheOlderInPlaceAndGoingBackIsRefused) {
    ASSERT_EQ(Install(kOlderPackage), 0u);
    const std::vector<std::wstring> older = InstalledProducts(kUpgradeCode);
    ASSERT_EQ(older.size(), 1u);
    EXPECT_EQ(ProductInfo(older[0], INSTALLPROPERTY_VERSIONSTRING), kOlderMsiVersion);

    ASSERT_EQ(Install(kPackage), 0u);
    const std::vector<std::wstring> products = InstalledProducts(kUpgradeCode);
    ASSERT_EQ(products.size(), 1u) << "one installation";
    EXPECT_NE(products[0], older[0]);
    EXPECT_EQ(ProductInfo(products[0], INSTALLPROPERTY_VERSIONSTRING), kMsiVersion);
    EXPECT_EQ(ProductInfo(older[0], INSTALLPROPERTY_VERSIONSTRING), std::nullopt) << "the older one is gone";
    const std::vector<TUninstallEntry> entries = UninstallEntries(kName);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].displayVersion, kMsiVersion);
    // Removing the older product took none of the files and the shortcut the newer one shares with it.
    EXPECT_EQ(e2e::ReadFileBytes(InstalledExe()), e2e::ReadFileBytes(e2e::CorvalinPath()));
    EXPECT_TRUE(e2e::FileExists(ShortcutPath()));

    // Installing the older package must end with a nonzero exit code and leave the installed
    // products unchanged.
    EXPECT_NE(Install(kOlderPackage), 0u) << "an older package does not replace a newer one";
    EXPECT_EQ(InstalledProducts(kUpgradeCode), products);
    EXPECT_TRUE(e2e::FileExists(InstalledExe()));
}

TEST_F(TInstall, UninstallLeavesNothingBehindNotEvenAResultFile) {
    ASSERT_EQ(Install(kPackage), 0u);
    const std::vector<std::wstring> products = InstalledProducts(kUpgradeCode);
    ASSERT_EQ(products.size(), 1u);
    const std::optional<std::wstring> productIcon = ProductInfo(products[0], INSTALLPROPERTY_PRODUCTICON);
    ASSERT_TRUE(productIcon.has_value());
    // A run cut short leaves its result file beside the program.
    e2e::WriteFileBytes(InstalledResultFile(), "01000000d08c9ddf0115d1118c7a00c04fc297eb");

    // The result file was written by hand, not by the installer, so uninstalling has to remove it
    // as well for Leftovers to come back empty.
    ASSERT_EQ(Uninstall(kPackage), 0u);
    EXPECT_EQ(Leftovers(*productIcon), std::vector<std::wstring>{});
}

} // namespace
