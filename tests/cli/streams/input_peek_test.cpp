// A count from a pipe or a socket looks at the bytes waiting in it (a pipe
// by tee, a socket by recv with MSG_PEEK) and takes exactly those it uses,
// in reads of many bytes at once, also when its writer gives them a few at
// a time: the next reader of the input gets exactly the rest. Where the
// look is refused (tee: no pipe, EINVAL; recv: no socket, ENOTSOCK; no pipe
// of the program's own can be made) or there is nothing to look into (a
// terminal) it reads a byte at a time, as exactly, the last character
// included; a look that fails otherwise fails the run as a failed read
// does. In process, through the seam's double, which counts the calls; the
// run's standard input is a pipe, a socket or a terminal of the test's.

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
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
#include "tests/cli/streams/counted_bytes.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

enum class Kind { kPipe, kSocket };

const char* NameOf(Kind kind) { return kind == Kind::kPipe ? "pipe" : "socket"; }

// A pipe, or a pair of Unix stream sockets, the run reading one end and the
// test writing the other.
class Channel {
public:
    explicit Channel(Kind kind) {
        int ends[2];
        const int made = kind == Kind::kPipe ? pipe(ends) : socketpair(AF_UNIX, SOCK_STREAM, 0, ends);
        if (made == 0) readEnd_ = ends[0], writeEnd_ = ends[1];
    }
    ~Channel() {
        CloseWriteEnd();
        if (readEnd_ >= 0) close(readEnd_);
    }
    int ReadEnd() const { return readEnd_; }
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
    // What is left once the writer is gone: what the next reader gets.
    Bytes Rest() {
        Bytes rest;
        unsigned char chunk[4096];
        for (ssize_t n; (n = read(readEnd_, chunk, sizeof chunk)) > 0;) rest.insert(rest.end(), chunk, chunk + n);
        return rest;
    }
    // Waits until a reader has taken every byte (FIONREAD tells a pipe's and
    // a socket's alike): false if it has not when `readerDone` is set, or
    // after the time a run of the program may take.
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

// `encrypt -n count -o out`, its standard input `input`.
CountRun RunCount(FaultInjectingOsCalls& os, int input, std::size_t count) {
    TempDir dir;
    const int error = open(dir.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    cli::CliEnvironment environment{os, input, -1, error, false, dir.path()};
    const std::vector<std::string> args{"encrypt", "-n", std::to_string(count), "-o", dir.File("out")};
    CountRun run;
    run.exitCode = cli::RunCli(args, environment);
    close(error);
    const Bytes message = ReadBytes(dir.File("err"));
    run.error.assign(message.begin(), message.end());
    if (run.exitCode == 0) run.output = ReadBytes(dir.File("out"));
    return run;
}

// The bytes a count takes: up to the count, the 26 that ends the data
// included, no more than there are.
std::size_t UsedBy(std::size_t count, std::optional<std::size_t> endOfData, std::size_t size) {
    return std::min({count, endOfData ? *endOfData + 1 : size, size});
}

std::size_t CallsOf(const FaultInjection& os, const std::string& kind) { return os.CallsOf({kind}).size(); }

TEST(InputPeekTest, ACountTakesWhatItSawWaitingOrReadsByteByByteWhereItCannotLook) {
    // All of it fits in the pipe or the socket, written before the run:
    // 30 000 bytes of data, its 26, and more after it.
    constexpr std::size_t kSize = 60'000, kEndOfData = 30'000, kCount = 50'000;
    enum class Way { kLooked, kByteByByte, kFailed };
    const struct {
        const char* what;
        Kind kind;
        const char* call;  // failed once, or nullptr
        int errorCode;
        const char* onPath;
        Way way;
    } cases[] = {
        {"the pipe looked at", Kind::kPipe, nullptr, 0, "", Way::kLooked},
        {"the look refused: no pipe", Kind::kPipe, "tee", EINVAL, "", Way::kByteByByte},
        {"no pipe of its own to copy into", Kind::kPipe, "pipe", EMFILE, "", Way::kByteByByte},
        {"the look failed", Kind::kPipe, "tee", EIO, "", Way::kFailed},
        {"the copy's read failed", Kind::kPipe, "read", EIO, FaultInjectingOsCalls::kPipeName, Way::kFailed},
        {"the socket looked at", Kind::kSocket, nullptr, 0, "", Way::kLooked},
        {"the look refused: no socket", Kind::kSocket, "peek", ENOTSOCK, "", Way::kByteByByte},
        {"the look refused: no such look", Kind::kSocket, "peek", EOPNOTSUPP, "", Way::kByteByByte},
        {"the socket's look failed", Kind::kSocket, "peek", ECONNRESET, "", Way::kFailed},
    };
    const Bytes input = InputOf(kSize, kEndOfData);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.kind)) + ": " + c.what);
        Channel channel(c.kind);
        ASSERT_TRUE(channel.Write(input.data(), input.size()));
        channel.CloseWriteEnd();
        FaultInjectingOsCalls os;
        if (c.call) os.FailCall(c.call, c.errorCode, 1, c.onPath);
        const CountRun run = RunCount(os, channel.ReadEnd(), kCount);
        EXPECT_TRUE(os.OpenDescriptors().empty());
        if (c.way == Way::kFailed) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.error, "tarvilon-cli: standard input: " + cli::CommandLineErrorText(c.errorCode) + "\n");
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.error;
        EXPECT_TRUE(run.output == CountedOutput(input, kEndOfData, kCount));
        const Bytes rest(input.begin() + kEndOfData + 1, input.end());
        EXPECT_TRUE(channel.Rest() == rest);
        const std::size_t looks = CallsOf(os, c.kind == Kind::kPipe ? "tee" : "peek");
        if (c.way == Way::kLooked) {
            EXPECT_GE(looks, 1u);
            EXPECT_LT(CallsOf(os, "read"), 10u) << "no read a byte at a time";
        } else {
            EXPECT_LE(looks, 1u) << "no look again once refused";
            EXPECT_GE(CallsOf(os, "read"), kEndOfData + 1) << "a read for every byte";
        }
    }
}

// The writer gives its bytes a piece at a time, each once the run has taken
// the one before, so that each look sees one piece alone: the run takes
// every piece as it comes and stops right after the last byte it uses,
// where that is the count's last character or a 26, inside a piece or at
// its edge.
TEST(InputPeekTest, BytesThatComeAPieceAtATimeAreTakenUpToTheLastOneUsed) {
    const struct {
        const char* what;
        std::vector<std::size_t> pieces;
        std::optional<std::size_t> endOfData;
        std::size_t count;
    } cases[] = {
        {"a 26 within the fourth piece", {1'000, 1, 2'000, 3'000}, 3'501, 100'000},
        {"a 26 opening the third piece", {700, 64, 10}, 764, 100'000},
        {"a 26 closing the second piece", {5, 5}, 9, 100'000},
        {"a 26 as the first byte", {100, 100}, 0, 100'000},
        {"no 26: the writer ends first", {300, 1, 300}, std::nullopt, 100'000},
        {"the count ends inside the second piece", {1'000, 2'000, 3'000}, std::nullopt, 1'500},
        {"the count ends with the first piece", {1'000, 2'000}, std::nullopt, 1'000},
        {"the count ends a byte into the second piece", {1'000, 2'000}, std::nullopt, 1'001},
        {"the count's last character a 26 closing a piece", {500, 500, 500}, 999, 1'000},
        {"a 26 just past the count", {500, 500}, 600, 600},
    };
    for (const Kind kind : {Kind::kPipe, Kind::kSocket}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(NameOf(kind)) + ": " + c.what);
            std::size_t size = 0;
            for (std::size_t piece : c.pieces) size += piece;
            const Bytes input = InputOf(size, c.endOfData);
            const std::size_t used = UsedBy(c.count, c.endOfData, size);
            Channel channel(kind);
            std::atomic<bool> runEnded = false;
            bool everyPieceTaken = true;
            std::thread writer([&] {
                std::size_t written = 0;
                for (std::size_t piece : c.pieces) {
                    if (!channel.Write(input.data() + written, piece)) break;
                    written += piece;
                    // A piece within the bytes used is all taken before the next comes.
                    if (written <= used && !channel.WaitUntilTaken(runEnded)) everyPieceTaken = false;
                }
                channel.CloseWriteEnd();
            });
            FaultInjectingOsCalls os;
            const CountRun run = RunCount(os, channel.ReadEnd(), c.count);
            runEnded = true;
            writer.join();
            ASSERT_EQ(run.exitCode, 0) << run.error;
            EXPECT_TRUE(everyPieceTaken) << "a piece before the last byte used was left in the input";
            EXPECT_TRUE(run.output == CountedOutput(input, c.endOfData.value_or(size), c.count));
            const Bytes rest(input.begin() + static_cast<std::ptrdiff_t>(used), input.end());
            const Bytes left = channel.Rest();
            EXPECT_TRUE(left == rest) << "left " << left.size() << " bytes, not " << rest.size();
            std::size_t piecesUsed = 0;
            for (std::size_t start = 0; start < used; start += c.pieces[piecesUsed++]) {
            }
            EXPECT_GE(CallsOf(os, kind == Kind::kPipe ? "tee" : "peek"), piecesUsed) << "a look at every piece";
            EXPECT_LE(CallsOf(os, "read"), 3 * piecesUsed + 2) << "no read a byte at a time";
        }
    }
}

// A terminal in its usual (canonical) mode, the test typing into it.
class Terminal {
public:
    Terminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        const char* name = ptsname(master_);
        if (name) typed_ = open(name, O_RDWR | O_NOCTTY);
        if (typed_ >= 0) {
            // No echo, which the test would have to read back; and a typed
            // Ctrl+Z (26) is a byte, not the suspend key.
            termios modes{};
            tcgetattr(typed_, &modes);
            modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ISIG);
            tcsetattr(typed_, TCSANOW, &modes);
        }
    }
    ~Terminal() {
        if (typed_ >= 0) close(typed_);
        if (master_ >= 0) close(master_);
    }
    bool Opened() const { return master_ >= 0 && typed_ >= 0; }
    int Input() const { return typed_; }  // the side a program reads
    bool Type(const std::string& keys) {
        return write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
    }
    // What a program reading next would get of what was typed, without
    // waiting for more.
    std::string Left() {
        int waiting = 0;
        if (ioctl(typed_, FIONREAD, &waiting) != 0 || waiting <= 0) return {};
        std::string left(static_cast<std::size_t>(waiting), '\0');
        const ssize_t got = read(typed_, left.data(), left.size());
        left.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return left;
    }

private:
    int master_ = -1;
    int typed_ = -1;
};

// Where nothing can be looked at, a byte is read at a time: the last
// character the count uses is taken like every other, be it the count's
// last, the one before the end of the input, or a 26, and nothing after it.
// More is typed than each run uses, so that a run reading too far finds it
// rather than waiting for more.
TEST(InputPeekTest, ReadByteByByteTheLastCharacterUsedIsKept) {
    const struct {
        const char* what;
        std::string typed;  // ^D (4) at a line's start: the input's end, found by one read
        std::size_t count;
        std::string data;  // what the count uses before its padding
        std::string left;
    } cases[] = {
        {"the count ends with the line", "abcd\nnext\n", 5, "abcd\n", "next\n"},
        {"the count ends inside the line", "abcdef\n", 3, "abc", "def\n"},
        {"the input ends before the count", "ab\n\x04later line\n", 10, "ab\n", "later line\n"},
        {"a 26 ends the data",
         std::string("ab\x1a"
                     "cd\n"),
         10, "ab", "cd\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("terminal: ") + c.what);
        Terminal terminal;
        ASSERT_TRUE(terminal.Opened());
        ASSERT_TRUE(terminal.Type(c.typed));
        FaultInjectingOsCalls os;
        const CountRun run = RunCount(os, terminal.Input(), c.count);
        ASSERT_EQ(run.exitCode, 0) << run.error;
        Bytes data(c.data.begin(), c.data.end());
        if (c.typed.find('\x1a') != std::string::npos) data.push_back(26);
        EXPECT_TRUE(run.output == CountedOutput(data, c.data.size(), c.count));
        EXPECT_EQ(terminal.Left(), c.left);
        EXPECT_EQ(CallsOf(os, "tee") + CallsOf(os, "peek"), 0u) << "a terminal is not looked into";
    }

    // A pipe and a socket whose look is refused, with as many bytes as the
    // count uses and more, or fewer.
    const struct {
        const char* what;
        std::size_t size, count;
    } refused[] = {
        {"the count ends before the input", 1'000, 400},
        {"the count ends with the input", 400, 400},
        {"the input ends before the count", 399, 400},
    };
    for (const Kind kind : {Kind::kPipe, Kind::kSocket}) {
        for (const auto& c : refused) {
            SCOPED_TRACE(std::string(NameOf(kind)) + ", its look refused: " + c.what);
            const Bytes input = InputOf(c.size, std::nullopt);
            Channel channel(kind);
            ASSERT_TRUE(channel.Write(input.data(), input.size()));
            channel.CloseWriteEnd();
            FaultInjectingOsCalls os;
            if (kind == Kind::kPipe)
                os.FailCall("tee", EINVAL);
            else
                os.FailCall("peek", ENOTSOCK);
            const CountRun run = RunCount(os, channel.ReadEnd(), c.count);
            ASSERT_EQ(run.exitCode, 0) << run.error;
            EXPECT_TRUE(run.output == CountedOutput(input, c.size, c.count));
            const std::size_t used = std::min(c.size, c.count);
            EXPECT_TRUE(channel.Rest() == Bytes(input.begin() + static_cast<std::ptrdiff_t>(used), input.end()));
            EXPECT_GE(CallsOf(os, "read"), used) << "a read for every byte";
        }
    }
}

}  // namespace
}  // namespace tarvilon::test
