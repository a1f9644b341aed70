#include "cli/program/command_line.h"

namespace tarvilon::cli {

// As Windows' own tools take it. No file name can hold "?", so the switch
// never hides a file.
std::string_view SystemHelpSwitch() { return "/?"; }

}  // namespace tarvilon::cli
