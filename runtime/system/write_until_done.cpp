/*
 * Runs the shared write loop over WriteSome and turns its two bad ends into exceptions; an empty
 * span returns at once, without any call to the system.
 */
#include "runtime/system/write_until_done.h"

#include "runtime/system/descriptors.h"
#include "runtime/system/last_call.h"

namespace tarvilon {

void WriteAll(OsCalls& os, int fd, std::span<const unsigned char> bytes) {
    const auto writeSome = [&](std::span<const unsigned char> rest) {
        return WriteSome(os, fd, rest.data(), rest.size());
    };
    switch (WriteUntilDone(bytes, writeSome)) {
        case WriteEnd::kDone:
            return;
        case WriteEnd::kFailed:
            throw LastCallFailure();
        case WriteEnd::kTookNothing:
            throw NothingWritten();
    }
}

}  // namespace tarvilon
