#pragma once
// A file read back through a text stream, as the program reads its input.

#include "runtime/text_file.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {

// The first `reads` bytes TextFile gives of `name`: past the end, 26 each.
inline Bytes ReadThroughTextFile(const std::string& name, int reads) {
    TextFile file;
    file.Reset(name);
    Bytes got;
    for (int i = 0; i < reads; ++i) got.push_back(file.Read());
    file.Close();
    return got;
}

}  // namespace tarvilon::test
