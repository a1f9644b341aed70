// main() of a GoogleTest GUI test, on either system: the program's own
// application object (so its window, title and default error handler are the
// ones under test), then the cases.

#include <gtest/gtest.h>

#include "toolkit/application.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    tarvilon::toolkit::TApplication application(argc, argv);
    application.SetTitle("tarvilon");
    return RUN_ALL_TESTS();
}
