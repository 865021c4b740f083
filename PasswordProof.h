#pragma once
// The proof of a result: the encrypted password that PowerShell wrote is opened with DPAPI, as the Windows
// user who runs Corvalin, and compared with the password that was typed. A line that cannot sign in (a
// command changed on its way into the console, a console of another Windows user) is never shown.
#include "SystemServices.h"

#include <string_view>

enum class TPasswordProof {
    Matches,   // opens, as this user, to exactly the password
    Differs,   // opens, to another text
    Unreadable // does not open for this user
};

// cryptPassword is hexadecimal digits of either case, of even length (IsCryptPassword). The decrypted text
// is wiped as soon as it has been compared.
TPasswordProof ProveCryptPassword(ISystemServices& sys, std::wstring_view cryptPassword,
                                  std::wstring_view password);
