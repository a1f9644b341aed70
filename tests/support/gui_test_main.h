#pragma once
// main() of a QtTest GUI test: the program's own application object (so the
// Windows style, Qt's own dialogs and the default error handler are the ones
// under test), user settings kept out of the way, then the test object.
// QtTest's own watchdog ends a test function that runs longer than the
// suite's limit (test_time_limit.h), naming it; its default is five minutes.

#include <QByteArray>
#include <QStandardPaths>
#include <QString>
#include <QtTest>

#include <chrono>

#include "tests/support/test_time_limit.h"
#include "toolkit/application.h"

#define TARVILON_GUI_TEST_MAIN(TestObject)                                                         \
    int main(int argc, char** argv) {                                                              \
        QStandardPaths::setTestModeEnabled(true);                                                  \
        if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) {                                \
            const auto limit = std::chrono::milliseconds(tarvilon::test::TestTimeLimit()).count(); \
            qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(static_cast<qlonglong>(limit)));  \
        }                                                                                          \
        tarvilon::toolkit::TApplication application(argc, argv);                                   \
        application.SetTitle("tarvilon");                                                          \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
