#pragma once
// The system's guard of temporary names
// (runtime/system/temporary_name_guard.h), which the command line sets:
// whatever ends the process while a temporary file has a name of its own
// removes that name first. On POSIX that is
// every signal that ends a process (runtime/posix/temp_file_signal_guard.h);
// on Windows Ctrl+C, Ctrl+Break and the closing of the console
// (runtime/win32/guarded_names.cpp). One guard watches at a time.

#include <memory>
#include <string>

#include "runtime/system/temporary_name_guard.h"

namespace tarvilon {

class GuardedNames final : public TemporaryNameGuard {
public:
    GuardedNames();
    ~GuardedNames() override;
    GuardedNames(const GuardedNames&) = delete;
    GuardedNames& operator=(const GuardedNames&) = delete;

    void HoldBack() noexcept override;
    void LetThrough() noexcept override;
    void Watch(const std::string& path) noexcept override;
    void Forget() noexcept override;

private:
    struct State;  // the system's: made here, so that the calls above need no memory
    std::unique_ptr<State> state_;
};

}  // namespace tarvilon
