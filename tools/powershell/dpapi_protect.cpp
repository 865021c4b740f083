/*
 * Encrypts text with CryptProtectData for the current user and writes the resulting blob as
 * lower-case hexadecimal. The form without entropy forwards an empty view to the entropy form,
 * which then passes no entropy at all.
 */
#include "dpapi_protect.h"

#include "system_message.h"

#include <windows.h>

#include <dpapi.h>

#include <memory>

namespace {

// Deleter that hands the output buffer of CryptProtectData back to LocalFree, which is how that
// buffer is released.
struct TLocalFree {
    void operator()(BYTE* p) const { LocalFree(p); }
};

} // namespace

TPsHostAnswer ProtectToHex(std::wstring_view plainText) {
    return ProtectToHexWithEntropy(plainText, {});
}

TPsHostAnswer ProtectToHexWithEntropy(std::wstring_view plainText, std::wstring_view entropy) {
    DATA_BLOB in{DWORD(plainText.size() * sizeof(wchar_t)),
                 reinterpret_cast<BYTE*>(const_cast<wchar_t*>(plainText.data()))};
    DATA_BLOB extra{DWORD(entropy.size() * sizeof(wchar_t)),
                    reinterpret_cast<BYTE*>(const_cast<wchar_t*>(entropy.data()))};
    DATA_BLOB out{};
    // An entropy is passed only when it is non-empty. On failure the answer carries the system's
    // message and no text.
    if (!CryptProtectData(&in, L"", entropy.empty() ? nullptr : &extra, nullptr, nullptr,
                          CRYPTPROTECT_UI_FORBIDDEN, &out))
        return {{}, SystemMessage(GetLastError())};
    const std::unique_ptr<BYTE, TLocalFree> blob(out.pbData);

    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring hex;
    hex.reserve(size_t(out.cbData) * 2);
    for (DWORD i = 0; i < out.cbData; ++i) {
        // The high nibble comes first, so the byte 0xA5 gives "a5".
        hex += kDigits[blob.get()[i] >> 4];
        hex += kDigits[blob.get()[i] & 0x0F];
    }
    return {hex, {}};
}
