#pragma once
// POSIX ACLs as Linux stores them in the attributes system.posix_acl_access
// and system.posix_acl_default, for tests that set one up or read one back.

#include <sys/xattr.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "tests/support/temp_dir.h"

namespace tarvilon::test {

enum AclTag : std::uint16_t {
    kAclUserObj = 0x01,
    kAclUser = 0x02,
    kAclGroupObj = 0x04,
    kAclGroup = 0x08,
    kAclMask = 0x10,
    kAclOther = 0x20
};

struct AclEntry {
    AclTag tag;
    std::uint16_t permissions;      // rwx as 4, 2, 1
    std::uint32_t id = 0xFFFFFFFF;  // a user's, for kAclUser
};

// The stored form: a version, then each entry, little-endian.
inline Bytes AclBytes(std::initializer_list<AclEntry> entries) {
    Bytes acl;
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) acl.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    put(2, 4);
    for (const AclEntry& e : entries) {
        put(e.tag, 2);
        put(e.permissions, 2);
        put(e.id, 4);
    }
    return acl;
}

// The permissions (rwx as 4, 2, 1) of the first entry tagged `tag` in a
// stored ACL; 0 where it has none.
inline unsigned AclPermissionsOf(const Bytes& acl, AclTag tag) {
    for (std::size_t at = 4; at + 8 <= acl.size(); at += 8)
        if ((acl[at] | (acl[at + 1] << 8)) == tag) return (acl[at + 2] | (acl[at + 3] << 8)) & 07u;
    return 0;
}

// The attribute's bytes, empty where the file has none.
inline Bytes AttributeOf(const std::string& path, const char* name) {
    Bytes value(256);
    const ssize_t n = getxattr(path.c_str(), name, value.data(), value.size());
    value.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return value;
}

}  // namespace tarvilon::test
