// main() of the suite's GoogleTest programs without a window: GoogleTest's
// own, with the watchdog that ends a test that hangs (test_watchdog.h).

#include <gtest/gtest.h>

#include "tests/support/test_watchdog.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const tarvilon::test::TestWatchdog watchdog;
    return RUN_ALL_TESTS();
}
