/*
 * Adapts the runtime's ReplacingFile to an output destination, turning its EInOutError into a
 * failure that carries the output's name.
 */
#include "cli/output/replacing_output.h"

#include "cli/report/cli_failure.h"

namespace tarvilon::cli {

ReplacingOutput::ReplacingOutput(OsCalls& os, const std::string& name, bool sync, const std::string& asideFolder,
                                 TemporaryNameGuard& guard)
    : name_(name) {
    try {
        file_.emplace(os, name, ReplaceOptions{sync, &guard, asideFolder});
    } catch (const EInOutError& error) {
        throw FileCallFailure(name_, error);
    }
    // Made after the file, whose descriptor it writes to; declared after it too, so it is
    // destroyed first.
    sink_.emplace(os, file_->Descriptor(), name_);
}

void ReplacingOutput::Commit() {
    try {
        file_->Commit();
    } catch (const EInOutError& error) {
        throw FileCallFailure(name_, error);
    }
}

}  // namespace tarvilon::cli
