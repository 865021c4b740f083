#pragma once
// What a built executable tells the Windows loader, read from its file: the libraries it imports and the
// dependent-load flags of its load configuration.
#include <windows.h>

#include <string>
#include <vector>

struct TPeImage {
    std::vector<std::string> imports; // the imported libraries' names, as written in the import table
    bool hasLoadConfig = false;
    WORD dependentLoadFlags = 0; // 0 when there is no load configuration or it is too short to hold them
};

// Throws driver::DriverError when the file is not a 64-bit PE image.
TPeImage ReadPeImage(const std::wstring& path);
