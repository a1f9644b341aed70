// A count from a pipe looks at the bytes waiting in it (tee) and takes
// exactly those it uses, in reads of many bytes at once, also when its
// writer gives them a few at a time. Where the look is refused (the input is
// no pipe: EINVAL; no pipe of the program's own can be made) it reads a byte
// at a time, as exactly; a look that fails otherwise fails the run as a
// failed read does. In process, through the seam's double, which counts the
// calls; the run's standard input is a pipe of the test's.

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/report/cli_failure.h"
#include "cli/program/run_cli.h"
#include "engine/fast_transform.h"
#include "fault_injecting_os_calls.h"
#include "tests/cli/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

// Bytes that tell every place from its neighbours, none of them 26 but the
// one at `endOfData`.
Bytes InputOf(std::size_t size, std::optional<std::size_t> endOfData) {
    Bytes input(size);
    for (std::size_t i = 0; i < size; ++i) input[i] = static_cast<unsigned char>(27 + i % 229);
    if (endOfData) input[*endOfData] = 26;
    return input;
}

class Pipe {
public:
    Pipe() {
        int ends[2];
        if (pipe(ends) == 0) readEnd_ = ends[0], writeEnd_ = ends[1];
    }
    ~Pipe() {
        CloseWriteEnd();
        if (readEnd_ >= 0) close(readEnd_);
    }
    int ReadEnd() const { return readEnd_; }
    int WriteEnd() const { return writeEnd_; }
    void CloseWriteEnd() {
        if (writeEnd_ >= 0) close(writeEnd_);
        writeEnd_ = -1;
    }
    bool Write(const unsigned char* bytes, std::size_t size) {
        while (size > 0) {
            const ssize_t n = write(writeEnd_, bytes, size);
            if (n <= 0) return false;
            bytes += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }
    // What is left in the pipe once its writer is gone.
    Bytes Rest() {
        Bytes rest;
        unsigned char chunk[4096];
        for (ssize_t n; (n = read(readEnd_, chunk, sizeof chunk)) > 0;) rest.insert(rest.end(), chunk, chunk + n);
        return rest;
    }
    // Waits until a reader has taken every byte: false if it has not when
    // `readerDone` is set, or after the time a run of the program may take.
    bool WaitUntilTaken(const std::atomic<bool>& readerDone) const {
        const auto deadline = std::chrono::steady_clock::now() + kProgramTimeLimit;
        int waiting = 0;
        while (ioctl(readEnd_, FIONREAD, &waiting) == 0 && waiting > 0) {
            if (readerDone || std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
        return true;
    }

private:
    int readEnd_ = -1;
    int writeEnd_ = -1;
};

struct CountRun {
    int exitCode = -1;
    Bytes output;
    std::string error;
};

// `encrypt -n count -o out`, its standard input the read end of `input`.
CountRun RunCount(FaultInjectingOsCalls& os, const Pipe& input, std::size_t count) {
    TempDir dir;
    const int error = open(dir.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    cli::CliEnvironment environment{os, input.ReadEnd(), -1, error, false, dir.path()};
    const std::vector<std::string> args{"encrypt", "-n", std::to_string(count), "-o", dir.File("out")};
    CountRun run;
    run.exitCode = cli::RunCli(args, environment);
    close(error);
    const Bytes message = ReadBytes(dir.File("err"));
    run.error.assign(message.begin(), message.end());
    if (run.exitCode == 0) run.output = ReadBytes(dir.File("out"));
    return run;
}

// What the count writes: the data (up to the count, or up to the 26 before
// it), enciphered and padded with 26 to the count.
Bytes CountedOutput(const Bytes& input, std::size_t data, std::size_t count) {
    const Bytes plain(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(data));
    Bytes expected(plain.size());
    FastTransform(plain, expected, TCipherDirection::cdEncrypt);
    expected.resize(count, 26);
    return expected;
}

std::size_t CallsOf(const FaultInjection& os, const std::string& kind) { return os.CallsOf({kind}).size(); }

TEST(PipeLookTest, ACountTakesWhatItSawInThePipeOrReadsByteByByteWhereItCannotLook) {
    // All of it fits in the pipe, written before the run: 30 000 bytes of
    // data, its 26, and more after it.
    constexpr std::size_t kSize = 60'000, kEndOfData = 30'000, kCount = 50'000;
    enum class Way { kLooked, kByteByByte, kFailed };
    const struct {
        const char* what;
        const char* call;  // failed once, or nullptr
        int errorCode;
        const char* onPath;
        Way way;
    } cases[] = {
        {"the pipe looked at", nullptr, 0, "", Way::kLooked},
        {"the look refused: no pipe", "tee", EINVAL, "", Way::kByteByByte},
        {"no pipe of its own to copy into", "pipe", EMFILE, "", Way::kByteByByte},
        {"the look failed", "tee", EIO, "", Way::kFailed},
        {"the copy's read failed", "read", EIO, FaultInjectingOsCalls::kPipeName, Way::kFailed},
    };
    const Bytes input = InputOf(kSize, kEndOfData);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pipe pipe;
        ASSERT_TRUE(pipe.Write(input.data(), input.size()));
        pipe.CloseWriteEnd();
        FaultInjectingOsCalls os;
        if (c.call) os.FailCall(c.call, c.errorCode, 1, c.onPath);
        const CountRun run = RunCount(os, pipe, kCount);
        EXPECT_TRUE(os.OpenDescriptors().empty());
        if (c.way == Way::kFailed) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.error, "tarvilon-cli: standard input: " + cli::CommandLineErrorText(c.errorCode) + "\n");
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.error;
        EXPECT_TRUE(run.output == CountedOutput(input, kEndOfData, kCount));
        const Bytes rest(input.begin() + kEndOfData + 1, input.end());
        EXPECT_TRUE(pipe.Rest() == rest);
        if (c.way == Way::kLooked) {
            EXPECT_GE(CallsOf(os, "tee"), 1u);
            EXPECT_LT(CallsOf(os, "read"), 10u) << "no read a byte at a time";
        } else {
            EXPECT_GE(CallsOf(os, "read"), kEndOfData + 1) << "a read for every byte";
        }
    }
}

// The writer gives its bytes a piece at a time, each once the run has taken
// the one before: the run takes every piece as it comes, and where a later
// piece holds the 26, stops right after it.
TEST(PipeLookTest, BytesThatComeAPieceAtATimeAreTakenUpToTheTwentySixInALaterPiece) {
    const struct {
        const char* what;
        std::vector<std::size_t> pieces;
        std::optional<std::size_t> endOfData;
    } cases[] = {
        {"a 26 within the fourth piece", {1'000, 1, 2'000, 3'000}, 3'501},
        {"a 26 opening the third piece", {700, 64, 10}, 764},
        {"a 26 closing the second piece", {5, 5}, 9},
        {"no 26: the writer ends first", {300, 1, 300}, std::nullopt},
    };
    constexpr std::size_t kCount = 100'000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t size = 0;
        for (std::size_t piece : c.pieces) size += piece;
        const Bytes input = InputOf(size, c.endOfData);
        Pipe pipe;
        std::atomic<bool> runEnded = false;
        bool everyPieceTaken = true;
        std::thread writer([&] {
            std::size_t written = 0;
            for (std::size_t piece : c.pieces) {
                if (!pipe.Write(input.data() + written, piece)) break;
                written += piece;
                // A piece that ends before the 26 is all taken before the next comes.
                if (written <= c.endOfData.value_or(size) && !pipe.WaitUntilTaken(runEnded)) everyPieceTaken = false;
            }
            pipe.CloseWriteEnd();
        });
        FaultInjectingOsCalls os;
        const CountRun run = RunCount(os, pipe, kCount);
        runEnded = true;
        writer.join();
        ASSERT_EQ(run.exitCode, 0) << run.error;
        EXPECT_TRUE(everyPieceTaken) << "a piece before the 26 was left in the pipe";
        const std::size_t data = c.endOfData.value_or(size);
        EXPECT_TRUE(run.output == CountedOutput(input, data, kCount));
        const Bytes rest(input.begin() + static_cast<std::ptrdiff_t>(std::min(data + 1, size)), input.end());
        EXPECT_TRUE(pipe.Rest() == rest);
        EXPECT_GE(CallsOf(os, "tee"), c.pieces.size()) << "a look at every piece";
    }
}

}  // namespace
}  // namespace tarvilon::test
