#include "result_proof.h"

#include "PasswordProof.h"
#include "Win32SystemServices.h"
#include "bench_clock.h"
#include "driver.h"

#include <memory>

namespace {

struct TLocalFree {
    void operator()(BYTE* p) const { LocalFree(p); }
};

// The result file's text for this password, as ConvertFrom-SecureString writes it.
std::wstring ProtectedHex(const std::wstring& password) {
    DATA_BLOB in{DWORD(password.size() * sizeof(wchar_t)),
                 reinterpret_cast<BYTE*>(const_cast<wchar_t*>(password.data()))};
    DATA_BLOB out{};
    if (!CryptProtectData(&in, L"", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        throw driver::DriverError(L"CryptProtectData failed");
    const std::unique_ptr<BYTE, TLocalFree> blob(out.pbData);
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring hex;
    for (DWORD i = 0; i < out.cbData; ++i) {
        hex += kDigits[blob.get()[i] >> 4];
        hex += kDigits[blob.get()[i] & 0x0F];
    }
    return hex;
}

} // namespace

std::vector<double> MeasureResultProof(const std::wstring& password, int runs) {
    TWin32SystemServices services;
    const std::wstring hex = ProtectedHex(password);
    std::vector<double> ms;
    for (int run = -1; run < runs; ++run) {
        const double start = NowMs();
        const TPasswordProof proof = ProveCryptPassword(services, hex, password);
        const double took = NowMs() - start;
        if (proof != TPasswordProof::Matches) throw driver::DriverError(L"the proof failed on its own blob");
        if (run >= 0) ms.push_back(took);
    }
    return ms;
}
