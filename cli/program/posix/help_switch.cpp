#include "cli/program/command_line.h"

namespace tarvilon::cli {

// "/?" names a file here; --help and -h are the only ways to ask.
std::string_view SystemHelpSwitch() { return {}; }

}  // namespace tarvilon::cli
