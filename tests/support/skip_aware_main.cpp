// The main of a test program whose cases may be skipped on a machine that lacks what they need: a skip
// ends the program with the return code CTest is told to report as "Skipped" (SKIP_RETURN_CODE), so that
// a skip never shows as a pass.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    if (failed != 0) return failed;
    return testing::UnitTest::GetInstance()->skipped_test_count() > 0 ? 77 : 0;
}
