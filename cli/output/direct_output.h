#pragma once
// Standard output: written as it comes, never closed.

#include <string>

#include "cli/streams/fd_stream.h"
#include "cli/output/output_destination.h"

namespace tarvilon::cli {

class DirectOutput final : public OutputDestination {
public:
    DirectOutput(OsCalls& os, int standardOutput, std::string name) : sink_(os, standardOutput, std::move(name)) {}

    ByteSink& Sink() override { return sink_; }
    void Commit() override {}

private:
    FdSink sink_;
};

}  // namespace tarvilon::cli
