/*
 * Keeps one application object behind a global pointer, set before the native peer is made and
 * cleared after it is gone, so Instance() works throughout. Forms are owned here, and Run lends
 * the first to the backend's message loop. Failures passed to either handler end in ShowException,
 * under the current title.
 */
#include "toolkit/application.h"

#include <cassert>

#include "toolkit/backend.h"
#include "toolkit/form.h"
#include "toolkit/messages.h"

namespace tarvilon::toolkit {
namespace {

TApplication* running = nullptr;  // the one application object, like the system's own

}  // namespace

TApplication::TApplication(int& argc, char** argv) {
    assert(!running && "one TApplication at a time");
    running = this;
    peer_ = NewApplicationPeer(*this, argc, argv);
}

TApplication::~TApplication() {
    // The windows go before the native application does, the last created first.
    while (!forms_.empty()) forms_.pop_back();
    // It pointed into the forms just destroyed.
    mainForm_ = nullptr;
    peer_.reset();
    running = nullptr;
}

TApplication& TApplication::Instance() {
    assert(running && "no TApplication is running");
    return *running;
}

void TApplication::SetTitle(const std::string& title) {
    title_ = title;
    ApplyTitle(*peer_, title_);
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
    // Taken before the move below empties the pointer; later forms leave it unchanged.
    if (!mainForm_) mainForm_ = form.get();
    forms_.push_back(std::move(form));
}

int TApplication::Run() { return RunMessageLoop(*peer_, mainForm_); }

void TApplication::Beep() {
    if (beepHandler_) {
        beepHandler_();
    } else {
        SystemBeep();
    }
}

void TApplication::HandleException(const std::exception& failure) { ShowException(failure.what()); }

void TApplication::HandleUnknownException() { ShowException("Unknown exception"); }

void TApplication::ShowException(const std::string& failureText) { ShowErrorBox(title_, failureText); }

}  // namespace tarvilon::toolkit
