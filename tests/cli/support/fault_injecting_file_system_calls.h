#pragma once
// The runtime's fault-injecting double (tests/support/fault_injecting_os_calls.h)
// as the command line's seam.

#include "cli/file_system_calls.h"
#include "tests/support/fault_injecting_os_calls.h"

namespace tarvilon::test {

class FaultInjectingFileSystemCalls final : public FaultInjectingOsCalls, public cli::FileSystemCalls {};

}  // namespace tarvilon::test
