#pragma once
// The folder that holds a name, as the system spells names: POSIX "/a/b"
// is in "/a" and "b" in "." (the current folder); Windows "C:\a\b.txt" is in
// "C:\a" and "C:\b.txt" in "C:\", either slash parting the folders. One file
// per system: runtime/posix/, runtime/win32/folder_of.cpp.

#include <string>

namespace tarvilon {

std::string FolderOf(const std::string& name);

}  // namespace tarvilon
