#pragma once
// The runtime's fault-injecting double (tests/support/fault_injecting_os_calls.h)
// with the calls only the command line makes: "map" and "unmap".

#include "cli/file_system_calls.h"
#include "tests/support/fault_injecting_os_calls.h"

namespace tarvilon::test {

class FaultInjectingFileSystemCalls final : public FaultInjectingOsCalls, public cli::FileSystemCalls {
public:
    void* MapForReading(int fd, off_t offset, std::size_t length) override;
    int Unmap(void* address, std::size_t length) override;

private:
    cli::FileSystemCalls& real_ = cli::SystemFileSystemCalls();
};

}  // namespace tarvilon::test
