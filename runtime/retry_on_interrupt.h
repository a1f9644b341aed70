#pragma once

namespace tarvilon {

// Whether the call that has just failed was interrupted by a signal and is to
// be made again (POSIX: EINTR; Windows calls are never interrupted so).
bool LastCallInterrupted();

// Repeats a call that an arriving signal interrupted.
template <typename Call>
auto RetryOnInterrupt(Call call) {
    for (;;) {
        auto result = call();
        if (result != -1 || !LastCallInterrupted()) return result;
    }
}

}  // namespace tarvilon
