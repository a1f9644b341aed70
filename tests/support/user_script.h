#pragma once
// The user at the window, on either backend: a click on a button, the modal
// windows the command then opens answered in order from inside their own
// loops, and the transcript of what the user saw and heard, each window as a
// line and each beep as "beep":
//
//   "file dialog"
//   "error <caption>: <text>"     the error box
//   "<caption>: <text>"           the information message
//
// A window that no step expected, or one still open a few seconds after its
// step, is logged, closed and so fails the test instead of hanging it. The
// window commands' suite (tests/app/commands_test.cpp) runs over it on both
// systems.
// Defined once per backend, over that backend's modal script:
// qt/user_script.cpp (tests/support/modal_script.h), win32/user_script.cpp
// (tests/support/win32/modal_script.h).

#include <cstddef>
#include <deque>
#include <functional>
#include <ostream>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace tarvilon::test {

// Texts a user reads, one a line. A check that fails prints them as the
// text they are, where GoogleTest would escape every byte past ASCII.
struct TextLines : std::vector<std::string> {
    using std::vector<std::string>::vector;
};

inline void PrintTo(const TextLines& lines, std::ostream* out) {
    *out << "{";
    for (std::size_t i = 0; i < lines.size(); ++i) *out << (i ? ", \"" : " \"") << lines[i] << '"';
    *out << " }";
}

using Transcript = TextLines;

namespace user {

struct ModalWindow;  // a modal window as the backend has it

// What the user does in one modal window.
using Step = std::function<void(ModalWindow&)>;

// In the file dialog: the file chosen as a user chooses it (Qt: its folder
// opened, its name typed; Win32: the whole name typed), then Open.
Step Choose(const std::string& path);
// In the file dialog: the whole name typed into the name box, then Open,
// for a name whose folder does not exist.
Step TypeWholeName(const std::string& path);
// In the file dialog: Cancel.
Step Cancel();
// In a message: Enter pressed where the focus is, after `first`.
Step PressEnter(std::function<void()> first = {});
// In the error box: OK, after `first`.
Step ClickOk(std::function<void()> first = {});

// The step, then `after` while the window's loop still runs.
inline Step Then(Step step, std::function<void()> after) {
    return [step = std::move(step), after = std::move(after)](ModalWindow& window) {
        step(window);
        after();
    };
}

}  // namespace user

// Shows the form and waits, for a bounded time, until it is up.
void ShowAndWait(toolkit::TForm& form);

// Clicks the button as the mouse does and answers the modal windows of the
// command it runs with the steps, in order; returns the transcript once the
// command has ended. A fault of the script fails the test at `where`.
Transcript ClickAnswering(const toolkit::TButton& button, std::deque<user::Step> steps,
                          std::source_location where = std::source_location::current());

// Whether the window takes the user's clicks and keys now: one under a
// modal box takes none. Win32: the window is enabled; Qt: a press the way the
// system delivers it reaches the window (and goes no further).
bool TakesInput(const toolkit::TForm& form);

// Waits, for a bounded time, until no window of the program's is left;
// whether none is.
bool NoWindowIsLeft();

}  // namespace tarvilon::test
