#pragma once
// Names a replacement of an output must refuse before it writes anything,
// as a table: every system's (tests/runtime/replacing_file_test.cpp) and
// each system's own.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "runtime/system/exceptions.h"
#include "runtime/replacing_file.h"
#include "runtime/system/os_calls.h"
#include "tests/support/system_codes.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {

struct RefusedReplacement {
    const char* what;
    std::function<void(const TempDir&)> setUp;  // in a fresh folder
    const char* name;                           // in that folder
    SystemCode failure;
    const char* text;
};

// Each refused with its code and text, the folder as its set-up left it.
inline void ExpectEachRefusedBeforeAnythingIsWritten(std::initializer_list<RefusedReplacement> cases) {
    for (const RefusedReplacement& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.setUp(dir);
        const Names before = FolderEntries(dir.path());
        try {
            ReplacingFile file(SystemOsCalls(), dir.File(c.name));
            ADD_FAILURE() << "accepted";
        } catch (const EInOutError& error) {
            EXPECT_EQ(CodeOf(error), c.failure);
            EXPECT_EQ(error.Message(), c.text);
        }
        EXPECT_EQ(FolderEntries(dir.path()), before);
    }
}

}  // namespace tarvilon::test
