/*
 * Hands every caller the same object, which joins the POSIX calls with the file system interface.
 */
#include "cli/file_system_calls.h"

namespace tarvilon::cli {
namespace {

class PosixFileSystemCalls final : public PosixOsCalls, public FileSystemCalls {};

}  // namespace

FileSystemCalls& SystemFileSystemCalls() {
    static PosixFileSystemCalls calls;  // stateless
    return calls;
}

}  // namespace tarvilon::cli
