// A count from an anonymous pipe (CreatePipe, as a Windows program gives
// one to its child) looks at the bytes waiting in it with PeekNamedPipe and
// takes exactly those it uses: the next reader of the pipe gets exactly the
// rest, the count's last character and a 26 inside a look or at its edge
// alike. The look does not wait: where the pipe is empty, one byte is read,
// which waits for the writer. Where the look is refused (as wine refuses it
// for a pipe a Linux program made: ERROR_NOT_SUPPORTED) the count reads a
// byte at a time, as exactly, its last character included. In process,
// through the seam's double, which counts the calls and holds the writer
// back until the run has taken every byte and waits in a read for more.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/program/run_cli.h"
#include "engine/fast_transform.h"
#include "fault_injecting_os_calls.h"
#include "tests/cli/streams/counted_bytes.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

// An anonymous pipe, the run reading a C library descriptor over its read
// end.
class Pipe {
public:
    Pipe() {
        if (!::CreatePipe(&read_, &write_, nullptr, 0)) return;
        fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(read_), _O_RDONLY | _O_BINARY);
    }
    ~Pipe() {
        CloseWriteEnd();
        if (fd_ >= 0) ::_close(fd_);
    }
    int ReadEnd() const { return fd_; }
    void CloseWriteEnd() {
        if (write_) ::CloseHandle(write_);
        write_ = nullptr;
    }
    bool Write(const unsigned char* bytes, std::size_t size) {
        while (size > 0) {
            DWORD written = 0;
            if (!::WriteFile(write_, bytes, static_cast<DWORD>(size), &written, nullptr) || written == 0) return false;
            bytes += written;
            size -= written;
        }
        return true;
    }
    // What is left once the writer is gone: what the next reader gets.
    Bytes Rest() {
        Bytes rest;
        unsigned char chunk[4096];
        DWORD got = 0;
        while (::ReadFile(read_, chunk, sizeof chunk, &got, nullptr) && got > 0)
            rest.insert(rest.end(), chunk, chunk + got);
        return rest;
    }

private:
    HANDLE read_ = nullptr;
    HANDLE write_ = nullptr;
    int fd_ = -1;
};

// The double, which also tells the writer when the run has taken every
// byte written so far and starts a read for more (not a look: Windows'
// look does not wait, so the read that follows an empty one is the run's
// wait for the writer). A look from the writer's side would wait itself on
// Windows while the run's read of the same pipe waits.
class GatedOsCalls final : public FaultInjectingOsCalls {
public:
    explicit GatedOsCalls(int input) : input_(input) {}

    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        if (fd == input_) {
            std::lock_guard lock(mutex_);
            if (taken_ == written_) comesForMore_ = true;
            changed_.notify_all();
        }
        const ssize_t got = FaultInjectingOsCalls::Read(fd, buffer, size);
        if (fd == input_ && got > 0) {
            std::lock_guard lock(mutex_);
            taken_ += static_cast<std::size_t>(got);
        }
        return got;
    }

    // The writer is about to write bytes up to `written` in all.
    void WillHaveWritten(std::size_t written) {
        std::lock_guard lock(mutex_);
        written_ = written;
        comesForMore_ = false;
    }
    // Waits until the run comes for more than was written, or has ended.
    void WaitForTheRun() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return comesForMore_ || ended_; });
    }
    void RunEnded() {
        std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }

private:
    const int input_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t written_ = 0;
    std::size_t taken_ = 0;
    bool comesForMore_ = false;
    bool ended_ = false;
};

// `encrypt -n count -o out`, its standard input `input`.
int RunCount(FaultInjectingOsCalls& os, int input, std::size_t count, const TempDir& dir) {
    cli::CliEnvironment environment{os, input, -1, 2, false, dir.path()};
    const std::vector<std::string> args{"encrypt", "-n", std::to_string(count), "-o", dir.File("out")};
    return cli::RunCli(args, environment);
}

std::size_t CallsOf(const FaultInjection& os, const std::string& kind) { return os.CallsOf({kind}).size(); }

struct PieceCase {
    const char* what;
    std::vector<std::size_t> pieces;  // each once the run waits for more
    std::optional<std::size_t> endOfData;
    std::size_t count;
};

const PieceCase kPieceCases[] = {
    {"a 26 within the fourth piece", {1'000, 1, 2'000, 3'000}, 3'501, 100'000},
    {"a 26 opening the third piece", {700, 64, 10}, 764, 100'000},
    {"a 26 closing the second piece", {5, 5}, 9, 100'000},
    {"a 26 as the first byte", {100, 100}, 0, 100'000},
    {"a 26 opening the second piece, the byte a read waited for", {100, 100}, 100, 100'000},
    {"no 26: the writer ends first", {300, 1, 300}, std::nullopt, 100'000},
    {"the count ends inside the second piece", {1'000, 2'000, 3'000}, std::nullopt, 1'500},
    {"the count ends with the first piece", {1'000, 2'000}, std::nullopt, 1'000},
    {"the count ends with the byte a read waited for", {1'000, 2'000}, std::nullopt, 1'001},
    {"the count's last character a 26 closing a piece", {500, 500, 500}, 999, 1'000},
    {"a 26 just past the count", {500, 500}, 600, 600},
};

// Each piece is written once the run has taken the one before and waits
// in a read: its first byte comes by that read, the rest by a look, and the
// run stops right after the last byte it uses.
TEST(InputPeekTest, APipeIsLookedIntoAndTakenUpToTheLastByteUsed) {
    for (const bool refused : {false, true}) {
        for (const PieceCase& c : kPieceCases) {
            SCOPED_TRACE(std::string(refused ? "the look refused: " : "") + c.what);
            std::size_t size = 0;
            for (std::size_t piece : c.pieces) size += piece;
            const Bytes input = InputOf(size, c.endOfData);
            const std::size_t used = std::min({c.count, c.endOfData ? *c.endOfData + 1 : size, size});
            Pipe pipe;
            ASSERT_GE(pipe.ReadEnd(), 0);
            GatedOsCalls os(pipe.ReadEnd());
            if (refused) os.FailCall("peek", ERROR_NOT_SUPPORTED);
            std::thread writer([&] {
                std::size_t written = 0;
                for (std::size_t piece : c.pieces) {
                    os.WillHaveWritten(written + piece);
                    if (!pipe.Write(input.data() + written, piece)) break;
                    written += piece;
                    os.WaitForTheRun();
                }
                pipe.CloseWriteEnd();
            });
            TempDir dir;
            const int exitCode = RunCount(os, pipe.ReadEnd(), c.count, dir);
            os.RunEnded();
            // Read while the writer writes the rest, which may be more than the pipe holds.
            const Bytes left = pipe.Rest();
            writer.join();
            ASSERT_EQ(exitCode, 0);
            EXPECT_TRUE(ReadBytes(dir.File("out")) == CountedOutput(input, c.endOfData.value_or(size), c.count));
            const Bytes rest(input.begin() + static_cast<std::ptrdiff_t>(used), input.end());
            EXPECT_TRUE(left == rest) << "left " << left.size() << " bytes, not " << rest.size();
            std::size_t piecesUsed = 0;
            for (std::size_t start = 0; start < used; start += c.pieces[piecesUsed++]) {
            }
            if (refused) {
                EXPECT_EQ(CallsOf(os, "peek"), 1u) << "no look again once refused";
                EXPECT_GE(CallsOf(os, "read"), used) << "a read for every byte";
            } else {
                EXPECT_GE(CallsOf(os, "peek"), piecesUsed) << "a look at every piece";
                EXPECT_LE(CallsOf(os, "read"), 2 * piecesUsed + 1) << "no read a byte at a time";
            }
        }
    }
}

}  // namespace
}  // namespace tarvilon::test
