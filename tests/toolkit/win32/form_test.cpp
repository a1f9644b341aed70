// The main window's layout as the Win32 backend builds it from the form table
// of Unit1.ui, seen from inside: the window, each control, the tab order, the
// keys, and the boxes a handler's failure and a message bring up.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "form_Unit1.h"
#include "tests/support/win32/modal_script.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/messages.h"
#include "toolkit/placement.h"
#include "toolkit/win32/peers.h"
#include "toolkit/win32/utf16.h"

namespace tarvilon::toolkit {
namespace {

using test::win32::ModalScript;
using test::win32::PressKey;
using test::win32::TextOf;

// The main window's layout with handlers that count their clicks.
class TCountingForm : public TForm {
public:
    // The two names are bound to lambdas that capture this, so the form must not move once it is
    // built; the fixture keeps it on the heap.
    TCountingForm() : TForm(form_Unit1::kLayout) {
        BindHandlers({{"Button1Click", [this] { Run(clicks1); }}, {"Button2Click", [this] { Run(clicks2); }}});
    }
    int clicks1 = 0;
    int clicks2 = 0;
    // Empty unless a test sets it. It runs after either button's click has been counted.
    std::function<void()> onClick;

private:
    // Counts before it calls the hook, so a click whose hook throws is still counted. The
    // exception is not caught here but goes on to the toolkit's code that called the handler.
    void Run(int& clicks) {
        ++clicks;
        if (onClick) onClick();
    }
};

// Handles what is already queued for this thread and returns when nothing is left, where
// GetMessage would wait. The messages go through the toolkit's own Dispatch, so the keys a test
// posts take the same way as in the program.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) win32::Dispatch(message);
}

// The name must be one in the form table: the control found is used without a check for null.
HWND WindowOf(const TForm& form, std::string_view name) { return form.FindControlByName(name)->Peer().window; }

std::string ClassOf(HWND window) {
    // Room for 31 characters and the terminator, enough for the class names compared here. If the
    // call fails, the zeroed buffer reads as an empty string.
    wchar_t name[32]{};
    GetClassNameW(window, name, 32);
    return win32::Utf8(name);
}

RECT ClientRectIn(HWND parent, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    // The rectangle is passed as two points, so both corners go from screen to client coordinates.
    // With the parent's client area starting at (400, 300), a child at (410, 320)-(485, 345)
    // becomes (10, 20)-(85, 45).
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Builds and shows a new form for each test, so counters, texts and focus start afresh and no test
// depends on another.
class Win32FormTest : public testing::Test {
protected:
    void SetUp() override {
        form_ = std::make_unique<TCountingForm>();
        form_->Show();
        // Showing a window leaves messages in the queue; they are handled here, before a test
        // looks at the focus or the layout.
        Pump();
        window_ = form_->Peer().window;
    }
    void TearDown() override {
        // The form goes first, then the messages its end left behind, so that the next test starts
        // with an empty queue.
        form_.reset();
        Pump();
    }
    HWND Control(std::string_view name) const { return WindowOf(*form_, name); }
    // GetFocus knows only this thread's windows. The answer is "(none)" when the focus is nowhere
    // or on the form's window itself rather than on a control.
    std::string Focused() const {
        for (const auto& control : form_->Controls())
            if (control->Peer().window == GetFocus()) return std::string(control->Name());
        return "(none)";
    }
    void Key(UINT key, bool shift = false) {
        BYTE state[256]{};
        GetKeyboardState(state);
        // Key messages do not say whether Shift is down; that is read from the thread's keyboard
        // state, where the high bit, 0x80, marks a key as held.
        state[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(state);
        PressKey(GetFocus(), key);
        Pump();
        // Shift is let up only after Pump has handled the key, or Shift+Tab would be read as plain
        // Tab; left down, it would change the keys that follow.
        state[VK_SHIFT] = 0;
        SetKeyboardState(state);
    }

    std::unique_ptr<TCountingForm> form_;
    // Borrowed from the form, and no longer valid once TearDown has destroyed it.
    HWND window_ = nullptr;
};

TEST_F(Win32FormTest, WindowHasItsDesignedFrame) {
    EXPECT_EQ(TextOf(window_), "тарвилон");
    RECT outer{}, client{};
    GetWindowRect(window_, &outer);
    GetClientRect(window_, &client);
    EXPECT_EQ(outer.left, 388);  // the outer corner, at every start
    EXPECT_EQ(outer.top, 264);
    EXPECT_EQ(client.right, 313);  // at 96 pixels per inch
    EXPECT_EQ(client.bottom, 91);

    const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);  // one fixed size
    // FALSE asks for the menu as the window has it, where TRUE would reset it to the system's
    // default and lose the greyed items.
    const HMENU menu = GetSystemMenu(window_, FALSE);
    EXPECT_TRUE(GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu, SC_SIZE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);

    // No taskbar button of its own: the application's window owns it and
    // carries the title.
    const HWND owner = GetWindow(window_, GW_OWNER);
    EXPECT_EQ(owner, TApplication::Instance().Peer().window);
    EXPECT_EQ(TextOf(owner), "tarvilon");
    EXPECT_TRUE(GetClassLongPtrW(window_, GCLP_HICON));
}

TEST_F(Win32FormTest, BackgroundIsSystemColour28) {
    EXPECT_EQ(GetClassLongPtrW(window_, GCLP_HBRBACKGROUND), COLOR_GRADIENTINACTIVECAPTION + 1);
    const HDC dc = GetDC(window_);
    const auto brush =
        SendMessageW(window_, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window_));
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_GRADIENTINACTIVECAPTION)));
    RedrawWindow(window_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_EQ(GetPixel(dc, 4, 4), GetSysColor(COLOR_GRADIENTINACTIVECAPTION));  // wine's differs from Windows'
    ReleaseDC(window_, dc);
}

// The parameter is an index into the form table's controls.
class Win32ControlTest : public Win32FormTest, public testing::WithParamInterface<std::size_t> {};

// The expected values are read from the form table, so a change to the table needs no change here:
// what is tested is that the backend carries each entry over to the native control.
TEST_P(Win32ControlTest, AsTheFormTableHasIt) {
    const TControlLayout& layout = form_Unit1::kLayout.controls[GetParam()];
    // Whatever is neither a button nor an edit box, labels and bevels alike, is expected to be a
    // static control.
    const HWND control = Control(layout.name);
    ASSERT_TRUE(control);
    const char* windowClass = layout.kind == TControlKind::kButton ? "Button"
                              : layout.kind == TControlKind::kEdit ? "Edit"
                                                                   : "Static";
    EXPECT_EQ(ClassOf(control), windowClass);

    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    // A control that was never given a font answers null and draws in the system font, which would
    // leave nothing to compare below.
    ASSERT_TRUE(font);
    LOGFONTW logical{};
    GetObjectW(font, sizeof logical, &logical);
    EXPECT_EQ(win32::Utf8(logical.lfFaceName), layout.font.family);
    // The sign matters: a negative height is that of the characters, a positive one that of the
    // whole cell with its leading. A pixelSize of 13 is expected as -13.
    EXPECT_EQ(logical.lfHeight, -layout.font.pixelSize);  // the character height, at 96 pixels per inch
    EXPECT_EQ(logical.lfWeight, layout.font.bold ? FW_BOLD : FW_NORMAL);
    EXPECT_EQ(logical.lfItalic != 0, layout.font.italic);
    EXPECT_EQ(logical.lfUnderline != 0, layout.font.underline);
    EXPECT_EQ(logical.lfCharSet, layout.font.charset == TCharset::kRussian ? RUSSIAN_CHARSET : DEFAULT_CHARSET);
    // The family's kind with it, so that a system without the face puts in
    // a proportional one of that kind; and the face the system did pick is.
    const BYTE family = layout.font.kind == TFontKind::kSerif ? FF_ROMAN : FF_SWISS;
    // Pitch and family share one byte: VARIABLE_PITCH is 2, so a serif font gives 0x10 | 2 = 0x12
    // and the others 0x20 | 2 = 0x22.
    EXPECT_EQ(logical.lfPitchAndFamily, VARIABLE_PITCH | family);
    {
        const HDC dc = GetDC(control);
        // The metrics are those of the font the system really picked for the request, known only
        // once it is selected into a device context.
        const HGDIOBJ before = SelectObject(dc, font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        wchar_t face[LF_FACESIZE]{};
        GetTextFaceW(dc, LF_FACESIZE, face);
        SelectObject(dc, before);
        ReleaseDC(control, dc);
        // The family is in the high four bits; the low ones are flags about pitch and technology
        // and are masked out.
        EXPECT_EQ(metrics.tmPitchAndFamily & 0xF0, family) << "the system put in " << win32::Utf8(face);
        // Set for a variable pitch, whatever its name says.
        EXPECT_TRUE(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) << win32::Utf8(face) << " is not proportional";
    }

    const RECT r = ClientRectIn(window_, control);
    EXPECT_EQ(r.left, layout.bounds.left);
    EXPECT_EQ(r.top, layout.bounds.top);
    if (layout.autoSize) {
        // As large as its text in its font.
        const HDC dc = GetDC(control);
        // The context from GetDC starts with the default font, not the control's, so without this
        // the text would be measured in the wrong one.
        SelectObject(dc, font);
        // The length passed on counts UTF-16 units, not the bytes of the table's UTF-8 text: a
        // Cyrillic letter is two bytes there but one unit here.
        const std::wstring text = win32::Utf16(layout.text);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        ReleaseDC(control, dc);
        EXPECT_EQ(r.right - r.left, size.cx);
        EXPECT_EQ(r.bottom - r.top, size.cy);
    } else {
        EXPECT_EQ(r.right - r.left, layout.bounds.width);
        EXPECT_EQ(r.bottom - r.top, layout.bounds.height);
    }
    EXPECT_EQ(TextOf(control), layout.text);  // "&" would be shown, never an accelerator
    if (layout.kind == TControlKind::kLabel) {
        EXPECT_TRUE(GetWindowLongPtrW(control, GWL_STYLE) & SS_NOPREFIX);
    }

    // Sent as a child passes it up to its parent: the window under the pointer, then the hit-test
    // code and the mouse message. The cursor is set before the call returns, so the pointer itself
    // need not move.
    SendMessageW(window_, WM_SETCURSOR, reinterpret_cast<WPARAM>(control), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor() == LoadCursorW(nullptr, IDC_HAND), layout.handCursor);
}

// Range leaves out its end, so indexes 0 to 4 are run. A control added to the table is tested only
// when the end grows with it. The control names become test names, so they must differ.
INSTANTIATE_TEST_SUITE_P(Unit1, Win32ControlTest, testing::Range<std::size_t>(0, 5),
                         [](const auto& info) { return std::string(form_Unit1::kLayout.controls[info.param].name); });

// Walks the children from the top of the Z order down, which is also the order the dialog manager
// tabs through, and turns each handle back into its control's name.
TEST_F(Win32FormTest, TabOrderControlsLieAboveTheOthersInOrder) {
    std::vector<std::string> order;
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        for (const auto& control : form_->Controls())
            if (control->Peer().window == child) order.emplace_back(control->Name());
    // The buttons lie above the bevel that was created before them.
    EXPECT_EQ(order, (std::vector<std::string>{"Button1", "Edit1", "Button2", "Label3", "Bevel1"}));
    for (const char* name : {"Button1", "Edit1", "Button2"})
        EXPECT_TRUE(GetWindowLongPtrW(Control(name), GWL_STYLE) & WS_TABSTOP) << name;
    for (const char* name : {"Label3", "Bevel1"})
        EXPECT_FALSE(GetWindowLongPtrW(Control(name), GWL_STYLE) & WS_TABSTOP) << name;
}

TEST_F(Win32FormTest, FocusStartsOnTheEncryptButton) { EXPECT_EQ(Focused(), "Button1"); }

// One step of the focus: the control it starts on, the key pressed with or without Shift, and the
// control it must end on.
struct FocusCase {
    const char* from;
    UINT key;
    bool shift;
    const char* to;
};

// GoogleTest finds this through the namespace of the argument, so it must stay beside the struct;
// without it a failed case would be shown as raw bytes.
void PrintTo(const FocusCase& c, std::ostream* out) {
    *out << c.from << (c.shift ? " Shift+" : " ") << "key " << c.key << " -> " << c.to;
}

class Win32FocusTest : public Win32FormTest, public testing::WithParamInterface<FocusCase> {};

TEST_P(Win32FocusTest, KeysMoveTheFocus) {
    // TRUE says that the first parameter is a window handle, not a direction. Unlike a bare
    // SetFocus, this message also moves the default-button mark.
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Control(GetParam().from)), TRUE);
    // Stops here if the focus did not get to the start, so that a failed setup is not taken for a
    // wrong move.
    ASSERT_EQ(Focused(), GetParam().from);
    Key(GetParam().key, GetParam().shift);
    EXPECT_EQ(Focused(), GetParam().to);
}

// Tab goes round Button1, Edit1, Button2 and back to Button1, and Shift+Tab the other way. On a
// button, Right and Down act as Tab, Left and Up as Shift+Tab; an arrow can thus enter the count
// box but not leave it.
INSTANTIATE_TEST_SUITE_P(
    Unit1, Win32FocusTest,
    testing::Values(FocusCase{"Button1", VK_TAB, false, "Edit1"}, FocusCase{"Edit1", VK_TAB, false, "Button2"},
                    FocusCase{"Button2", VK_TAB, false, "Button1"}, FocusCase{"Button1", VK_TAB, true, "Button2"},
                    FocusCase{"Button2", VK_TAB, true, "Edit1"}, FocusCase{"Edit1", VK_TAB, true, "Button1"},
                    FocusCase{"Button1", VK_RIGHT, false, "Edit1"}, FocusCase{"Button1", VK_DOWN, false, "Edit1"},
                    FocusCase{"Button2", VK_RIGHT, false, "Button1"}, FocusCase{"Button2", VK_DOWN, false, "Button1"},
                    FocusCase{"Button1", VK_LEFT, false, "Button2"}, FocusCase{"Button1", VK_UP, false, "Button2"},
                    FocusCase{"Button2", VK_LEFT, false, "Edit1"}, FocusCase{"Button2", VK_UP, false, "Edit1"},
                    // In the count box the arrows move the caret.
                    FocusCase{"Edit1", VK_LEFT, false, "Edit1"}, FocusCase{"Edit1", VK_DOWN, false, "Edit1"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The key with the character it types, and the clicks each button must have counted afterwards.
struct PressCase {
    const char* focused;
    UINT key;
    wchar_t character;
    int clicks1;
    int clicks2;
};

void PrintTo(const PressCase& c, std::ostream* out) { *out << c.focused << " key " << c.key; }

class Win32PressTest : public Win32FormTest, public testing::WithParamInterface<PressCase> {};

TEST_P(Win32PressTest, SpaceOrEnterPressesTheFocusedButton) {
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Control(GetParam().focused)), TRUE);
    // Key() is not used here because it passes no character.
    PressKey(GetFocus(), GetParam().key, GetParam().character);
    Pump();
    EXPECT_EQ(form_->clicks1, GetParam().clicks1);
    EXPECT_EQ(form_->clicks2, GetParam().clicks2);
    EXPECT_EQ(Focused(), GetParam().focused);
}

INSTANTIATE_TEST_SUITE_P(
    Unit1, Win32PressTest,
    testing::Values(PressCase{"Button1", VK_SPACE, L' ', 1, 0}, PressCase{"Button1", VK_RETURN, L'\r', 1, 0},
                    PressCase{"Button2", VK_RETURN, L'\r', 0, 1}, PressCase{"Button2", VK_SPACE, L' ', 0, 1},
                    PressCase{"Edit1", VK_RETURN, L'\r', 0, 0}, PressCase{"Button1", VK_ESCAPE, 0x1B, 0, 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(Win32FormTest, AFocusedButtonIsDrawnAsTheDefault) {
    // A push button answers WM_GETDLGCODE according to its current style, so this follows the mark
    // as it moves from Button1 to no button to Button2.
    const auto isDefault = [this](const char* name) {
        return (SendMessageW(Control(name), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
    };
    EXPECT_TRUE(isDefault("Button1"));
    EXPECT_FALSE(isDefault("Button2"));
    Key(VK_TAB);  // into the count box
    EXPECT_FALSE(isDefault("Button1"));
    EXPECT_FALSE(isDefault("Button2"));
    Key(VK_TAB);
    EXPECT_FALSE(isDefault("Button1"));
    EXPECT_TRUE(isDefault("Button2"));
}

TEST_F(Win32FormTest, CountBoxTakesAnyTextWithoutLimitAndSelectsAllOnKeyboardEntry) {
    auto* edit = form_->FindControl<TEdit>("Edit1");
    EXPECT_EQ(edit->Text(), "");
    // The largest limit a single-line edit box accepts; by default, typing stops at 32767
    // characters. The text of 40000 below is longer than that.
    EXPECT_GE(SendMessageW(Control("Edit1"), EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
    const std::string longText(40000, '7');
    edit->SetText(longText);
    EXPECT_EQ(edit->Text().size(), longText.size());
    // A leading blank, a sign, letters and Cyrillic must come back unchanged: the box does not
    // check that it holds a number.
    edit->SetText(" -12x ы");
    EXPECT_EQ(edit->Text(), " -12x ы");

    Key(VK_TAB);  // from Button1 into the box
    DWORD start = 0, end = 0;
    SendMessageW(Control("Edit1"), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    // Seven UTF-16 units: blank, minus, 1, 2, x, blank and ы. In UTF-8 the same text is eight
    // bytes, as the last letter takes two.
    EXPECT_EQ(end, 7u);
}

// Typed, the text may run past the box's width: the box scrolls along with
// it (ES_AUTOHSCROLL) and takes every key; without that the edit control
// refuses each character that would not fit.
TEST_F(Win32FormTest, TheCountBoxTakesTypingLongerThanItsWidth) {
    const HWND box = Control("Edit1");
    std::string typed;
    for (int i = 0; i < 60; ++i) typed += static_cast<char>('0' + i % 10);
    RECT client{};
    GetClientRect(box, &client);
    SIZE extent{};
    const HDC dc = GetDC(box);
    const HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32W(dc, win32::Utf16(typed).c_str(), static_cast<int>(typed.size()), &extent);
    SelectObject(dc, before);
    ReleaseDC(box, dc);
    ASSERT_GT(extent.cx, 2 * client.right) << "the typing fits the box";

    SetFocus(box);
    for (const char c : typed) PressKey(box, static_cast<UINT>(c));  // the digit keys type their digits
    Pump();
    EXPECT_EQ(form_->FindControl<TEdit>("Edit1")->Text(), typed);
}

// A text typed or pasted into the box may hold a surrogate that is half of
// no pair (UTF-16 allows it, UTF-8 has no form for it): it reads as U+FFFD,
// the rest of the text as it stands, and a pair reads as its character.
TEST_F(Win32FormTest, ALoneSurrogateInTheCountBoxReadsAsTheReplacementCharacter) {
    auto* edit = form_->FindControl<TEdit>("Edit1");
    const struct {
        std::wstring typed;
        std::string read;
    } cases[] = {
        {L"12\xD800", "12\xEF\xBF\xBD"},
        {L"\xDC00"
         L"7",
         "\xEF\xBF\xBD"
         "7"},
        {L"\xD83D\xDE00", "\xF0\x9F\x98\x80"},  // a pair: U+1F600
    };
    for (const auto& c : cases) {
        SetWindowTextW(Control("Edit1"), c.typed.c_str());
        EXPECT_EQ(edit->Text(), c.read);
    }
}

TEST_F(Win32FormTest, AFailingHandlerShowsTheErrorBoxAndTheWindowGoesOn) {
    form_->onClick = [] { throw std::runtime_error("I/O error 32"); };
    RECT box{};
    // The script must exist before the click, because the click does not return while the box is
    // open. The box is measured first, since it has no rectangle once OK has closed it.
    ModalScript script({[&box](HWND window) {
        GetWindowRect(window, &box);
        test::win32::ClickOk()(window);
    }});
    SendMessageW(Control("Button1"), BM_CLICK, 0, 0);
    // The exception's text has no full stop; the one at the end is added on the way to the box.
    EXPECT_EQ(script.Log(), (std::vector<std::string>{"error tarvilon: I/O error 32."}));
    // In the middle of the screen.
    const TPoint middle = MessageTopLeft(win32::WorkAreaOf(nullptr), box.right - box.left, box.bottom - box.top);
    EXPECT_EQ(box.left, middle.x);
    EXPECT_EQ(box.top, middle.y);

    // The hook no longer throws, so this second click must count and bring up nothing.
    form_->onClick = [] {};
    ModalScript none({});
    SendMessageW(Control("Button2"), BM_CLICK, 0, 0);
    EXPECT_TRUE(none.Log().empty());
    EXPECT_EQ(form_->clicks2, 1);
}

// The icon a message box shows: its static control that draws an icon.
HICON IconOfBox(HWND box) {
    HICON icon = nullptr;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM found) -> BOOL {
            if (ClassOf(child) != "Static" || !IsWindowVisible(child) ||
                (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
                return TRUE;
            *reinterpret_cast<HICON*>(found) = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&icon));
    return icon;
}

// The error box as the system shows it, read back against the system's own
// measures rather than the program's rule: the error sign (the hand), and
// the box in the middle of the work area, the screen less its panels
// (tarvilon_toolkit_win32_under_a_panel runs this below a panel that takes
// the top of the screen).
TEST_F(Win32FormTest, TheErrorBoxShowsTheErrorSignInTheMiddleOfTheWorkArea) {
    HICON icon = nullptr;
    RECT box{};
    ModalScript script({[&](HWND window) {
        icon = IconOfBox(window);
        GetWindowRect(window, &box);
        test::win32::ClickOk()(window);
    }});
    ShowErrorBox("tarvilon", "File not found");
    EXPECT_EQ(script.Log(), (std::vector<std::string>{"error tarvilon: File not found."}));
    EXPECT_NE(icon, nullptr) << "no icon";
    EXPECT_EQ(icon, LoadIconW(nullptr, IDI_ERROR)) << "not the error sign";

    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    const LONG width = box.right - box.left, height = box.bottom - box.top;
    EXPECT_EQ(box.left, work.left + std::max(0L, work.right - work.left - width) / 2);
    EXPECT_EQ(box.top, work.top + std::max(0L, work.bottom - work.top - height) / 2);
}

// The information message: how each way of answering it ends it, or not.
struct AnswerCase {
    const char* name;
    // Runs while the dialog is open and is given its window. It posts messages rather than closing
    // the dialog itself.
    std::function<void(HWND)> answer;
    // False means that the dialog must still be open after the answer has been handled.
    bool dismissed;
    BYTE held = 0;  // a modifier key held down while the dialog reads the answer
};

// Holds a key down, or lets it up, in this thread's keyboard state, which
// the dialog manager reads as it handles each message.
void Hold(BYTE key, bool down) {
    // Zero, the default of AnswerCase::held, means that there is no key to hold.
    if (!key) return;
    BYTE state[256]{};
    GetKeyboardState(state);
    state[key] = down ? 0x80 : 0;
    SetKeyboardState(state);
}

// Alt with a key, as the system sends it: the system key messages, with the
// context bit set.
void PressWithAlt(HWND target, UINT key, wchar_t character) {
    // Repeat count 1 in the low bits and bit 29, the context bit, which together give 0x20000001.
    constexpr LPARAM kAltDown = 1 | (1 << 29);
    PostMessageW(target, WM_SYSKEYDOWN, key, kAltDown);
    PostMessageW(target, WM_SYSCHAR, character, kAltDown);
    // The same value with bits 30 and 31 added: the key was down before, and is now being let up.
    PostMessageW(target, WM_SYSKEYUP, key, static_cast<LPARAM>(0xE0000001u));
}

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

// Builds no form, so the message has to work without one.
class Win32InformationTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(Win32InformationTest, OneYesButtonThatHasTheFocus) {
    std::string focused;
    std::string yesText;
    LONG_PTR yesStyle = 0;
    bool stillOpen = false;
    RECT place{};
    ModalScript script({[&](HWND dialog) {
        focused = TextOf(GetFocus());
        yesText = TextOf(GetDlgItem(dialog, IDYES));
        yesStyle = GetWindowLongPtrW(GetDlgItem(dialog, IDYES), GWL_STYLE);
        GetWindowRect(dialog, &place);
        Hold(GetParam().held, true);
        GetParam().answer(dialog);
        // The answer's messages are read by the dialog's loop; then look.
        MSG message;
        while (IsWindow(dialog) && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessageW(dialog, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        Hold(GetParam().held, false);
        stillOpen = IsWindow(dialog) && IsWindowVisible(dialog);
        if (stillOpen) PostMessageW(dialog, WM_CLOSE, 0, 0);
    }});
    ShowInformationMessage("шифрование выполненно успешно!");
    EXPECT_EQ(script.Log(), (std::vector<std::string>{"Information: шифрование выполненно успешно!"}));
    EXPECT_EQ(focused, "&Yes");
    EXPECT_EQ(yesText, "&Yes");
    EXPECT_EQ(yesStyle & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(stillOpen, !GetParam().dismissed);
    const TPoint middle =
        MessageTopLeft(win32::WorkAreaOf(nullptr), place.right - place.left, place.bottom - place.top);
    EXPECT_EQ(place.left, middle.x);
    EXPECT_EQ(place.top, middle.y);
}

// The close box ends the message but Escape does not, as there is a Yes button and no Cancel. The
// cases with a modifier hold it as well as sending the character, because the dialog looks at
// both.
INSTANTIATE_TEST_SUITE_P(
    Answers, Win32InformationTest,
    testing::Values(AnswerCase{"Enter", [](HWND) { PressKey(GetFocus(), VK_RETURN, L'\r'); }, true},
                    AnswerCase{"Space", [](HWND) { PressKey(GetFocus(), VK_SPACE, L' '); }, true},
                    AnswerCase{"Y", [](HWND) { PressKey(GetFocus(), 'Y', L'y'); }, true},
                    AnswerCase{"ShiftY", [](HWND) { PressKey(GetFocus(), 'Y', L'Y'); }, true, VK_SHIFT},
                    AnswerCase{"AltY", [](HWND) { PressWithAlt(GetFocus(), 'Y', L'y'); }, true, VK_MENU},
                    AnswerCase{"CloseBox", [](HWND d) { PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0); }, true},
                    AnswerCase{"Escape", [](HWND) { PressKey(GetFocus(), VK_ESCAPE, 0x1B); }, false},
                    // Ctrl+Y types the control character 25, not the letter.
                    AnswerCase{"CtrlY", [](HWND) { PressKey(GetFocus(), 'Y', 0x19); }, false, VK_CONTROL}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvilon::toolkit
