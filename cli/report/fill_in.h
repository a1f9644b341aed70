#pragma once
// A message's pattern, as Translate gives it, with its places filled in:
// "%s" takes the next argument, "%2$s" the second (a translation may put the
// places in another order), "%%" is a percent sign. The arguments go in as
// they are: names quoted by the caller, numbers already written out, never
// touched by the language or the locale.

#include <initializer_list>
#include <string>
#include <string_view>

namespace tarvilon::cli {

// A place with no argument of its number is left as written, so that a
// broken translation shows itself rather than losing a name.
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> arguments);

}  // namespace tarvilon::cli
