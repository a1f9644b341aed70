// The program started the way careless scripts and hostile names start it:
// empty names, closed standard streams, names holding control characters,
// an option given twice, calls failing with a bare number, a folder deeper
// than a path can name. Each ends with its exit code and one clear line, and
// nothing in the folder is touched.

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/cli/support/run_program.h"
#include "tests/support/posix/file_events.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

const std::string kFixtures = TARVILON_CLI_FIXTURES;
const std::string kTry = "Try 'tarvilon-cli --help' for more information.\n";

using Files = std::map<std::string, std::string>;

// Every entry of a folder with what it holds: a file its bytes, a link where
// it leads.
Files Snapshot(const std::string& folder) {
    Files files;
    for (const std::string& name : FolderEntries(folder)) {
        const std::string path = folder + "/" + name;
        struct stat info {};
        lstat(path.c_str(), &info);
        if (S_ISLNK(info.st_mode)) {
            char target[256] = {};
            files[name] = "-> " + std::string(target, readlink(path.c_str(), target, sizeof target));
        } else {
            const Bytes bytes = ReadBytes(path);
            files[name] = std::string(bytes.begin(), bytes.end());
        }
    }
    return files;
}

// A folder for one run, the program working in it: "in.txt" (a Windows-1251
// letter, also on standard input, so that reading it by mistake shows),
// "keep.enc" (an earlier output) and "loop", a link to itself.
class RunFolder {
public:
    RunFolder() {
        WriteBytes(dir_.File("in.txt"), ReadBytes(kFixtures + "/letter-1251.txt"));
        WriteBytes(dir_.File("keep.enc"), ToBytes("earlier output"));
        if (symlink("loop", dir_.File("loop").c_str()) != 0) throw std::runtime_error("cannot make the link 'loop'");
        fd_ = open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    ~RunFolder() { close(fd_); }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    ProgramResult Run(const std::vector<std::string>& arguments, const std::vector<int>& closed) const {
        ProgramIo io = InputFrom(dir_.File("in.txt"));
        io.closed = closed;
        io.workingFolder = fd_;
        return RunCliProgram(arguments, io);
    }
    std::string File(const std::string& name) const { return dir_.File(name); }
    Files Contents() const { return Snapshot(dir_.path()); }

private:
    TempDir dir_;
    int fd_ = -1;
};

TEST(HostileInvocationTest, EachIsRefusedWithOneClearLineAndNothingIsTouched) {
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::vector<int> closed;  // standard descriptors closed at the start
        int exitCode;
        std::string error;  // standard error, whole; "" when it is closed
    } cases[] = {
        {"an empty input name is no file, not standard input",
         {"decrypt", "-o", "keep.enc", ""},
         {},
         1,
         "tarvilon-cli: '': File not found\n"},
        {"an empty input name after --",
         {"decrypt", "-o", "keep.enc", "--", ""},
         {},
         1,
         "tarvilon-cli: '': File not found\n"},
        {"an empty output name is no file, not standard output",
         {"encrypt", "-o", "", "in.txt"},
         {},
         1,
         "tarvilon-cli: '': File not found\n"},
        {"an empty output name attached",
         {"encrypt", "--output=", "in.txt"},
         {},
         1,
         "tarvilon-cli: '': File not found\n"},

        {"standard output closed",
         {"encrypt", "in.txt"},
         {1},
         1,
         "tarvilon-cli: standard output: Bad file descriptor\n"},
        {"standard output closed, the output held back",
         {"decrypt", "--utf8", "in.txt"},
         {1},
         1,
         "tarvilon-cli: standard output: Bad file descriptor\n"},
        {"standard output closed, help asked for",
         {"--help"},
         {1},
         1,
         "tarvilon-cli: standard output: Bad file descriptor\n"},
        {"standard input closed",
         {"encrypt", "-o", "keep.enc"},
         {0},
         1,
         "tarvilon-cli: standard input: Bad file descriptor\n"},
        {"standard input and output closed",
         {"encrypt"},
         {0, 1},
         1,
         "tarvilon-cli: standard input: Bad file descriptor\n"},
        {"standard input closed, named by a path",
         {"encrypt", "-o", "keep.enc", "/dev/stdin"},
         {0},
         1,
         "tarvilon-cli: /dev/stdin: Bad file descriptor\n"},
        {"standard output closed, named by a path",
         {"encrypt", "-o", "/dev/stdout", "in.txt"},
         {1},
         1,
         "tarvilon-cli: /dev/stdout: Bad file descriptor\n"},
        {"standard error closed: the exit code still tells", {"encrypt", "-o", "keep.enc", "missing.txt"}, {2}, 1, ""},
        {"standard error closed, a usage error", {"encrypt", "-o", "a", "-o", "b"}, {2}, 2, ""},
        {"everything closed", {"encrypt"}, {0, 1, 2}, 1, ""},

        {"a name that would forge a line",
         {"encrypt", "-o", "keep.enc", "a\ntarvilon-cli: fake"},
         {},
         1,
         "tarvilon-cli: 'a'$'\\n''tarvilon-cli: fake': File not found\n"},
        {"a name that would set the terminal's title",
         {"encrypt", "-o", "keep.enc", "\x1b]0;x\a"},
         {},
         1,
         "tarvilon-cli: ''$'\\033'']0;x'$'\\a': File not found\n"},
        {"an output name that would clear the screen",
         {"encrypt", "-o", "gone/\x1b[2J", "in.txt"},
         {},
         1,
         "tarvilon-cli: 'gone/'$'\\033''[2J': Invalid filename\n"},
        {"a command that would clear the screen",
         {"\x1b[2J", "in.txt"},
         {},
         2,
         "tarvilon-cli: unknown command ''$'\\033''[2J': use encrypt or decrypt\n" + kTry},

        {"-o twice",
         {"encrypt", "-o", "keep.enc", "-o", "new.enc", "in.txt"},
         {},
         2,
         "tarvilon-cli: option '-o' given twice\n" + kTry},
        {"-o and --output",
         {"encrypt", "--output=new.enc", "-okeep.enc", "in.txt"},
         {},
         2,
         "tarvilon-cli: option '-o' given twice\n" + kTry},
        {"--count twice",
         {"encrypt", "-n", "1", "--count=2", "-o", "keep.enc", "in.txt"},
         {},
         2,
         "tarvilon-cli: option '--count' given twice\n" + kTry},
        {"--utf8 twice",
         {"encrypt", "--utf8", "-o", "keep.enc", "--utf8", "in.txt"},
         {},
         2,
         "tarvilon-cli: option '--utf8' given twice\n" + kTry},

        {"a folder as the input", {"encrypt", "-o", "keep.enc", "."}, {}, 1, "tarvilon-cli: .: File access denied\n"},
        {"an input that is a loop of links",
         {"encrypt", "-o", "keep.enc", "loop"},
         {},
         1,
         "tarvilon-cli: loop: I/O error 40 (Too many levels of symbolic links)\n"},
        {"an output that is a loop of links",
         {"encrypt", "-o", "loop", "in.txt"},
         {},
         1,
         "tarvilon-cli: loop: I/O error 40 (Too many levels of symbolic links)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RunFolder folder;
        const Files before = folder.Contents();
        const ProgramResult run = folder.Run(c.args, c.closed);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.standardError, c.error);
        EXPECT_EQ(run.standardOutput, Bytes{});
        EXPECT_EQ(folder.Contents(), before);
    }
}

TEST(HostileInvocationTest, AClosedStreamTheRunDoesNotUseChangesNothing) {
    const std::string cipher = [] {
        const Bytes bytes = ReadBytes(kFixtures + "/letter-1251.enc");
        return std::string(bytes.begin(), bytes.end());
    }();
    const struct {
        std::vector<std::string> args;
        std::vector<int> closed;
    } cases[] = {
        {{"encrypt", "-o", "out.enc", "in.txt"}, {0}},
        {{"encrypt", "-o", "out.enc", "in.txt"}, {1}},
        {{"encrypt", "-o", "out.enc", "in.txt"}, {2}},
        {{"encrypt", "-o", "out.enc", "in.txt"}, {0, 1, 2}},
        {{"encrypt", "-o", "out.enc"}, {1, 2}},  // from standard input
        {{"encrypt", "-n", "180", "-o", "out.enc", "in.txt"}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args) + " closed " + testing::PrintToString(c.closed));
        const RunFolder folder;
        Files expected = folder.Contents();
        expected["out.enc"] = cipher;
        const ProgramResult run = folder.Run(c.args, c.closed);
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        EXPECT_EQ(run.standardError, "");
        EXPECT_EQ(folder.Contents(), expected);
    }
}

// What the program holds open while it waits for its input, descriptor by
// descriptor: "0" -> "/dev/null", ...; empty once it has ended.
std::map<int, std::string> OpenDescriptors(pid_t pid) {
    std::map<int, std::string> open;
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return open;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        char target[4096];
        const ssize_t n = readlink((folder + "/" + entry->d_name).c_str(), target, sizeof target);
        if (n > 0) open[std::stoi(entry->d_name)] = std::string(target, static_cast<std::size_t>(n));
    }
    closedir(dir);
    return open;
}

// A standard descriptor closed at the start is taken by a placeholder before
// anything else is opened: a file the program opens never lands on 0, 1 or 2,
// where it would be read or written as that stream.
TEST(HostileInvocationTest, AFileTheProgramOpensNeverTakesAStandardDescriptor) {
    const RunFolder folder;
    TempDir logs;
    ASSERT_EQ(mkfifo(folder.File("pipe").c_str(), 0600), 0);
    // Held open for writing here until the descriptors have been looked at:
    // the program, its input read, waits for the input's end.
    const int writer = open(folder.File("pipe").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const Bytes plain = ReadBytes(kFixtures + "/letter-1251.txt");
    ASSERT_EQ(write(writer, plain.data(), plain.size()), static_cast<ssize_t>(plain.size()));
    FileEvents reads(folder.File("pipe"), IN_ACCESS);
    ProgramIo io;
    io.closed = {0, 1, 2};
    ChildProcess program =
        StartCliProgram({"encrypt", "-o", folder.File("out.enc"), folder.File("pipe")}, io, logs.path());

    // Once it has read from the pipe, its descriptor of the pipe is in place.
    ASSERT_TRUE(reads.WaitFor([](const std::string&) { return true; }, kProgramTimeLimit))
        << "the program never read its input";
    std::map<int, std::string> open = OpenDescriptors(program.Pid());
    ASSERT_TRUE(std::any_of(open.begin(), open.end(), [&](const auto& d) { return d.second == folder.File("pipe"); }));
    // Taken, and by no file.
    for (int fd : {0, 1, 2}) {
        EXPECT_NE(open[fd], "") << "descriptor " << fd;
        EXPECT_FALSE(open[fd].starts_with("/")) << "descriptor " << fd << ": " << open[fd];
    }

    close(writer);
    const ProgramResult run = WaitForCliProgram(program, logs.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(ReadBytes(folder.File("out.enc")), ReadBytes(kFixtures + "/letter-1251.enc"));
}

// A folder whose absolute path is longer than PATH_MAX (4096): reached
// through descriptors, component by component, as no path can name it.
class DeepFolder {
public:
    static constexpr int kDepth = 25;
    const std::string kPart = std::string(200, 'd');

    DeepFolder() {
        int fd = open(top_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int i = 0; i < kDepth; ++i) {
            folders_.push_back(fd);
            mkdirat(fd, kPart.c_str(), 0700);
            fd = openat(fd, kPart.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
        folders_.push_back(fd);
    }
    ~DeepFolder() {
        // TempDir's removal goes by paths, which cannot reach this deep.
        for (int i = kDepth; i >= 0; --i) {
            if (i < kDepth) unlinkat(folders_[i], kPart.c_str(), AT_REMOVEDIR);
            for (const char* name : {"in.txt", "new.enc"}) unlinkat(folders_[i], name, 0);
            close(folders_[i]);
        }
    }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    int Deepest() const { return folders_.back(); }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const char* name : {"in.txt", "new.enc"})
            if (faccessat(Deepest(), name, F_OK, AT_SYMLINK_NOFOLLOW) == 0) names.push_back(name);
        return names;
    }

private:
    TempDir top_;
    std::vector<int> folders_;
};

TEST(HostileInvocationTest, AnOutputInAFolderDeeperThanAPathIsRefusedTheSameWayEachTime) {
    const DeepFolder deep;
    const Bytes plain = ReadBytes(kFixtures + "/letter-1251.txt");
    const int in = openat(deep.Deepest(), "in.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(in, 0);
    ASSERT_EQ(write(in, plain.data(), plain.size()), static_cast<ssize_t>(plain.size()));
    close(in);
    ProgramIo io;
    io.workingFolder = deep.Deepest();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const ProgramResult refused = RunCliProgram({"encrypt", "-o", "new.enc", "in.txt"}, io);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.standardError,
                  "tarvilon-cli: new.enc: Invalid filename (its full path is longer than 4095 bytes)\n");
        EXPECT_EQ(deep.Entries(), std::vector<std::string>{"in.txt"});
    }
    // Reading there and writing standard output need no full path.
    const ProgramResult read = RunCliProgram({"encrypt", "in.txt"}, io);
    EXPECT_EQ(read.exitCode, 0) << read.standardError;
    EXPECT_EQ(read.standardOutput, ReadBytes(kFixtures + "/letter-1251.enc"));
}

}  // namespace
}  // namespace tarvilon::test
