#pragma once
// Standard output, or a device or pipe named by -o: written as it comes.

#include <string>

#include "cli/input/fd_stream.h"
#include "cli/output/output_destination.h"
#include "cli/input/unique_fd.h"

namespace tarvilon::cli {

class DirectOutput final : public OutputDestination {
public:
    // Standard output: written, never closed.
    DirectOutput(OsCalls& os, int standardOutput, std::string name)
        : owned_(os, -1), sink_(os, standardOutput, std::move(name)) {}
    // A named device or pipe: opened here, closed at Commit.
    DirectOutput(OsCalls& os, UniqueFd opened, std::string name)
        : owned_(std::move(opened)), sink_(os, owned_.Get(), name), name_(std::move(name)) {}

    ByteSink& Sink() override { return sink_; }
    void Commit() override;

private:
    UniqueFd owned_;
    FdSink sink_;
    std::string name_;
};

}  // namespace tarvilon::cli
