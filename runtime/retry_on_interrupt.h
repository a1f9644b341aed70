#pragma once

#include <cerrno>

namespace tarvilon {

// Repeats a call that an arriving signal interrupted.
template <typename Call>
auto RetryOnInterrupt(Call call) {
    for (;;) {
        auto result = call();
        if (result != -1 || errno != EINTR) return result;
    }
}

}  // namespace tarvilon
