#pragma once
// Someone who removes a named temporary file when the process is ended while
// the name exists: the command line's signal handlers. The file layer names
// a temporary file only where the file system cannot keep it unnamed; it
// tells the guard each name it gives and takes away, and makes each such
// change between HoldBack and LetThrough, so that nothing can end the process
// between a change of name and the guard's knowing of it. Without a guard
// (the window) these steps just happen.

#include <string>

namespace tarvilon {

class TemporaryNameGuard {
public:
    virtual ~TemporaryNameGuard() = default;
    // Nested calls are allowed; what was held back arrives at the outermost
    // LetThrough.
    virtual void HoldBack() noexcept = 0;
    virtual void LetThrough() noexcept = 0;
    // The temporary file is called `path` now (shorter than PATH_MAX, or the
    // system would not have made it).
    virtual void Watch(const std::string& path) noexcept = 0;
    // It has no name of its own any more (removed, or renamed into place).
    virtual void Forget() noexcept = 0;
};

// Holds a guard's signals back for a scope; does nothing without a guard.
class HeldBack {
public:
    explicit HeldBack(TemporaryNameGuard* guard) noexcept : guard_(guard) {
        if (guard_) guard_->HoldBack();
    }
    ~HeldBack() {
        if (guard_) guard_->LetThrough();
    }
    HeldBack(const HeldBack&) = delete;
    HeldBack& operator=(const HeldBack&) = delete;

private:
    TemporaryNameGuard* guard_;
};

}  // namespace tarvilon
