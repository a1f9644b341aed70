// The program from start to end: RunApplication, the way main() calls it,
// with the main window closed once the message loop runs. No QtTest main:
// the program makes its own application object.

#include <QApplication>
#include <QCoreApplication>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "app/run_application.h"
#include "toolkit/application.h"
#include "toolkit/qt/peers.h"

namespace {

struct Seen {
    bool loopRan = false;
    std::string title;
    QString style;
    bool mainIsForm1 = false;
    bool form1Visible = false;
    bool dontUseNativeDialogs = false;
};

// The start-up function gets no context, so what it sees waits here.
Seen& Observed() {
    static Seen seen;
    return seen;
}

// Runs while QCoreApplication is being constructed inside RunApplication:
// queues the close for the first turn of the message loop.
void CloseTheMainWindowOnceRunning() {
    QTimer::singleShot(0, [] {
        Seen& seen = Observed();
        seen.loopRan = true;
        auto& application = tarvilon::toolkit::TApplication::Instance();
        seen.title = application.Title();
        seen.style = QApplication::style()->name();
        seen.mainIsForm1 = Form1 && application.MainForm() == Form1;
        seen.form1Visible = Form1 && Form1->Visible();
        seen.dontUseNativeDialogs = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
        // What the close button, Alt+F4 or the menu's Close do.
        if (Form1) tarvilon::toolkit::qt::WidgetOf(*Form1)->close();
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(CloseTheMainWindowOnceRunning)

int main(int argc, char** argv) {
    const int exitCode = RunApplication(argc, argv);
    const Seen& seen = Observed();

    std::vector<std::string> failures;
    auto expect = [&failures](bool ok, const char* what) {
        if (!ok) failures.emplace_back(what);
    };
    expect(exitCode == 0, "the program ends with exit code 0 once its window is closed");
    expect(seen.loopRan, "the message loop ran");
    expect(seen.title == "tarvilon", "the application title is \"tarvilon\"");
    expect(seen.style == QStringLiteral("windows"), "the classic Windows style is in use");
    expect(seen.mainIsForm1, "Form1, the first form created, is the main window");
    expect(seen.form1Visible, "the main window is shown while the loop runs");
    expect(seen.dontUseNativeDialogs, "Qt's own dialogs are used, not the desktop's");
    expect(Form1 == nullptr, "Form1 is cleared once the window is destroyed");

    for (const std::string& failure : failures) std::fprintf(stderr, "FAIL: %s\n", failure.c_str());
    std::fprintf(stderr, "%s: exit code %d\n", failures.empty() ? "PASS" : "FAIL", exitCode);
    return failures.empty() ? 0 : 1;
}
