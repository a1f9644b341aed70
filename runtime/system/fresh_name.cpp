#include "runtime/system/fresh_name.h"

#include <random>

#include "runtime/system/temporary_files.h"

namespace tarvilon {
namespace {

// Names are tried until one is free; so many taken means something is wrong.
constexpr int kNameAttempts = 100;

std::string FreshName(const std::string& folder) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string name = ".tarvilon-";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return NameInFolder(folder, name);
}

}  // namespace

std::string TakeFreshName(const std::string& folder, const std::function<bool(const std::string&)>& take) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = FreshName(folder);
        if (take(name)) return name;
    }
    throw NameTaken();
}

}  // namespace tarvilon
