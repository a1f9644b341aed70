#include "cli/output/spooled_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "cli/input/chunk_size.h"
#include "cli/cli_failure.h"
#include "runtime/retry_on_interrupt.h"
#include "cli/output/temp_file_signal_guard.h"

namespace tarvilon::cli {
namespace {

UniqueFd OpenUnnamedFile(FileSystemCalls& os, const std::string& folder) {
    int fd = RetryOnInterrupt(
        [&] { return os.Open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC | O_EXCL, 0600); });
    if (fd >= 0) return UniqueFd(os, fd);
    // A file system without O_TMPFILE: a named file, removed at once.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) throw FileCallFailure(folder, errno);
    std::string path = folder + "/.tarvilon-cli-XXXXXX";
    SignalsHeldBack held;
    fd = os.MakeTemp(path.data());
    if (fd < 0) throw FileCallFailure(folder, errno);
    UniqueFd file(os, fd);
    if (os.Unlink(path.c_str()) != 0) throw FileCallFailure(folder, errno);
    return file;
}

}  // namespace

SpooledOutput::SpooledOutput(FileSystemCalls& os, std::unique_ptr<OutputDestination> target,
                             const std::string& folder)
    : os_(os),
      target_(std::move(target)),
      folder_(folder),
      spool_(OpenUnnamedFile(os, folder)),
      spoolSink_(os, spool_.Get(), folder) {}

void SpooledOutput::Commit() {
    if (os_.Seek(spool_.Get(), 0, SEEK_SET) != 0) throw FileCallFailure(folder_, errno);
    FdSource spool(os_, spool_.Get(), folder_);
    std::vector<unsigned char> buffer(kChunkSize);
    while (const std::size_t got = spool.Read(buffer)) target_->Sink().Write(std::span(buffer).first(got));
    target_->Commit();
}

}  // namespace tarvilon::cli
