#include "runtime/system/folder_of.h"

namespace tarvilon {

std::string FolderOf(const std::string& name) {
    const std::size_t slash = name.find_last_of("\\/");
    if (slash == std::string::npos) return ".";
    // A drive's own folder keeps its slash: "C:" alone is the drive's current folder.
    return name.substr(0, slash + (slash > 0 && name[slash - 1] == ':' ? 1 : 0));
}

}  // namespace tarvilon
