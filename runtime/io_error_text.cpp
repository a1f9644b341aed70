#include "runtime/io_error_text.h"

#include <cerrno>

namespace tarvilon {

std::string IoErrorText(int errorCode) {
    switch (errorCode) {
        case ENOENT:
            return "File not found";
        case ENOTDIR:
        case ENAMETOOLONG:
            return "Invalid filename";
        case EMFILE:
        case ENFILE:
            return "Too many open files";
        case EACCES:
        case EPERM:
            return "File access denied";
        default:
            return "I/O error " + std::to_string(errorCode);
    }
}

}  // namespace tarvilon
