#pragma once
// A regular file replaced only when complete: the bytes go to a temporary file
// in the same folder (so the rename stays on one file system), which gets the
// old file's permissions, is synced to disk, and is renamed over the target at
// Commit. Dropped uncommitted, or ended by a signal, it removes the temporary
// file and leaves the target as it was.
//
// Without the sync (--no-sync) the replacement is as safe against failures
// and signals, but a system crash soon after may leave the new file
// incomplete; large files are written at the speed of memory, not of the disk.

#include <sys/stat.h>

#include <optional>
#include <string>

#include "cli/input/fd_stream.h"
#include "cli/output/output_destination.h"
#include "cli/output/temp_file_signal_guard.h"
#include "cli/input/unique_fd.h"

namespace tarvilon::cli {

class ReplacingOutput final : public OutputDestination {
public:
    // `target` has its symbolic links resolved; `existing` is its status when
    // it exists, null for a new file. `name` is what messages call it.
    ReplacingOutput(FileSystemCalls& os, std::string target, std::string name, const struct stat* existing,
                    bool sync);
    ~ReplacingOutput() override;

    ByteSink& Sink() override { return *sink_; }
    void Commit() override;

private:
    void SyncFolder();

    FileSystemCalls& os_;
    std::string target_;
    std::string name_;
    std::string folder_;
    std::string tempPath_;
    TempFileSignalGuard signalGuard_;  // before the temporary file exists
    UniqueFd fd_;
    std::optional<FdSink> sink_;
    bool sync_;
    bool committed_ = false;
};

}  // namespace tarvilon::cli
