/*
 * Times the program's password proof on a blob that DPAPI makes once for the given password. It
 * repeats the proof in this process and returns each one's milliseconds, and any proof that does
 * not match throws a DriverError.
 */
#include "result_proof.h"

#include "PasswordProof.h"
#include "Win32SystemServices.h"
#include "bench_clock.h"
#include "dpapi_protect.h"
#include "driver.h"

std::vector<double> MeasureResultProof(const std::wstring& password, int runs) {
    TWin32SystemServices services;
    // Made as the substitute console's ConvertFrom-SecureString makes it.
    const TPsHostAnswer made = ProtectToHex(password);
    if (made.Failed()) throw driver::DriverError(L"CryptProtectData failed: " + made.failure);
    const std::wstring& hex = made.value;
    std::vector<double> ms;
    // Run -1 is the uncounted one, so runs = 5 makes six proofs and returns five times.
    for (int run = -1; run < runs; ++run) {
        const double start = NowMs();
        const TPasswordProof proof = ProveCryptPassword(services, hex, password);
        const double took = NowMs() - start;
        if (proof != TPasswordProof::Matches) throw driver::DriverError(L"the proof failed on its own blob");
        if (run >= 0) ms.push_back(took);
    }
    return ms;
}
