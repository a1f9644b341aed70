#include "cli/descriptor_name.h"

#include <charconv>

namespace tarvilon::cli {
namespace {

// "N" of a name that is `folder` followed by the digits N and nothing else.
std::optional<int> NumberAfter(std::string_view name, std::string_view folder) {
    if (!name.starts_with(folder)) return std::nullopt;
    const std::string_view digits = name.substr(folder.size());
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

}  // namespace

std::optional<int> DescriptorNamed(std::string_view name) {
    if (name == "/dev/stdin") return 0;
    if (name == "/dev/stdout") return 1;
    if (name == "/dev/stderr") return 2;
    if (const auto number = NumberAfter(name, "/dev/fd/")) return number;
    return NumberAfter(name, "/proc/self/fd/");
}

}  // namespace tarvilon::cli
