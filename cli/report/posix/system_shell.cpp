/*
 * Selects the POSIX quoting rules, handed out by reference, uncopied.
 */
#include "cli/report/shell_quoting.h"

namespace tarvilon::cli {

const TShellQuoting& SystemShell() { return kPosixShell; }

}  // namespace tarvilon::cli
