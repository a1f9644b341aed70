// A name quoted for cmd.exe, pasted into a command line, is split back into
// the same name by the rule the C runtime splits a program's command line
// with (CommandLineToArgvW has the same rule for names without quotes, which
// no Windows name holds): every character a file name may hold, alone and
// between others, and the backslashes a path ends with.

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/report/quoted_name.h"
#include "cli/report/shell_quoting.h"
#include "runtime/win32/utf16.h"

namespace tarvilon::cli {
namespace {

// The arguments after the program's name, as a program would get them.
std::vector<std::string> SplitBack(const std::string& arguments) {
    const std::wstring line = L"tarvilon-cli.exe " + *win32::Utf16FromUtf8(arguments);
    int count = 0;
    wchar_t** split = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::string> names;
    for (int i = 1; i < count; ++i) names.push_back(*win32::Utf8FromUtf16(split[i]));
    LocalFree(split);
    return names;
}

TEST(CommandLineReadBackTest, TheCRuntimeSplitsEveryQuotedNameBackIntoTheName) {
    std::vector<std::string> names;
    for (char c = ' '; c < 0x7F; ++c) {
        if (std::string_view("\"<>|*?").find(c) != std::string_view::npos) continue;  // in no Windows name
        names.push_back(std::string(1, c));
        names.push_back("a" + std::string(1, c) + " b");
    }
    names.insert(names.end(), {"", "C:\\my letters\\", "a b\\\\", "\\", "\\\\", " \\", "\\\\server\\share\\a b.txt",
                               "\xd0\xbf\xd1\x80\xd0\xb8 \xd0\xbc\xd0\xb8\xd1\x80", "\xf0\x9f\x93\x84 x"});
    for (const std::string& name : names) {
        const std::string quoted = QuotedName(name, kWindowsShell);
        // Beside another argument: a quote left open would swallow it.
        EXPECT_EQ(SplitBack(quoted + " next"), (std::vector<std::string>{name, "next"}))
            << testing::PrintToString(name) << " quoted as " << quoted;
    }
}

}  // namespace
}  // namespace tarvilon::cli
