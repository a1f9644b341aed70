/*
 * Stands between the code under test and the real Windows calls, so that a test can make a chosen
 * call fail. Nearly every method first asks ShouldFail or ShouldFailOn, giving the kind of call as
 * a string and the file it concerns. If the answer is yes it returns -1 and the real call is not
 * made; otherwise the real result goes back through Ran. Write and Close instead hand the real
 * call to a helper as a callable.
 */
#include "tests/support/win32/fault_injecting_os_calls.h"

#include <windows.h>

namespace tarvilon::test {

// Windows keeps the last error per thread, so this has to run on the thread that will read the
// code, with no other system call in between.
void SetLastCallFailure(int errorCode) { ::SetLastError(static_cast<DWORD>(errorCode)); }

// On an injected failure the buffer is left untouched.
ssize_t FaultInjectingOsCalls::Read(int fd, void* buffer, std::size_t size) {
    return ShouldFailOn("read", fd) ? -1 : Ran(real_.Read(fd, buffer, size));
}

ssize_t FaultInjectingOsCalls::Peek(int fd, void* buffer, std::size_t size) {
    return ShouldFailOn("peek", fd) ? -1 : Ran(real_.Peek(fd, buffer, size));
}

ssize_t FaultInjectingOsCalls::Write(int fd, const void* buffer, std::size_t size) {
    // The count is a parameter so that the helper can ask for less than `size`: called with 4 for
    // a size of 10, the lambda writes the first 4 bytes. It captures by reference, so it must not
    // outlive this call.
    return WriteWithFaults(fd, size, [&](std::size_t bytes) { return real_.Write(fd, buffer, bytes); });
}

int FaultInjectingOsCalls::Close(int fd) {
    return CloseWithFaults(fd, [&] { return real_.Close(fd); });
}

int FaultInjectingOsCalls::Describe(int fd, FileInformation* information) {
    return ShouldFailOn("describe", fd) ? -1 : Ran(real_.Describe(fd, information));
}
std::int64_t FaultInjectingOsCalls::Seek(int fd, std::int64_t offset, int whence) {
    return ShouldFailOn("seek", fd) ? -1 : Ran(real_.Seek(fd, offset, whence));
}
int FaultInjectingOsCalls::Flush(int fd) { return ShouldFailOn("flush", fd) ? -1 : Ran(real_.Flush(fd)); }
int FaultInjectingOsCalls::Reserve(int fd, std::int64_t length) {
    return ShouldFailOn("reserve", fd) ? -1 : Ran(real_.Reserve(fd, length));
}
int FaultInjectingOsCalls::SetLength(int fd, std::int64_t length) {
    return ShouldFailOn("set length", fd) ? -1 : Ran(real_.SetLength(fd, length));
}
int FaultInjectingOsCalls::SetDeleteOnClose(int fd, bool deleteOnClose) {
    return ShouldFailOn("delete on close", fd) ? -1 : Ran(real_.SetDeleteOnClose(fd, deleteOnClose));
}
int FaultInjectingOsCalls::FinalName(int fd, std::string* name) {
    return ShouldFailOn("final name", fd) ? -1 : Ran(real_.FinalName(fd, name));
}
// Shares the kind "open" with OpenForWriting, so the kind alone does not tell the two apart.
int FaultInjectingOsCalls::OpenForReading(const char* name) {
    return ShouldFail("open", name) ? -1 : Ran(Opened(real_.OpenForReading(name), name));
}
int FaultInjectingOsCalls::OpenForWriting(const char* name) {
    return ShouldFail("open", name) ? -1 : Ran(Opened(real_.OpenForWriting(name), name));
}
int FaultInjectingOsCalls::CreateNew(const char* name) {
    return ShouldFail("create", name) ? -1 : Ran(Opened(real_.CreateNew(name), name));
}
int FaultInjectingOsCalls::DescribeName(const char* name, FileInformation* information) {
    return ShouldFail("describe name", name) ? -1 : Ran(real_.DescribeName(name, information));
}
int FaultInjectingOsCalls::FullName(const char* name, std::string* full) {
    return ShouldFail("full name", name) ? -1 : Ran(real_.FullName(name, full));
}
// Matched by the target's name, not the replacement's.
int FaultInjectingOsCalls::Replace(const char* target, const char* replacement) {
    return ShouldFail("replace", target) ? -1 : Ran(real_.Replace(target, replacement));
}
int FaultInjectingOsCalls::Attributes(const char* name, std::uint32_t* attributes) {
    return ShouldFail("attributes", name) ? -1 : Ran(real_.Attributes(name, attributes));
}
int FaultInjectingOsCalls::SetAttributes(const char* name, std::uint32_t attributes) {
    return ShouldFail("set attributes", name) ? -1 : Ran(real_.SetAttributes(name, attributes));
}
// Matched by the new name; a fault set for `from` does not fire here.
int FaultInjectingOsCalls::Move(const char* from, const char* to) {
    return ShouldFail("move", to) ? -1 : Ran(real_.Move(from, to));
}
int FaultInjectingOsCalls::Delete(const char* name) {
    return ShouldFail("delete", name) ? -1 : Ran(real_.Delete(name));
}

}  // namespace tarvilon::test
