#pragma once
// Holds a direct output back until the run has succeeded: the bytes wait in
// an unnamed temporary file (nothing to clean up, whatever ends the process)
// and are copied to the real output at Commit. Memory stays one chunk; the
// disk holds the result once.

#include <memory>
#include <string>

#include "cli/streams/fd_stream.h"
#include "runtime/system/unique_fd.h"
#include "cli/output/output_destination.h"
#include "runtime/system/os_calls.h"
#include "runtime/system/temporary_name_guard.h"

namespace tarvilon::cli {

class SpooledOutput final : public OutputDestination {
public:
    SpooledOutput(OsCalls& os, std::unique_ptr<OutputDestination> target, const std::string& folder,
                  TemporaryNameGuard& guard);

    ByteSink& Sink() override { return spoolSink_; }
    void Commit() override;

private:
    OsCalls& os_;
    std::unique_ptr<OutputDestination> target_;
    std::string folder_;  // names the spool in messages (a full /tmp, say)
    UniqueFd spool_;
    FdSink spoolSink_;
};

}  // namespace tarvilon::cli
