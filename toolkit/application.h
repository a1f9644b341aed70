#pragma once
// The application object: the title, the forms, the message loop and the
// default error handler. One exists while the program runs; Instance() finds
// it. The backend of the system makes the native application under it.
//
// Texts are UTF-8 throughout.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/peer.h"

namespace tarvilon::toolkit {

class TForm;

class TApplication {
public:
    // The backend may read its own options (Qt: the platform, the display)
    // from argc and argv; the program reads none of its own. argc must
    // outlive the object.
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    static TApplication& Instance();

    // The caption of the error boxes and the text the desktop shows for the
    // program (its taskbar button, its window class).
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);

    // Creates a form, stores it in `variable` and keeps it until the
    // application ends; the first form created becomes the main form.
    template <class Form>
    void CreateForm(Form*& variable) {
        auto form = std::make_unique<Form>();
        variable = form.get();
        AdoptForm(std::move(form));
    }

    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and runs the message loop until it is closed.
    // Returns the loop's exit code, 0 when the window was closed.
    int Run();

    // The default error handler: shows the failure's text in the error box
    // under the title and returns, so the message loop goes on.
    void HandleException(const std::exception& failure);
    void HandleUnknownException();
    void ShowException(const std::string& failureText);

    // The system's default sound, without waiting for it. A test may put its
    // own function in its place to see when the program beeps; an empty one
    // brings the sound back.
    void Beep();
    void SetBeepHandler(std::function<void()> handler) { beepHandler_ = std::move(handler); }

    TApplicationPeer& Peer() const { return *peer_; }

private:
    void AdoptForm(std::unique_ptr<TForm> form);

    TPeerPtr<TApplicationPeer> peer_;  // first in, last out: the forms go before it
    std::string title_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    std::function<void()> beepHandler_;
};

}  // namespace tarvilon::toolkit
