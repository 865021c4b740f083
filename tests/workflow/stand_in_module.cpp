// A library that stands in for the program where Wine cannot start one: it can be loaded from a path of
// any length, and does nothing.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
