#pragma once
// The program's standard streams on the system it runs on. One file per
// system: runtime/posix/, runtime/win32/standard_streams.cpp.

#include <string_view>

namespace tarvilon {

// Makes the standard streams carry bytes as they are. Windows' C library
// otherwise keeps them in text mode: "\n" written becomes "\r\n", and a byte
// 26 read ends the input.
void UseBinaryStandardStreams();

// Writes a message of the program (UTF-8 text) to a descriptor: to a Windows
// console as its characters, since a console does not take UTF-8 bytes;
// anywhere else as the bytes. Failures are ignored: nowhere is left to report
// a failure to report.
void WriteMessage(int fd, std::string_view text);

// How a standard descriptor (0, 1 or 2) was when the program started.
enum class StartingStream {
    kOpen,
    kClosedAndHeld,  // closed; a placeholder has its number now
    kClosedUnheld,   // closed, and not even a placeholder could be made
};

// Whether the standard descriptor `fd` was closed when the program started;
// if so, a placeholder takes it at once, so that no file the program opens
// later lands on `fd` and is then read or written as that stream. The
// placeholder is no file at all (POSIX an epoll instance, Windows an event):
// reading or writing it fails, and on POSIX /dev/stdin or /proc/self/fd/0
// cannot open it again ("No such device or address"), so that even by such a
// name the closed stream is not mistaken for an empty input or a sink that
// takes everything. Asked once, before any run, of the system itself, not
// through the seam: a test sees its effect by starting the program with its
// descriptors closed.
StartingStream HoldIfClosed(int fd);

// Whether a progress line redrawn in place can be shown on `fd`: POSIX a
// terminal; Windows a console that takes the control sequences that redraw
// it (they are turned on where it can take them).
bool ShowsProgress(int fd);

}  // namespace tarvilon
