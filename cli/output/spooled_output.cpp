/*
 * Bytes written through the sink gather behind the spool's descriptor. Commit rewinds it, copies
 * it chunk by chunk into the target's sink, closes it and only then commits the target, so a
 * failure on the way leaves the target uncommitted.
 */
#include "cli/output/spooled_output.h"

#include <stdio.h>

#include <vector>

#include "cli/report/cli_failure.h"
#include "cli/streams/chunk_size.h"
#include "runtime/system/retry_on_interrupt.h"
#include "runtime/system/descriptors.h"
#include "runtime/system/last_call.h"
#include "runtime/temporary_file.h"

namespace tarvilon::cli {
namespace {

UniqueFd OpenSpool(OsCalls& os, const std::string& folder, TemporaryNameGuard& guard) {
    try {
        return CreateUnnamedFile(os, folder, &guard);
    } catch (const EInOutError& error) {
        throw FileCallFailure(folder, error);
    }
}

}  // namespace

SpooledOutput::SpooledOutput(OsCalls& os, std::unique_ptr<OutputDestination> target, const std::string& folder,
                             TemporaryNameGuard& guard)
    : os_(os),
      target_(std::move(target)),
      folder_(folder),
      spool_(OpenSpool(os, folder, guard)),
      spoolSink_(os, spool_.Get(), folder) {}

void SpooledOutput::Commit() {
    // Sink and source share one descriptor and so one offset, which stands past the last byte
    // written: without the seek the first read would return 0 and nothing would be copied.
    if (RetryOnInterrupt([&] { return Seek(os_, spool_.Get(), 0, SEEK_SET); }) != 0)
        throw FileCallFailure(folder_, LastCallFailure());
    FdSource spool(os_, spool_.Get(), folder_);
    std::vector<unsigned char> buffer(kChunkSize);
    while (const std::size_t got = spool.Read(buffer)) target_->Sink().Write(std::span(buffer).first(got));
    if (spool_.Close() != 0 && !LastCallInterrupted()) throw FileCallFailure(folder_, LastCallFailure());
    target_->Commit();
}

}  // namespace tarvilon::cli
