#pragma once
// The screen resolution that programs started from now on see (the user's LogPixels setting). Every test
// sets the one it needs before it starts a program (96, unless it says otherwise), so that nothing depends
// on what an earlier test, perhaps killed half-way, left behind.
#include <windows.h>

namespace e2e {

void SetScreenResolution(DWORD dpi);

// Another resolution for the lifetime of the object; 96 again afterwards.
class TScreenResolution {
public:
    explicit TScreenResolution(DWORD dpi) { SetScreenResolution(dpi); }
    ~TScreenResolution();
    TScreenResolution(const TScreenResolution&) = delete;
    TScreenResolution& operator=(const TScreenResolution&) = delete;
};

} // namespace e2e
