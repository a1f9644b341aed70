#include "runtime/posix/attribute_copy.h"

#include <cerrno>
#include <string_view>
#include <vector>

#include "runtime/system/exceptions.h"
#include "runtime/posix/os_calls.h"
#include "runtime/system/retry_on_interrupt.h"

namespace tarvilon {
namespace {

// The file system holds no such attributes, or the user may not touch this one.
bool LeftOut(int errorCode) {
    return errorCode == ENOTSUP || errorCode == EOPNOTSUPP || errorCode == EPERM || errorCode == EACCES;
}

// Asks `call` (a list or a get) for its size first, then for the bytes; a
// value that grew in between is asked for again. False when left out.
template <typename Call>
bool ReadWhole(std::vector<char>& bytes, Call call) {
    for (;;) {
        const ssize_t size = RetryOnInterrupt([&] { return call(nullptr, 0); });
        if (size < 0) {
            if (LeftOut(errno) || errno == ENODATA) return false;  // ENODATA: removed meanwhile
            throw EInOutError(errno);
        }
        bytes.resize(static_cast<std::size_t>(size));
        const ssize_t got = RetryOnInterrupt([&] { return call(bytes.data(), bytes.size()); });
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno == ERANGE) continue;
        if (LeftOut(errno) || errno == ENODATA) return false;
        throw EInOutError(errno);
    }
}

}  // namespace

void CopyAttributes(OsCalls& os, int from, int to) {
    std::vector<char> names;
    if (!ReadWhole(names, [&](char* buffer, std::size_t size) { return os.ListAttributes(from, buffer, size); }))
        return;
    std::vector<char> value;
    for (std::size_t start = 0; start < names.size();) {
        const std::string_view name(names.data() + start);  // the list is names ending in NUL
        start += name.size() + 1;
        if (name.empty()) continue;
        if (!ReadWhole(value, [&](char* buffer, std::size_t size) {
                return os.GetAttribute(from, name.data(), buffer, size);
            }))
            continue;
        if (RetryOnInterrupt([&] { return os.SetAttribute(to, name.data(), value.data(), value.size()); }) != 0 &&
            !LeftOut(errno))
            throw EInOutError(errno);
    }
}

}  // namespace tarvilon
