#pragma once
// A file named by -o: replaced only when the result is complete, or a device
// or pipe written directly; the runtime's replacement (runtime/replacing_file.h)
// with the command line's names in messages and its signal guard.

#include <optional>
#include <string>

#include "cli/streams/fd_stream.h"
#include "cli/output/output_destination.h"
#include "runtime/replacing_file.h"

namespace tarvilon::cli {

class ReplacingOutput final : public OutputDestination {
public:
    // `asideFolder`: where a result to be copied into the file waits when the
    // file's own folder cannot take it.
    ReplacingOutput(OsCalls& os, const std::string& name, bool sync, const std::string& asideFolder,
                    TemporaryNameGuard& guard);

    bool WritesDirectly() const { return file_->WritesDirectly(); }
    ByteSink& Sink() override { return *sink_; }
    void Commit() override;

private:
    std::string name_;
    std::optional<ReplacingFile> file_;
    std::optional<FdSink> sink_;
};

}  // namespace tarvilon::cli
