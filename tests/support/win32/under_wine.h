#pragma once
// Whether the tests run under wine rather than Windows. Some behaviour of
// Windows wine does not have; each test that depends on it says why it is
// skipped there, so that the list of wine's gaps is explicit:
// - a symbolic link: GetFinalPathNameByHandleW names the link, not the file
//   it leads to (and it names no file whose name is longer than MAX_PATH:
//   runtime/win32/old_output.cpp works round that);
// - a read-only file as root: wine leaves the check to Linux, which lets root
//   write any file.

#include <windows.h>

namespace tarvilon::test {

inline bool UnderWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace tarvilon::test
