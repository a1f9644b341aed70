/*
 * Joins the Win32 calls and the file system interface in one object, shared by every caller.
 */
#include "cli/file_system_calls.h"

namespace tarvilon::cli {
namespace {

class Win32FileSystemCalls final : public Win32OsCalls, public FileSystemCalls {};

}  // namespace

FileSystemCalls& SystemFileSystemCalls() {
    static Win32FileSystemCalls calls;  // stateless
    return calls;
}

}  // namespace tarvilon::cli
