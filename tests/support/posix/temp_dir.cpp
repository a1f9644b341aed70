/*
 * Gives tests a scratch folder of their own and plain helpers to read, write, link and list files.
 * Failures in setup and file access throw, while the folder's cleanup ignores errors.
 */
#include "tests/support/temp_dir.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tarvilon::test {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise the folder would land directly under the root.
    std::string templ = std::string(base && *base ? base : "/tmp") + "/tarvilon-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so path_ is taken from templ only
    // afterwards.
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::~TempDir() {
    // Passing an error_code selects the overloads that report file system errors through it
    // instead of throwing from a destructor.
    std::error_code ignored;
    // Tests may take write permission away; give it back so removal works.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

Bytes ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + name);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& name, const Bytes& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check covers both steps: writing to a stream that failed to open leaves it failed.
    if (!out) throw std::runtime_error("cannot write " + name);
}

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// access follows symbolic links, so a link whose target is missing counts as absent.
bool Exists(const std::string& name) { return access(name.c_str(), F_OK) == 0; }

std::string WithSystemSeparators(std::string name) { return name; }

void MakeHardLink(const std::string& existing, const std::string& link) {
    if (::link(existing.c_str(), link.c_str()) != 0) throw std::runtime_error("cannot link " + link);
}

Names FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) throw std::runtime_error("cannot list " + folder);
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    // readdir promises no order; sorting lets tests compare the list directly.
    std::sort(names.begin(), names.end());
    return names;
}

// Counts the entries of /proc/self/fd, or gives -1 where it cannot be opened. With only 0, 1 and 2
// open, the listing shows four, including its own descriptor, and the result is 3.
int OpenDescriptorCount() {
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return -1;
    while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') ++count;
    closedir(dir);
    return count - 1;  // the one opendir holds
}

}  // namespace tarvilon::test
