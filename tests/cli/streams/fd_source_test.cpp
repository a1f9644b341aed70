// A regular file cut shorter by another program while it is read: the run
// ends with a message naming the file, never by a signal, and what had been
// read and written stays what it was.

#include "cli/streams/fd_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/report/cli_failure.h"
#include "cli/streams/chunk_size.h"
#include "cli/overlap/chunk_ring.h"
#include "engine/substitution_maps.h"
#include "runtime/system/os_calls.h"
#include "tests/cli/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

Bytes Text(std::size_t size) {
    Bytes text(size);
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<unsigned char>("\xE0\xE1 \xE2,.\n"[i % 7]);
    return text;
}

// Reads the file through a source that expects its size when opened, with
// `change` done to the file after the first read. What was read, or the
// failure's text.
std::string ReadWithChange(const std::string& path, std::size_t size, void (*change)(const std::string&)) {
    const int fd = open(path.c_str(), O_RDONLY);
    cli::FdSource source(SystemOsCalls(), fd, "in");
    source.ExpectSize(size);
    std::vector<unsigned char> buffer(4096);
    std::size_t total = 0;
    try {
        for (std::size_t got = source.Read(buffer); got > 0; got = source.Read(buffer)) {
            if (total == 0) change(path);
            total += got;
        }
    } catch (const cli::CliFailure& failure) {
        close(fd);
        return failure.Name() + ": " + failure.Text();
    }
    close(fd);
    return std::to_string(total) + " bytes";
}

TEST(FdSourceTest, AFileCutWhileItIsReadFailsWhereverTheCutFalls) {
    const struct {
        const char* what;
        void (*change)(const std::string&);
        std::string outcome;
    } cases[] = {
        {"unchanged", [](const std::string&) {}, "20000 bytes"},
        {"cut below what was read", [](const std::string& p) { ASSERT_EQ(truncate(p.c_str(), 100), 0); },
         "in: the file changed while it was read"},
        {"cut above what was read", [](const std::string& p) { ASSERT_EQ(truncate(p.c_str(), 10000), 0); },
         "in: the file changed while it was read"},
        {"grown: read to its new end, as cat does",
         [](const std::string& p) { ASSERT_EQ(truncate(p.c_str(), 30000), 0); }, "30000 bytes"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteBytes(dir.File("in"), Text(20000));
        EXPECT_EQ(ReadWithChange(dir.File("in"), 20000, c.change), c.outcome) << c.what;
    }
}

TEST(FdSourceTest, APipeHasNoSizeToHold) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "abc", 3), 3);
    close(ends[1]);
    cli::FdSource source(SystemOsCalls(), ends[0], "standard input");
    std::vector<unsigned char> buffer(16);
    EXPECT_EQ(source.Read(buffer), 3u);
    EXPECT_EQ(source.Read(buffer), 0u);
    close(ends[0]);
}

// Reads from the FIFO until its writer closes it; fails the test after five
// seconds without a byte.
Bytes Drain(int fifo, std::size_t most) {
    Bytes bytes;
    unsigned char buffer[65536];
    while (bytes.size() < most) {
        pollfd ready{fifo, POLLIN, 0};
        if (poll(&ready, 1, 5000) != 1) {
            ADD_FAILURE() << "the program stopped writing";
            break;
        }
        const ssize_t got = read(fifo, buffer, std::min(sizeof buffer, most - bytes.size()));
        if (got <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

// The bytes a process has read so far (Linux: /proc/PID/io).
std::uint64_t BytesReadBy(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

TEST(FdSourceTest, TheProgramReportsAnInputCutWhileItRunsAndStandardOutputKeepsWhatWasDone) {
    // The program writes to a pipe the test reads, and stops at its first
    // chunk until the test takes it; meanwhile it reads its read-ahead and
    // waits. The cut is made only then, so that no read of the program races
    // with it (a read that meets a cut on tmpfs may hand out zeros).
    const std::size_t size = 8 * cli::kChunkSize;
    const std::size_t readBeforeTheCut = (1 + cli::ChunkRing::kChunks) * cli::kChunkSize;
    const struct {
        off_t cutTo;
        std::size_t written;  // what reaches standard output before the failure
    } cases[] = {{100, readBeforeTheCut}, {static_cast<off_t>(6 * cli::kChunkSize), 6 * cli::kChunkSize}};
    for (const auto& c : cases) {
        SCOPED_TRACE("cut to " + std::to_string(c.cutTo));
        TempDir dir, out;
        const Bytes plain = Text(size);
        WriteBytes(dir.File("in"), plain);
        ASSERT_EQ(mkfifo(out.File("stdout").c_str(), 0600), 0);
        // Opened for reading first, without waiting for a writer: the
        // program's start (posix_spawn) opens it for writing before it
        // returns, and would wait for a reader for ever.
        const int fifo = open(out.File("stdout").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fifo, 0);
        ChildProcess program = StartCliProgram({"encrypt", dir.File("in")}, "/dev/null", out.path());
        ASSERT_EQ(fcntl(fifo, F_SETFL, 0), 0);
        Bytes output = Drain(fifo, 1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (BytesReadBy(program.Pid()) < readBeforeTheCut && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_GE(BytesReadBy(program.Pid()), readBeforeTheCut) << "the program did not read ahead";
        ASSERT_EQ(truncate(dir.File("in").c_str(), c.cutTo), 0);
        const Bytes rest = Drain(fifo, size);
        close(fifo);
        output.insert(output.end(), rest.begin(), rest.end());
        // The run's standard output as the helper expects it: a file.
        ASSERT_EQ(unlink(out.File("stdout").c_str()), 0);
        WriteBytes(out.File("stdout"), output);
        const ProgramResult run = WaitForCliProgram(program, out.path());

        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.standardError, "tarvilon-cli: " + dir.File("in") + ": the file changed while it was read\n");
        Bytes expected(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(c.written));
        for (unsigned char& b : expected) b = EncryptChar(b);
        EXPECT_TRUE(run.standardOutput == expected) << run.standardOutput.size() << " bytes";
    }
}

}  // namespace
}  // namespace tarvilon::test
