#pragma once
#include <string>

namespace tarvilon::cli {

// What --help prints: the usage, each option, examples and the exit codes.
std::string UsageText();
// What --version prints.
std::string VersionText();

}  // namespace tarvilon::cli
