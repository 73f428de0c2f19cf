// Linked into every test program: a test that skips has not shown what it
// names, so it fails, here and under ctest (which would count it a pass).
#include <gtest/gtest.h>

namespace {
class SkipIsFailure : public ::testing::EmptyTestEventListener {
    // Called before the result printer's OnTestEnd, while the test is still current.
    void OnTestEnd(const ::testing::TestInfo& info) override {
        if (info.result()->Skipped()) ADD_FAILURE() << "skipped: a test that cannot run here fails";
    }
};
const bool registered = (::testing::UnitTest::GetInstance()->listeners().Append(new SkipIsFailure), true);
}  // namespace
