#include "PasswordProof.h"

#include <vector>

namespace {

unsigned HexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return unsigned(c - L'0');
    if (c >= L'a' && c <= L'f') return unsigned(c - L'a' + 10);
    return unsigned(c - L'A' + 10);
}

std::vector<BYTE> HexBytes(std::wstring_view hex) {
    std::vector<BYTE> bytes(hex.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = BYTE(HexValue(hex[2 * i]) << 4 | HexValue(hex[2 * i + 1]));
    return bytes;
}

// ConvertTo-SecureString keeps the string's UTF-16 code units, and DPAPI protects them little-endian.
bool SameUtf16Le(const DATA_BLOB& plain, std::wstring_view text) {
    if (plain.cbData != text.size() * 2) return false;
    unsigned char difference = 0; // every unit is looked at, whatever the first difference
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned unit = unsigned(text[i]);
        difference |= plain.pbData[2 * i] ^ (unit & 0xFF);
        difference |= plain.pbData[2 * i + 1] ^ (unit >> 8);
    }
    return difference == 0;
}

} // namespace

TPasswordProof ProveCryptPassword(ISystemServices& sys, std::wstring_view cryptPassword,
                                  std::wstring_view password) {
    std::vector<BYTE> blob = HexBytes(cryptPassword);
    DATA_BLOB encrypted{DWORD(blob.size()), blob.data()};
    DATA_BLOB plain{};
    // No prompt: a blob that would need one is not this user's everyday secret.
    if (!sys.CryptUnprotectData(&encrypted, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                                &plain))
        return TPasswordProof::Unreadable;
    const bool same = SameUtf16Le(plain, password);
    SecureZeroMemory(plain.pbData, plain.cbData);
    sys.LocalFree(plain.pbData);
    return same ? TPasswordProof::Matches : TPasswordProof::Differs;
}
