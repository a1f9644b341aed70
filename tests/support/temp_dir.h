#pragma once
// A fresh folder per test, removed with everything in it afterwards.

#include <string>
#include <vector>

namespace tarvilon::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

using Bytes = std::vector<unsigned char>;

Bytes ReadBytes(const std::string& name);
void WriteBytes(const std::string& name, const Bytes& bytes);
Bytes ToBytes(const std::string& text);
bool Exists(const std::string& name);
// The name with this system's separators, as its own file dialog gives a
// name back: on Windows a backslash for each slash; POSIX as it is.
std::string WithSystemSeparators(std::string name);
// A second name for an existing file.
void MakeHardLink(const std::string& existing, const std::string& link);
// Names of files, as a test lists them or expects them.
using Names = std::vector<std::string>;
// The names in a folder, sorted, "." and ".." left out.
Names FolderEntries(const std::string& folder);
// Descriptors this process has open now (a leak shows as a growing number).
int OpenDescriptorCount();

}  // namespace tarvilon::test
