#pragma once
// The edge between the system and an event handler of ours.
//
// The system delivers a click through its own frames (Qt's signal delivery,
// or Windows calling a window procedure); an exception that unwinds through
// them is undefined behaviour. So every handler runs inside
// RunHandler: a failure that escapes it stops here and goes to the
// application's default error handler, which shows the error box and returns,
// and the message loop goes on. Nothing is thrown out of this function.

#include <exception>
#include <functional>
#include <utility>

#include "toolkit/application.h"

namespace tarvilon::toolkit {

template <class Handler>
void RunHandler(Handler&& handler) noexcept {
    try {
        std::invoke(std::forward<Handler>(handler));
    } catch (const std::exception& failure) {
        TApplication::Instance().HandleException(failure);
    } catch (...) {
        TApplication::Instance().HandleUnknownException();
    }
}

}  // namespace tarvilon::toolkit
