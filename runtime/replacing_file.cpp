#include "runtime/replacing_file.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

#include "runtime/system/exceptions.h"
#include "runtime/system/retry_on_interrupt.h"
#include "runtime/system/descriptors.h"
#include "runtime/system/last_call.h"
#include "runtime/system/status.h"
#include "runtime/system/temporary_files.h"
#include "runtime/system/termination_held.h"
#include "runtime/system/write_until_done.h"

namespace tarvilon {
namespace {

constexpr std::size_t kCopyChunk = std::size_t{256} << 10;

}  // namespace

ReplacingFile::ReplacingFile(OsCalls& os, const std::string& name, const ReplaceOptions& options)
    : os_(os), options_(options), existing_(os), output_{UniqueFd(os, -1), {}, false} {
    try {
        Prepare(name);
    } catch (...) {
        output_.fd.Reset();  // a temporary file marked to go goes with its descriptor
        RemoveTemporaryName(os_, output_, options_.guard);
        throw;
    }
}

void ReplacingFile::Prepare(const std::string& name) {
    existing_.Open(name);
    if (existing_.WrittenDirectly()) {
        output_.fd = std::move(existing_.File());
        way_ = Way::kDirect;
        return;
    }
    // Every other name of the file must see the new bytes.
    if (existing_.Links() > 1) way_ = Way::kCopyIn;
    try {
        output_ = CreateTemporaryFile(os_, existing_.Folder(), options_.guard);
    } catch (const EInOutError& error) {
        // A file the user may write, in a folder the user may not add to:
        // written in place, as `>` writes it.
        if (!existing_.File().IsOpen() || !RefusedByFolder(error)) throw;
        way_ = Way::kCopyIn;
        output_.fd = CreateUnnamedFile(os_, options_.asideFolder, options_.guard);
    }
    // An owner the user cannot give (another user's file) would change hands
    // by the rename: then the result is copied in instead.
    if (way_ == Way::kRename && !existing_.Adopt(output_.fd.Get())) way_ = Way::kCopyIn;
    if (way_ == Way::kCopyIn) MakeAside();
}

// A result to be copied needs no name: where it has one, it goes at once.
void ReplacingFile::MakeAside() {
    if (!output_.nameStays) return;
    HeldBack held(options_.guard);
    if (RetryOnInterrupt([&] { return RemoveName(os_, output_.name); }) != 0) throw LastCallFailure();
    if (options_.guard) options_.guard->Forget();
    output_.name.clear();
    output_.nameStays = false;
}

ReplacingFile::~ReplacingFile() {
    if (!committed_) {
        output_.fd.Reset();
        RemoveTemporaryName(os_, output_, options_.guard);
    }
}

void ReplacingFile::Commit() {
    switch (way_) {
        case Way::kDirect:
            // A device may report a failed write only at close.
            if (output_.fd.Close() != 0 && !LastCallInterrupted()) throw LastCallFailure();
            break;
        case Way::kRename:
            CommitByRename();
            break;
        case Way::kCopyIn:
            CommitByCopy();
            break;
    }
    committed_ = true;
}

void ReplacingFile::CommitByRename() {
    existing_.ReadyToReplace(output_.fd.Get(), options_.sync);
    {
        HeldBack held(options_.guard);
        if (!output_.nameStays) NameTemporaryFile(os_, output_, existing_.Folder(), options_.guard);
        if (output_.fd.Close() != 0 && !LastCallInterrupted()) throw LastCallFailure();
        existing_.ReplaceBy(output_.name);
        if (options_.guard) options_.guard->Forget();
        output_.name.clear();
        output_.nameStays = false;
        committed_ = true;
    }
    // From here on the output is final; what follows cannot take it back.
    existing_.Settle(options_.sync);
}

// Not atomic: a failure or a crash during the copy leaves the old file
// partly rewritten.
void ReplacingFile::CommitByCopy() {
    const int from = output_.fd.Get(), to = existing_.File().Get();
    const auto size = static_cast<std::int64_t>(StatusOf(os_, from).size);
    // Room first, so that a full disk fails before the old file is touched.
    if (size > 0) ReserveRoom(os_, to, size);
    if (RetryOnInterrupt([&] { return Seek(os_, from, 0, SEEK_SET); }) != 0 ||
        RetryOnInterrupt([&] { return Seek(os_, to, 0, SEEK_SET); }) != 0)
        throw LastCallFailure();
    std::vector<unsigned char> chunk(kCopyChunk);
    // From the first byte written into the old file until it is closed, a
    // signal would leave it half new, half old.
    const TerminationHeld held;
    for (;;) {
        const std::ptrdiff_t got = RetryOnInterrupt([&] { return ReadSome(os_, from, chunk.data(), chunk.size()); });
        if (got < 0) throw LastCallFailure();
        if (got == 0) break;
        WriteAll(os_, to, std::span(chunk).first(static_cast<std::size_t>(got)));
    }
    SetLength(os_, to, size);
    if (options_.sync) SyncFile(os_, to);
    if (output_.fd.Close() != 0 && !LastCallInterrupted()) throw LastCallFailure();
    if (existing_.File().Close() != 0 && !LastCallInterrupted()) throw LastCallFailure();
}

}  // namespace tarvilon
