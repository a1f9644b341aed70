// main() of a Win32 GUI test: the program's own application object (so its
// window, title and default error handler are the ones under test), then the
// GoogleTest cases.

#include <gtest/gtest.h>

#include "toolkit/interface/application.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    tarvilon::toolkit::TApplication application(argc, argv);
    application.SetTitle("tarvilon");
    return RUN_ALL_TESTS();
}
