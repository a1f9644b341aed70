#pragma once

#include "runtime/system/last_call.h"

namespace tarvilon {

// Repeats a call that an arriving signal interrupted.
template <typename Call>
auto RetryOnInterrupt(Call call) {
    for (;;) {
        auto result = call();
        if (result != -1 || !LastCallInterrupted()) return result;
    }
}

}  // namespace tarvilon
