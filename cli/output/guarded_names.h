#pragma once
// The command line's guard of temporary names (runtime/temporary_name_guard.h):
// whatever ends the process while a temporary file has a name of its own
// removes that name first. On POSIX that is every signal that ends a process
// (cli/posix/temp_file_signal_guard.h); on Windows Ctrl+C, Ctrl+Break and
// the closing of the console (cli/win32/guarded_names.cpp). One guard
// watches at a time.

#include <memory>
#include <string>

#include "runtime/temporary_name_guard.h"

namespace tarvilon::cli {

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

// The process's one guard, which the process's environment hands to every
// run (run_cli.h): the system's handlers are the process's, so two guards
// would each take them from the other.
TemporaryNameGuard& ProcessGuard();

}  // namespace tarvilon::cli
