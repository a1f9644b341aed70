#pragma once
// main() of a QtTest GUI test: the program's own application object (so the
// Windows style, Qt's own dialogs and the default error handler are the ones
// under test), user settings kept out of the way, then the test object.

#include <QStandardPaths>
#include <QString>
#include <QtTest>

#include "toolkit/application.h"

#define TARVILON_GUI_TEST_MAIN(TestObject)                               \
    int main(int argc, char** argv) {                                    \
        QStandardPaths::setTestModeEnabled(true);                        \
        tarvilon::toolkit::TApplication application(argc, argv);         \
        application.SetTitle("tarvilon");                                \
        TestObject test;                                                 \
        return QTest::qExec(&test, argc, argv);                          \
    }
