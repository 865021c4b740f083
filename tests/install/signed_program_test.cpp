// A released Corvalin.exe, signed with Authenticode, runs a whole Generate as the built one does: the
// signature changes nothing of its behaviour. The program to run is named by SIGNED_CORVALIN (a Windows
// path), set by signing_test.sh, which made it.
#include "corvalin_app.h"
#include "e2e_expect.h"
#include "e2e_fixture.h"
#include "program_copy.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace e2e;

namespace {

using TSignedProgram = TCorvalinTest;

TEST_F(TSignedProgram, RunsAWholeGenerate) {
    const wchar_t* signed_ = _wgetenv(L"SIGNED_CORVALIN");
    ASSERT_NE(signed_, nullptr) << "SIGNED_CORVALIN names no program";
    const TProgramCopy copy(L"Signed", {}, signed_);
    TCorvalin app(TEnvironment{}, 1.0, copy.Exe());
    FillIn(app);
    EXPECT_EQ(app.GenerateAllowingASlowConsole(), std::nullopt);
    ExpectSuccess(app);
}

} // namespace
