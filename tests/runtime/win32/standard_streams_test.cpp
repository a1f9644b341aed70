#include "runtime/system/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <string>

namespace tarvilon {
namespace {

// Everything a pipe's read end holds once its write end is closed, read in
// binary mode whatever the mode of `fd`.
std::string Drain(int fd) {
    ::_setmode(fd, _O_BINARY);
    std::string all;
    char chunk[256];
    for (int n; (n = ::_read(fd, chunk, sizeof chunk)) > 0;) all.append(chunk, static_cast<std::size_t>(n));
    return all;
}

// Bytes that text mode would change: CR/LF pairs, a lone LF, a byte 26 inside.
const std::string kBinary = std::string(
    "a\r\nb\nc\x1A"
    "d",
    8);

TEST(StandardStreamsTest, StandardInputReadsEveryByteAsItIs) {
    int pipe[2];
    ASSERT_EQ(::_pipe(pipe, 256, _O_BINARY), 0);
    ASSERT_EQ(::_write(pipe[1], kBinary.data(), static_cast<unsigned>(kBinary.size())),
              static_cast<int>(kBinary.size()));
    ::_close(pipe[1]);
    const int savedInput = ::_dup(0);
    ASSERT_EQ(::_dup2(pipe[0], 0), 0);
    ::_close(pipe[0]);
    ::_setmode(0, _O_TEXT);  // as the C library starts it

    UseBinaryStandardStreams();
    std::string got;
    char chunk[256];
    for (int n; (n = ::_read(0, chunk, sizeof chunk)) > 0;) got.append(chunk, static_cast<std::size_t>(n));

    ::_dup2(savedInput, 0);
    ::_close(savedInput);
    EXPECT_EQ(got, kBinary);
}

TEST(StandardStreamsTest, StandardErrorWritesEveryByteAsItIs) {
    int pipe[2];
    ASSERT_EQ(::_pipe(pipe, 256, _O_BINARY), 0);
    const int savedError = ::_dup(2);
    ASSERT_EQ(::_dup2(pipe[1], 2), 0);
    ::_close(pipe[1]);
    ::_setmode(2, _O_TEXT);

    UseBinaryStandardStreams();
    const int written = ::_write(2, kBinary.data(), static_cast<unsigned>(kBinary.size()));

    ::_dup2(savedError, 2);
    ::_close(savedError);
    EXPECT_EQ(written, static_cast<int>(kBinary.size()));
    EXPECT_EQ(Drain(pipe[0]), kBinary);
    ::_close(pipe[0]);
}

TEST(StandardStreamsTest, AMessageGoesToAPipeAsItsUtf8Bytes) {
    int pipe[2];
    ASSERT_EQ(::_pipe(pipe, 4096, _O_TEXT), 0);
    // Cyrillic UTF-8, a name's stray byte, and a line end.
    const std::string message = "tarvilon-cli: \xD0\xBD\xD0\xB5\xD1\x82 \xF8.txt: File not found\n";
    WriteMessage(pipe[1], message);
    ::_close(pipe[1]);
    EXPECT_EQ(Drain(pipe[0]), message);
    ::_close(pipe[0]);
}

}  // namespace
}  // namespace tarvilon
