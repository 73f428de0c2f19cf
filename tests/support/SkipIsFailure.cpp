// Linked into every test program: a test that skips has not shown what it
// names, so it fails, here and under ctest (which would count it a pass); and
// a run whose filter matches no test fails, since it has shown nothing.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstdlib>

namespace {
class SkipIsFailure : public ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest& unit) override {
        // The emulator's wrapper (tools/wine_test.sh): the environment started.
        if (const char* began = std::getenv("OC_TEST_BEGAN")) {
            HANDLE f = ::CreateFileA(began, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (f != INVALID_HANDLE_VALUE) ::CloseHandle(f);
        }
        if (unit.test_to_run_count() == 0) {
            std::printf("no test matches the filter: a run that tests nothing fails\n");
            std::fflush(stdout);
            std::exit(1);
        }
    }
    // Called before the result printer's OnTestEnd, while the test is still current.
    void OnTestEnd(const ::testing::TestInfo& info) override {
        if (info.result()->Skipped()) ADD_FAILURE() << "skipped: a test that cannot run here fails";
    }
};
const bool registered = (::testing::UnitTest::GetInstance()->listeners().Append(new SkipIsFailure), true);
}  // namespace
