/*
 * Writes the user's LogPixels value. TScreenResolution writes 96 back when it goes, and ignores
 * any failure there so that the destructor never throws.
 */
#include "screen_resolution.h"

#include "driver.h"

namespace e2e {

void SetScreenResolution(DWORD dpi) {
    if (::RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", REG_DWORD, &dpi,
                          sizeof dpi) != ERROR_SUCCESS)
        throw driver::DriverError(L"cannot set the screen resolution");
}

TScreenResolution::~TScreenResolution() {
    const DWORD standard = 96;
    ::RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", REG_DWORD, &standard,
                      sizeof standard);
}

} // namespace e2e
