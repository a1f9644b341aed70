// POSIX: the signal handlers are in place only while a temporary file has a
// name, which is only where the file system cannot keep it unnamed.
#include "runtime/system/guarded_names.h"

#include <optional>

#include "runtime/posix/temp_file_signal_guard.h"

namespace tarvilon {

struct GuardedNames::State {
    int depth = 0;
    std::optional<SignalsHeldBack> held;
    std::optional<TempFileSignalGuard> handlers;
};

GuardedNames::GuardedNames() : state_(std::make_unique<State>()) {}

GuardedNames::~GuardedNames() = default;

void GuardedNames::HoldBack() noexcept {
    if (state_->depth++ == 0) state_->held.emplace();
}

void GuardedNames::LetThrough() noexcept {
    if (--state_->depth == 0) state_->held.reset();
}

void GuardedNames::Watch(const std::string& path) noexcept {
    if (!state_->handlers) state_->handlers.emplace();
    state_->handlers->Watch(path);
}

void GuardedNames::Forget() noexcept { state_->handlers.reset(); }

}  // namespace tarvilon
