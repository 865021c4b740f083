#pragma once
// A copy of the built Corvalin in a folder of its own, as an operator unpacks it somewhere: the folder is
// made under the temporary folder with the name asked for, other files can be put beside the program, and
// everything goes when the copy does.
#include <string>
#include <vector>

namespace e2e {

class TProgramCopy {
public:
    // `folder` may hold characters PowerShell reads as a pattern (brackets) or anything else a folder may.
    // The program copied is the built one, unless another is named (a released, signed one, say).
    explicit TProgramCopy(const std::wstring& folder, const std::vector<std::wstring>& besideIt = {},
                          const std::wstring& program = {});
    ~TProgramCopy();
    TProgramCopy(const TProgramCopy&) = delete;
    TProgramCopy& operator=(const TProgramCopy&) = delete;

    const std::wstring& Folder() const { return FFolder; }
    const std::wstring& Exe() const { return FExe; }
    // The names of the files now in the folder.
    std::vector<std::wstring> Files() const;

private:
    std::wstring FRoot; // the folder made for this copy, which holds FFolder
    std::wstring FFolder;
    std::wstring FExe;
};

} // namespace e2e
