#pragma once
// Where a run's result goes, and how it becomes final.
//
// - A file named by -o is replaced only when the result is complete, as the
//   window replaces its output (runtime/replacing_file.h): a symbolic link is
//   followed, a device or pipe (/dev/null, a FIFO) is written directly. Until
//   then, and after any failure or a signal, the old file is as it was.
// - Standard output is written directly, and so is a descriptor named as
//   the shell names it (/dev/stdout, /dev/fd/N:
//   runtime/system/descriptor_name.h).
// - A run that can still find an error in its input after writing has begun
//   (the UTF-8 conversions) writes a direct output only once the whole result
//   is known good: first into an unnamed temporary file, then copied.
// - The output is refused when it is the input itself (the same file: the
//   same name, a symbolic or a hard link, or standard input or output
//   redirected to it; see runtime/system/file_status.h). Nothing is read or
//   written then.

#include <memory>
#include <string>

#include "cli/streams/byte_stream.h"
#include "cli/streams/standard_stream_name.h"
#include "runtime/system/file_status.h"
#include "runtime/system/os_calls.h"
#include "runtime/system/temporary_name_guard.h"

namespace tarvilon::cli {

class OutputDestination {
public:
    // Without Commit nothing of the run remains: temporary files are removed,
    // an existing file keeps its bytes.
    virtual ~OutputDestination() = default;
    virtual ByteSink& Sink() = 0;
    // Makes the output final; raises CliFailure.
    virtual void Commit() = 0;
};

struct OutputRequest {
    std::string path{kStandardStreamName};  // "-": standard output
    // Standard output's descriptor, or the one `path` names
    // (runtime/system/descriptor_name.h) when throughDescriptor is set.
    int standardOutput = 1;
    bool throughDescriptor = false;
    FileStatus input;                     // the opened input
    bool holdUntilValid = false;          // write a direct output only after success
    bool sync = true;                     // a replaced file reaches the disk before the rename
    std::string spoolFolder;              // where held output waits, and a result to be copied into -o
    TemporaryNameGuard* guard = nullptr;  // told of every temporary name; outlives the output
};

// The name of the output in messages.
std::string OutputName(const std::string& path);

std::unique_ptr<OutputDestination> OpenOutput(OsCalls& os, const OutputRequest& request);

}  // namespace tarvilon::cli
