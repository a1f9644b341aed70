// A count shares its standard input with the next command, as in
// `{ tarvilon-cli encrypt -n N -o out; cat; } < input`: the program reads
// no byte past the last one it uses, the 26 that ends the data included,
// so that `cat` gets exactly the rest. From a regular file, where a read
// past the 26 can be set back, and from a pipe or a socket, where it cannot.

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/fast_transform.h"
#include "tests/cli/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

// Past the read chunk (256 KiB) and a pipe's buffer (64 KiB), so that a
// read of either size could take more than the run uses.
constexpr std::size_t kInputSize = 400'000;

struct SharedCase {
    const char* name;
    std::size_t count;
    std::optional<std::size_t> endOfData;  // where the input's one 26 stands
};

constexpr SharedCase kCases[] = {
    {"26 within the first chunk", 300'000, 1'000},
    {"26 in a later chunk", 300'000, 262'144 + 100},
    {"26 as the last character counted", 5'000, 4'999},
    {"26 just after the count", 5'000, 5'000},
    {"no 26", 5'000, std::nullopt},
    {"no 26, input shorter than the count", 500'000, std::nullopt},
};

struct Sharing {
    const char* name;
    // Runs the program, then `cat` on the same input; none: the program's
    // standard input is a socket, the test writing into its other end and
    // reading the rest from it after the run.
    std::vector<std::string> launcher;
};

const Sharing kSharings[] = {
    {"regular file", {"sh", "-c", "\"$0\" \"$@\" && exec cat"}},
    {"pipe", {"sh", "-c", "cat | { \"$0\" \"$@\" && exec cat; }"}},
    {"socket", {}},
};

// Bytes that tell every place from its neighbours, and none of them 26.
Bytes InputFor(const SharedCase& c) {
    Bytes input(kInputSize);
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<unsigned char>(27 + i % 229);
    if (c.endOfData) input[*c.endOfData] = 26;
    return input;
}

// The program's run with its standard input one end of a Unix stream
// socket pair, `input` written into the other end meanwhile (more than the
// socket holds: the writer waits for the run); then what the run left in the
// socket, as the next reader gets it.
ProgramResult RunFromSocket(const std::vector<std::string>& arguments, const Bytes& input) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) throw std::runtime_error("no socket pair");
    const int read = ends[0], written = ends[1];
    std::thread writer([&] {
        for (std::size_t done = 0; done < input.size();) {
            const ssize_t n = send(written, input.data() + done, input.size() - done, MSG_NOSIGNAL);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        close(written);
    });
    ProgramIo io;
    io.standardInputDescriptor = read;
    ProgramResult run;
    try {
        run = RunCliProgram(arguments, io);
    } catch (...) {
        shutdown(read, SHUT_RDWR);
        writer.join();
        close(read);
        throw;
    }
    Bytes rest;
    unsigned char chunk[65536];
    for (ssize_t n; (n = ::read(read, chunk, sizeof chunk)) > 0;) rest.insert(rest.end(), chunk, chunk + n);
    writer.join();
    close(read);
    run.standardOutput = rest;
    return run;
}

void ExpectRestAfterTheBytesUsed(const Sharing& sharing, const SharedCase& c) {
    TempDir dir;
    const Bytes input = InputFor(c);
    WriteBytes(dir.File("in"), input);
    const std::vector<std::string> arguments{"encrypt", "-n", std::to_string(c.count), "-o", dir.File("out")};
    ProgramResult run;
    if (sharing.launcher.empty()) {
        run = RunFromSocket(arguments, input);
    } else {
        ProgramIo io = InputFrom(dir.File("in"));
        io.launcher = sharing.launcher;
        run = RunCliProgram(arguments, io);
    }
    ASSERT_EQ(run.exitCode, 0) << run.standardError;

    // The data: up to the count, or up to the 26 before it, which is used too.
    const std::size_t data = std::min({c.count, c.endOfData.value_or(kInputSize), kInputSize});
    const std::size_t used = std::min({c.count, data + 1, kInputSize});
    const Bytes plain(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(data));
    Bytes expected(plain.size());
    FastTransform(plain, expected, TCipherDirection::cdEncrypt);
    expected.resize(c.count, 26);
    EXPECT_TRUE(ReadBytes(dir.File("out")) == expected) << ReadBytes(dir.File("out")).size() << " bytes";
    const Bytes rest(input.begin() + static_cast<std::ptrdiff_t>(used), input.end());
    EXPECT_TRUE(run.standardOutput == rest)
        << "the rest has " << run.standardOutput.size() << " bytes, not " << rest.size();
}

TEST(SharedInputTest, ACountLeavesTheInputRightAfterTheLastByteItUsed) {
    for (const Sharing& sharing : kSharings) {
        for (const SharedCase& c : kCases) {
            SCOPED_TRACE(std::string(sharing.name) + ", " + c.name);
            ExpectRestAfterTheBytesUsed(sharing, c);
        }
    }
}

}  // namespace
}  // namespace tarvilon::test
