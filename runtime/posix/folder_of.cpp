/*
 * Gives the folder part of a name: "d/a.txt" gives "d", "a.txt" gives ".".
 */
#include "runtime/system/folder_of.h"

#include <filesystem>

namespace tarvilon {

std::string FolderOf(const std::string& name) {
    const std::string folder = std::filesystem::path(name).parent_path().string();
    return folder.empty() ? "." : folder;
}

}  // namespace tarvilon
