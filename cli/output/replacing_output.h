#pragma once
// A file named by -o: replaced only when the result is complete, or a device
// or pipe written directly; the runtime's replacement (runtime/replacing_file.h)
// with the command line's names in messages and its signal guard.

#include <optional>
#include <string>

#include "cli/input/fd_stream.h"
#include "cli/output/output_destination.h"
#include "cli/output/guarded_names.h"
#include "runtime/replacing_file.h"

namespace tarvilon::cli {

class ReplacingOutput final : public OutputDestination {
public:
    // `asideFolder`: where a result to be copied into the file waits when the
    // file's own folder cannot take it.
    ReplacingOutput(OsCalls& os, const std::string& name, bool sync, const std::string& asideFolder);

    bool WritesDirectly() const { return file_->WritesDirectly(); }
    ByteSink& Sink() override { return *sink_; }
    void Commit() override;

private:
    std::string name_;
    GuardedNames guard_;  // outlives the file and its temporary name
    std::optional<ReplacingFile> file_;
    std::optional<FdSink> sink_;
};

}  // namespace tarvilon::cli
