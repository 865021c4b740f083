// The executable's load configuration, for the GNU toolchain (Visual C++ makes its own and takes the flag
// from /DEPENDENTLOADFLAG). Its one setting: the libraries the loader maps for the program before any of
// its code runs are taken from the system folder only, never from the folder the program was started from
// (Windows 10 1607 and later read it). The linker does not point the image's load-configuration entry here:
// cmake/load_config.py does, after linking.
#include <windows.h>

#include <cstddef>

namespace {

// The layout of Windows' IMAGE_LOAD_CONFIG_DIRECTORY64 up to the structured-exception fields; the SDK that
// comes with MinGW-w64 still calls DependentLoadFlags "Reserved1".
struct TLoadConfig {
    DWORD Size;
    DWORD TimeDateStamp;
    WORD MajorVersion;
    WORD MinorVersion;
    DWORD GlobalFlagsClear;
    DWORD GlobalFlagsSet;
    DWORD CriticalSectionDefaultTimeout;
    ULONGLONG DeCommitFreeBlockThreshold;
    ULONGLONG DeCommitTotalFreeThreshold;
    ULONGLONG LockPrefixTable;
    ULONGLONG MaximumAllocationSize;
    ULONGLONG VirtualMemoryThreshold;
    ULONGLONG ProcessAffinityMask;
    DWORD ProcessHeapFlags;
    WORD CSDVersion;
    WORD DependentLoadFlags;
    ULONGLONG EditList;
    ULONGLONG SecurityCookie;
    ULONGLONG SEHandlerTable;
    ULONGLONG SEHandlerCount;
};
static_assert(offsetof(TLoadConfig, DependentLoadFlags) == 78 && sizeof(TLoadConfig) == 112);

} // namespace

extern "C" {
extern const TLoadConfig _load_config_used;
// Kept by the linker even though nothing refers to it: the image's load-configuration entry will.
__attribute__((used)) const TLoadConfig _load_config_used = {
    sizeof(TLoadConfig), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, LOAD_LIBRARY_SEARCH_SYSTEM32, 0, 0, 0, 0};
}
