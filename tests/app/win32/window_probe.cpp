// The eyes of the test of the real tarvilon.exe: a console program run under
// the same wine session beside it, which reads the program's windows as
// Windows itself reports them (GetWindowRect, GetClientRect, window texts),
// so the program needs no hook of its own. xdotool does the typing and the
// clicking; this only looks, waiting where the program has to get somewhere
// first, each wait bounded, and prints what it saw in UTF-8 for the script to
// compare. Arguments are ASCII (wine converts them by the locale).
//
//   window_probe main MS             the main window (waits for it): its caption,
//                                    outer rectangle, client size, style, the
//                                    application's title, the X windows
//                                    behind them, its controls' centres
//   window_probe modal KIND MS       waits for the program's modal window of a
//                                    kind (file, error, information); prints
//                                    its X window and its description
//   window_probe idle MS             waits until no modal window is up and the
//                                    main window takes input again
//   window_probe file-name TEXT MS   waits until the file dialog's name box
//                                    holds TEXT (the typing has arrived)
//   window_probe edit TEXT MS        the same for the main window's count box
//   window_probe short-names FOLDER  each entry's 8.3 name and its own name
//
// Exit status: 0 found, 1 not within MS milliseconds (what was seen last goes
// to standard error), 2 a usage error.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/win32/window_description.h"
#include "toolkit/win32/utf16.h"

namespace {

using tarvilon::test::win32::ClassOf;
using tarvilon::test::win32::Describe;
using tarvilon::test::win32::FileNameBox;
using tarvilon::test::win32::IsDialogWindow;
using tarvilon::test::win32::KindOf;
using tarvilon::test::win32::ModalKind;
using tarvilon::test::win32::TextOf;
using tarvilon::toolkit::win32::Utf16;
using tarvilon::toolkit::win32::Utf8;

constexpr wchar_t kMainFormClass[] = L"TForm1";  // the layout's class name
constexpr wchar_t kApplicationClass[] = L"TApplication";
constexpr DWORD kPollEvery = 50;  // milliseconds

// Standard output byte for byte: no code page, no CR before LF.
void Print(const std::string& line) {
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void PrintError(const std::string& line) {
    const std::string text = "window_probe: " + line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// The X11 window wine shows a window in (wine's own property on it).
std::string X11WindowOf(HWND window) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%llx",
                  static_cast<unsigned long long>(
                      reinterpret_cast<UINT_PTR>(GetPropW(window, L"__wine_x11_whole_window"))));
    return hex;
}

HWND MainForm() {
    const HWND form = FindWindowW(kMainFormClass, nullptr);
    return form && IsWindowVisible(form) ? form : nullptr;
}

DWORD ProcessOf(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

// The shown, enabled dialog windows of the process: the modal ones.
std::vector<HWND> ModalWindowsOf(DWORD process) {
    struct Search {
        DWORD process;
        std::vector<HWND> found;
    } search{process, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            if (ProcessOf(window) == s.process && IsDialogWindow(window) && IsWindowVisible(window) &&
                IsWindowEnabled(window))
                s.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Polls `found` until it gives a value or `milliseconds` pass; then reports
// what `seen` says was there instead.
template <class T>
std::optional<T> WaitFor(DWORD milliseconds, const std::function<std::optional<T>()>& found,
                         const std::function<std::string()>& seen, const std::string& what) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        if (auto value = found()) return value;
        if (GetTickCount64() >= end) break;
        Sleep(kPollEvery);
    }
    PrintError("no " + what + " within " + std::to_string(milliseconds) + " ms; seen: " + seen());
    return std::nullopt;
}

std::string SeenModals() {
    const HWND form = MainForm();
    if (!form) return "no main window";
    std::string seen;
    for (HWND modal : ModalWindowsOf(ProcessOf(form))) seen += "[" + Describe(modal) + "] ";
    return seen.empty() ? "no modal window" : seen;
}

std::string Rectangle(const RECT& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " +
           std::to_string(r.bottom - r.top);
}

std::string Lowercase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

int ShowMain(DWORD milliseconds) {
    const auto form = WaitFor<HWND>(
        milliseconds, [] { return MainForm() ? std::optional<HWND>(MainForm()) : std::nullopt; },
        [] { return std::string("nothing"); }, "main window");
    if (!form) return 1;
    RECT outer{}, client{};
    GetWindowRect(*form, &outer);
    GetClientRect(*form, &client);
    const LONG_PTR style = GetWindowLongPtrW(*form, GWL_STYLE);
    Print("caption " + TextOf(*form));
    Print("outer " + Rectangle(outer));
    Print("client " + std::to_string(client.right) + " " + std::to_string(client.bottom));
    Print(std::string("maximize-box ") + ((style & WS_MAXIMIZEBOX) ? "yes" : "no"));
    Print(std::string("sizing-border ") + ((style & WS_THICKFRAME) ? "yes" : "no"));
    Print(std::string("minimize-box ") + ((style & WS_MINIMIZEBOX) ? "yes" : "no"));
    Print("x11 " + X11WindowOf(*form));
    const HWND application = GetWindow(*form, GW_OWNER);
    if (application && ClassOf(application) == Utf8(kApplicationClass)) {
        Print("application " + TextOf(application));
        Print("x11-application " + X11WindowOf(application));
    }
    // Each control: its kind, the centre of it on the screen, its text.
    for (HWND child = GetWindow(*form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(child, &r);
        Print("control " + Lowercase(ClassOf(child)) + " " + std::to_string((r.left + r.right) / 2) + " " +
              std::to_string((r.top + r.bottom) / 2) + " " + TextOf(child));
    }
    return 0;
}

std::optional<ModalKind> KindNamed(std::string_view name) {
    if (name == "file") return ModalKind::kFileDialog;
    if (name == "error") return ModalKind::kErrorBox;
    if (name == "information") return ModalKind::kInformation;
    return std::nullopt;
}

int WaitModal(ModalKind kind, const std::string& kindName, DWORD milliseconds) {
    const auto modal = WaitFor<HWND>(
        milliseconds,
        [kind]() -> std::optional<HWND> {
            const HWND form = MainForm();
            if (!form) return std::nullopt;
            for (HWND window : ModalWindowsOf(ProcessOf(form)))
                if (KindOf(window) == kind) return window;
            return std::nullopt;
        },
        SeenModals, kindName + " window");
    if (!modal) return 1;
    Print(X11WindowOf(*modal) + " " + Describe(*modal));
    return 0;
}

int WaitIdle(DWORD milliseconds) {
    const auto idle = WaitFor<bool>(
        milliseconds,
        []() -> std::optional<bool> {
            const HWND form = MainForm();
            if (form && IsWindowEnabled(form) && ModalWindowsOf(ProcessOf(form)).empty()) return true;
            return std::nullopt;
        },
        SeenModals, "idle main window");
    return idle ? 0 : 1;
}

// Waits until the text box `box` finds holds `expected`.
int WaitText(const std::function<HWND()>& box, const std::string& expected, const std::string& what,
             DWORD milliseconds) {
    const auto held = WaitFor<bool>(
        milliseconds,
        [&]() -> std::optional<bool> {
            if (TextOf(box()) == expected) return true;
            return std::nullopt;
        },
        [&] { return "\"" + TextOf(box()) + "\""; }, what + " \"" + expected + "\"");
    return held ? 0 : 1;
}

HWND TheFileNameBox() {
    const HWND form = MainForm();
    if (!form) return nullptr;
    for (HWND window : ModalWindowsOf(ProcessOf(form)))
        if (KindOf(window) == ModalKind::kFileDialog) return FileNameBox(window);
    return nullptr;
}

HWND TheCountBox() {
    const HWND form = MainForm();
    for (HWND child = form ? GetWindow(form, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT))
        if (Lowercase(ClassOf(child)) == "edit") return child;
    return nullptr;
}

int ShortNames(const std::string& folder) {
    const std::wstring wideFolder = Utf16(folder);
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((wideFolder + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        PrintError("cannot list " + folder);
        return 1;
    }
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        // An entry whose own name is already 8.3 has no other.
        const std::wstring shortName = entry.cAlternateFileName[0] ? entry.cAlternateFileName : name;
        Print(Utf8(shortName) + "\t" + Utf8(name));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return 0;
}

int Usage() {
    PrintError(
        "usage: window_probe main MS | modal file|error|information MS | idle MS | "
        "file-name TEXT MS | edit TEXT MS | short-names FOLDER");
    return 2;
}

DWORD Milliseconds(const char* text) { return static_cast<DWORD>(std::strtoul(text, nullptr, 10)); }

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "main") return ShowMain(Milliseconds(argv[2]));
    if (args.size() == 3 && args[0] == "modal") {
        const auto kind = KindNamed(args[1]);
        return kind ? WaitModal(*kind, args[1], Milliseconds(argv[3])) : Usage();
    }
    if (args.size() == 2 && args[0] == "idle") return WaitIdle(Milliseconds(argv[2]));
    if (args.size() == 3 && args[0] == "file-name")
        return WaitText(TheFileNameBox, args[1], "file name", Milliseconds(argv[3]));
    if (args.size() == 3 && args[0] == "edit") return WaitText(TheCountBox, args[1], "count", Milliseconds(argv[3]));
    if (args.size() == 2 && args[0] == "short-names") return ShortNames(args[1]);
    return Usage();
}
