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

}  // namespace tarvilon
