#include "tests/support/system_codes.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace tarvilon::test {

System ThisSystem() { return System::kWindows; }

SystemCode SharingViolation() { return {ERROR_SHARING_VIOLATION, ErrorCodeKind::kWindows}; }
SystemCode FileNotFound() { return {ERROR_FILE_NOT_FOUND, ErrorCodeKind::kWindows}; }
SystemCode PathNotFound() { return {ERROR_PATH_NOT_FOUND, ErrorCodeKind::kWindows}; }
SystemCode FolderAsFile() { return {ERROR_ACCESS_DENIED, ErrorCodeKind::kWindows}; }
SystemCode AccessDenied() { return {ERROR_ACCESS_DENIED, ErrorCodeKind::kWindows}; }
SystemCode DiskFull() { return {ERROR_DISK_FULL, ErrorCodeKind::kWindows}; }
SystemCode DeviceFailure() { return {ERROR_WRITE_FAULT, ErrorCodeKind::kWindows}; }
SystemCode ReadOnlyFileSystem() { return {ERROR_WRITE_PROTECT, ErrorCodeKind::kWindows}; }

std::optional<SystemCode> Interrupted() { return std::nullopt; }

bool UnnamedFilesMayBeMissing() { return false; }
void RefuseUnnamedFiles(FaultInjectingOsCalls&, int) { ADD_FAILURE() << "Windows always has unnamed files"; }
bool UnnamedFilesShowInTheirFolder() { return true; }

std::string NullDevice() { return "NUL"; }

// These have to match the kinds FaultInjectingOsCalls reports for Replace and Move.
std::set<std::string> PuttingInPlaceCalls() { return {"replace", "move"}; }
std::string RemovingCall() { return "delete"; }

}  // namespace tarvilon::test
