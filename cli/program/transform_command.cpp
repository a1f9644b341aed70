#include "cli/program/transform_command.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include "cli/report/cli_failure.h"
#include "cli/pipeline/counted_transform.h"
#include "cli/streams/chunk_size.h"
#include "cli/streams/counted_input_source.h"
#include "cli/streams/fd_stream.h"
#include "cli/system/pipe_peek.h"
#include "cli/streams/unique_fd.h"
#include "cli/output/output_destination.h"
#include "cli/overlap/chunks_in_turn.h"
#include "cli/overlap/read_ahead_source.h"
#include "cli/overlap/write_behind_sink.h"
#include "cli/report/progress_line.h"
#include "cli/program/run_preconditions.h"
#include "cli/pipeline/utf8_decrypting_chunks.h"
#include "cli/pipeline/utf8_decrypting_sink.h"
#include "cli/pipeline/utf8_encrypting_chunks.h"
#include "cli/pipeline/utf8_encrypting_source.h"
#include "cli/pipeline/whole_transform.h"
#include "runtime/file_status.h"
#include "runtime/retry_on_interrupt.h"
#include "runtime/system/guarded_names.h"
#include "runtime/system/input_file.h"
#include "runtime/system/last_call.h"
#include "runtime/system/status.h"

namespace tarvilon::cli {
namespace {


// The input's bytes a run is expected to read, for the progress line: a count
// of single-byte characters reads at most that many.
std::uint64_t BytesToRead(const TransformOptions& options, const FileStatus& input) {
    const std::uint64_t size = input.size;
    const bool countLimitsReading = options.count && !options.utf8;
    return countLimitsReading ? std::min(size, *options.count) : size;
}

// The input, opened (or standard input) and its status known.
struct OpenedInput {
    std::string name;
    UniqueFd owned;  // not open for standard input
    int fd;
    FileStatus status;
};

OpenedInput OpenInput(const std::string& path, const CliEnvironment& environment) {
    OsCalls& os = environment.os;
    OpenedInput input{IsStandardStreamName(path) ? std::string(kStandardInputName) : path, UniqueFd(os, -1),
                      environment.input, {}};
    // A name of a descriptor (/dev/stdin, /dev/fd/N) is read through it, as
    // standard input is: from where it stands, and no further than the run
    // uses, for whoever reads it next.
    if (const std::optional<int> named = NamedDescriptor(path, environment)) {
        input.fd = *named;
    } else if (!IsStandardStreamName(path)) {
        input.owned = UniqueFd(os, NamingFailures(path, [&] { return OpenToRead(os, path); }));
        input.fd = input.owned.Get();
    }
    input.status = NamingFailures(input.name, [&] { return StatusOf(os, input.fd); });
    // A folder opens on POSIX but holds no text; say so before anything is written.
    if (input.status.kind == FileStatus::Kind::kFolder) throw FileCallFailure(input.name, EISDIR);
    return input;
}

// The UTF-8 conversions of a whole file, each thread converting chunks of
// its own (chunks_in_turn.h).
template <typename Run>
void ConvertInTurns(Run& run, ByteSource& file, ByteSink& output, ChunkCut* cut) {
    std::vector<std::unique_ptr<ChunkWork>> owned;
    std::vector<ChunkWork*> works;
    for (std::size_t i = 0; i < ThreadsForWorkInTurns(); ++i) works.push_back(owned.emplace_back(run.NewWork()).get());
    WorkInTurns(file, output, works, cut);
}

// The run's work between the input and the output, all of it done when
// this returns. Reading, the work between and writing go on at once, each
// on a thread of its own, once the run is large enough to gain by it: for
// a whole regular file. A regular file's reads end by themselves; a pipe
// or a terminal gives its bytes at its writer's pace, which threads do not
// change (measured: they made a run between pipes slower). A count of
// single-byte characters reads no further than it uses, up to its first 26
// at most, so a standard input shared with the next command is left just
// after them (counted_input_source.h); `peek` looks at an input that is no
// regular file for it.
//
// The UTF-8 conversions of a whole file go otherwise: the conversion is the
// heavier part there, so up to four threads each read, convert and write
// chunks of their own, taking turns (chunks_in_turn.h).
void TransformStreams(const TransformOptions& options, FdSource& file, PipePeek& peek, bool regularFile,
                      ByteSink& output, const std::string& inputName) {
    const Overlap overlap = regularFile && !options.count ? Overlap::kOnceLarge : Overlap::kNone;
    const bool encrypt = options.direction == TCipherDirection::cdEncrypt;
    if (options.utf8 && overlap == Overlap::kOnceLarge) {
        if (encrypt) {
            Utf8EncryptingChunks run(inputName);
            ConvertInTurns(run, file, output, &run);
        } else {
            Utf8DecryptingChunks run(inputName);
            ConvertInTurns(run, file, output, nullptr);
        }
        return;
    }
    ReadAheadSource bytesIn(file, overlap);
    WriteBehindSink bytesOut(output, overlap);
    // The UTF-8 conversions do the substitution as they convert.
    std::optional<Utf8EncryptingSource> fromUtf8;
    if (options.utf8 && encrypt) fromUtf8.emplace(bytesIn, inputName);
    std::optional<Utf8DecryptingSink> toUtf8;
    if (options.utf8 && !encrypt) toUtf8.emplace(bytesOut, inputName);

    try {
        if (options.count) {
            CountedInputSource counted(file, regularFile ? nullptr : &peek);
            ByteSource& source = fromUtf8 ? static_cast<ByteSource&>(*fromUtf8) : counted;
            ByteSink& sink = toUtf8 ? static_cast<ByteSink&>(*toUtf8) : bytesOut;
            ChunkBuffer buffer;
            TransformCounted(source, sink, *options.count,
                             options.utf8 ? std::nullopt : std::optional(options.direction), buffer.Span());
        } else if (fromUtf8) {
            PassWhole(*fromUtf8, bytesOut);
        } else if (toUtf8) {
            PassWhole(bytesIn, *toUtf8);
        } else {
            TransformWhole(bytesIn, bytesOut, options.direction);
        }
    } catch (...) {
        // The input failed (or the output did, which Finish raises again):
        // what was done before the failure still goes out, as it would
        // without the thread, for an output written as the run goes.
        bytesOut.Finish();
        throw;
    }
    bytesOut.Finish();
}

}  // namespace

void RunTransform(const TransformOptions& options, CliEnvironment& environment) {
    OsCalls& os = environment.os;
    OpenedInput opened = OpenInput(options.input, environment);
    const std::string& inputName = opened.name;
    const int inputFd = opened.fd;
    const FileStatus& input = opened.status;

    const std::optional<int> outputDescriptor = NamedDescriptor(options.output, environment);
    std::optional<GuardedNames> runGuard;
    if (!environment.guard) runGuard.emplace();
    const OutputRequest request{.path = options.output,
                                .standardOutput = outputDescriptor.value_or(environment.output),
                                .throughDescriptor = outputDescriptor.has_value(),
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
        progress.emplace(environment.error, BytesToRead(options, input));
        file.ReportTo(&*progress);
    }
    PipePeek peek(os, inputFd, inputName);  // makes nothing unless a count looks
    TransformStreams(options, file, peek, input.kind == FileStatus::Kind::kRegular, destination->Sink(), inputName);
    progress.reset();
    // Everything that can fail fails before the output is made final.
    if (opened.owned.Close() != 0 && !LastCallInterrupted()) throw FileCallFailure(inputName, LastCallFailure());
    destination->Commit();
}

}  // namespace tarvilon::cli
