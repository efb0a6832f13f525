// The test entry point: a test that logs an error it did not expect fails.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/core/log.h"

namespace {

bool unexpectedErrors = false;

class FailOnLoggedError : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { plat::ResetErrorCount(); }
    void OnTestEnd(const testing::TestInfo& info) override {
        if (plat::LoggedErrorCount() == 0) return;
        unexpectedErrors = true;
        std::fprintf(stderr, "FAILED: %s.%s logged errors that it did not expect\n", info.test_suite_name(),
                     info.name());
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FailOnLoggedError);
    int result = RUN_ALL_TESTS();
    return result != 0 || unexpectedErrors ? 1 : 0;
}
