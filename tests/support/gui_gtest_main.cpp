// main() of a GoogleTest GUI test, on either system: the program's own
// application object (so its window, title and default error handler are the
// ones under test), then the cases, each watched (test_watchdog.h).

#include <gtest/gtest.h>

#include "tests/support/test_watchdog.h"
#include "toolkit/application.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    tarvilon::toolkit::TApplication application(argc, argv);
    application.SetTitle("tarvilon");
    const tarvilon::test::TestWatchdog watchdog;
    return RUN_ALL_TESTS();
}
