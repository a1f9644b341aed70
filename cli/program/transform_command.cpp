#include "cli/program/transform_command.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

#include "cli/report/cli_failure.h"
#include "cli/pipeline/byte_map_stage.h"
#include "cli/pipeline/chunk_pipeline.h"
#include "cli/pipeline/utf8_decryption.h"
#include "cli/pipeline/utf8_encryption.h"
#include "cli/streams/counted_input_source.h"
#include "cli/streams/fd_stream.h"
#include "runtime/system/unique_fd.h"
#include "cli/output/output_destination.h"
#include "cli/report/progress_line.h"
#include "cli/report/utf8_text_hint.h"
#include "cli/streams/input_start.h"
#include "cli/program/run_preconditions.h"
#include "runtime/system/file_status.h"
#include "runtime/system/retry_on_interrupt.h"
#include "runtime/system/guarded_names.h"
#include "runtime/system/input_file.h"
#include "runtime/system/input_peek.h"
#include "runtime/system/last_call.h"
#include "runtime/system/standard_streams.h"
#include "runtime/system/status.h"

namespace tarvilon::cli {
namespace {

// The input's bytes a run is expected to read, for the progress line: a count
// of single-byte characters (the enciphered side of --utf8's decryption too)
// reads at most that many; UTF-8 being enciphered is read ahead of the
// characters counted, up to all of it.
std::uint64_t BytesToRead(const TransformOptions& options, const FileStatus& input) {
    const std::uint64_t size = input.size;
    const bool utf8Input = options.utf8 && options.direction == TCipherDirection::cdEncrypt;
    const bool countLimitsReading = options.count && !utf8Input;
    return countLimitsReading ? std::min(size, *options.count) : size;
}

// The input, opened (or standard input) and its status known.
struct OpenedInput {
    std::string name;
    UniqueFd owned;  // not open for standard input
    int fd;
    FileStatus status;
};

OpenedInput OpenInput(const RunEnd& end, const CliEnvironment& environment) {
    OsCalls& os = environment.os;
    OpenedInput input{end.name, UniqueFd(os, -1), end.fd, {}};
    // A name of a descriptor (/dev/stdin, /dev/fd/N) is read through it, as
    // standard input is: from where it stands, and no further than the run
    // uses, for whoever reads it next.
    if (end.kind == RunEnd::Kind::kFile) {
        input.owned = UniqueFd(os, NamingFailures(end.path, [&] { return OpenToRead(os, end.path); }));
        input.fd = input.owned.Get();
    }
    input.status = NamingFailures(input.name, [&] { return StatusOf(os, input.fd); });
    // A folder opens on POSIX but holds no text; say so before anything is written.
    if (input.status.kind == FileStatus::Kind::kFolder) throw FileCallFailure(input.name, EISDIR);
    return input;
}

// The run's work between the input and the output, all of it done when
// this returns: one chunk pipeline (chunk_pipeline.h) through the stage the
// options ask for. Only a whole regular file, whose reads end by
// themselves, is worked on by several threads at once: its byte map is read
// ahead and written behind, each on a thread of its own, and its UTF-8
// conversions, the heavier part there, go by up to four threads taking
// turns. A pipe or a terminal gives its bytes at its writer's pace, which
// threads do not change, and a count reads no further than it uses: one
// thread does it all. A count of single-byte characters reads up to its
// first 26 at most, so a standard input shared with the next command is
// left just after them (counted_input_source.h); `peek` looks at an input
// that is no regular file for it.
void TransformStreams(const TransformOptions& options, FdSource& file, InputPeek& peek, bool regularFile,
                      ByteSink& output, const std::string& inputName) {
    const bool encrypt = options.direction == TCipherDirection::cdEncrypt;
    std::unique_ptr<ChunkStage> stage;
    if (!options.utf8)
        stage = std::make_unique<ByteMapStage>(options.direction);
    else if (encrypt)
        stage = std::make_unique<Utf8Encryption>(inputName);
    else
        stage = std::make_unique<Utf8Decryption>(inputName);

    if (options.count) {
        // The UTF-8 encryption's characters take more than a byte: it reads
        // whole chunks, and stops once it has converted enough of them.
        if (options.utf8 && encrypt) {
            RunChunkPipeline(file, *stage, output, Drive::kOneThread, options.count);
        } else {
            CountedInputSource counted(file, regularFile ? nullptr : &peek, *options.count);
            RunChunkPipeline(counted, *stage, output, Drive::kOneThread, options.count);
        }
        return;
    }
    const Drive drive = !regularFile   ? Drive::kOneThread
                        : options.utf8 ? Drive::kInTurns
                                       : Drive::kReadAheadWriteBehind;
    RunChunkPipeline(file, *stage, output, drive);
}

}  // namespace

void RunTransform(const TransformOptions& options, const RunEnds& ends, CliEnvironment& environment) {
    OsCalls& os = environment.os;
    OpenedInput opened = OpenInput(ends.input, environment);
    const std::string& inputName = opened.name;
    const int inputFd = opened.fd;
    const FileStatus& input = opened.status;

    std::optional<GuardedNames> runGuard;
    if (!environment.guard) runGuard.emplace();
    const bool throughDescriptor = ends.output.kind == RunEnd::Kind::kDescriptor;
    const OutputRequest request{.path = ends.output.path,
                                .standardOutput = throughDescriptor ? ends.output.fd : environment.output,
                                .throughDescriptor = throughDescriptor,
                                .input = input,
                                .holdUntilValid = options.utf8,
                                .sync = options.sync,
                                .spoolFolder = environment.spoolFolder,
                                .guard = environment.guard ? environment.guard : &*runGuard};
    const auto destination = OpenOutput(os, request);

    FdSource file(os, inputFd, inputName);
    if (input.kind == FileStatus::Kind::kRegular) file.ExpectSize(input.size);
    std::optional<ProgressLine> progress;
    if (ShouldShowProgress(environment.errorIsTerminal, input)) {
        progress.emplace(environment.error, BytesToRead(options, input), environment.progressClock);
        file.ReportTo(&*progress);
    }
    // A UTF-8 text enciphered byte by byte is barely enciphered: told once
    // the run is done, which it does as asked.
    std::optional<InputStart> start;
    if (!options.utf8 && options.direction == TCipherDirection::cdEncrypt) file.ShowStartTo(&start.emplace());
    InputPeek peek(os, inputFd);  // makes nothing unless a count looks
    TransformStreams(options, file, peek, input.kind == FileStatus::Kind::kRegular, destination->Sink(), inputName);
    progress.reset();
    // Everything that can fail fails before the output is made final.
    if (opened.owned.Close() != 0 && !LastCallInterrupted()) throw FileCallFailure(inputName, LastCallFailure());
    // The note is made before the output is final, as whatever can fail,
    // and written after: nothing can fail the run once its output is in place.
    std::string note;
    if (start && environment.error >= 0 && LooksLikeUtf8Text(start->Bytes()))
        note = "tarvilon-cli: " + FailureMessage(CliFailure(inputName, Translate(kUtf8TextHint))) + "\n";
    destination->Commit();
    if (!note.empty()) WriteMessage(environment.error, note);
}

}  // namespace tarvilon::cli
