#pragma once
// The fault-injecting double of the Windows seam: real calls, except the one
// a test picks (see fault_injection.h), failing with a chosen Windows code.
//
// The kinds of call in CallLog: "open" (for reading or writing), "create",
// "read", "peek", "write", "close", "describe", "seek", "flush", "reserve", "set length", "delete on close",
// "final name", "describe name", "full name", "replace", "attributes", "set attributes", "move",
// "delete".

#include "runtime/system/os_calls.h"
#include "runtime/win32/os_calls.h"
#include "tests/support/fault_injection.h"

namespace tarvilon::test {

class FaultInjectingOsCalls : public OsCalls, public FaultInjection {
public:
    ssize_t Read(int fd, void* buffer, std::size_t size) override;
    ssize_t Peek(int fd, void* buffer, std::size_t size) override;
    ssize_t Write(int fd, const void* buffer, std::size_t size) override;
    int Close(int fd) override;
    int Describe(int fd, FileInformation* information) override;
    std::int64_t Seek(int fd, std::int64_t offset, int whence) override;
    int Flush(int fd) override;
    int Reserve(int fd, std::int64_t length) override;
    int SetLength(int fd, std::int64_t length) override;
    int SetDeleteOnClose(int fd, bool deleteOnClose) override;
    int FinalName(int fd, std::string* name) override;
    int OpenForReading(const char* name) override;
    int OpenForWriting(const char* name) override;
    int CreateNew(const char* name) override;
    int DescribeName(const char* name, FileInformation* information) override;
    int FullName(const char* name, std::string* full) override;
    int Replace(const char* target, const char* replacement) override;
    int Attributes(const char* name, std::uint32_t* attributes) override;
    int SetAttributes(const char* name, std::uint32_t attributes) override;
    int Move(const char* from, const char* to) override;
    int Delete(const char* name) override;

private:
    OsCalls& real_ = SystemOsCalls();
};

}  // namespace tarvilon::test
