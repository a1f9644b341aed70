#include "toolkit/form.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "toolkit/backend.h"
#include "toolkit/handler_edge.h"

namespace tarvilon::toolkit {
namespace {

std::unique_ptr<TControl> NewControl(TForm& form, const TControlLayout& layout) {
    switch (layout.kind) {
        case TControlKind::kBevel:
            return std::make_unique<TBevel>(form, layout);
        case TControlKind::kLabel:
            return std::make_unique<TLabel>(form, layout);
        case TControlKind::kButton:
            return std::make_unique<TButton>(form, layout);
        case TControlKind::kEdit:
            return std::make_unique<TEdit>(form, layout);
    }
    throw std::logic_error("a control kind the toolkit lacks");
}

}  // namespace

TForm::TForm(const TFormLayout& layout) : layout_(layout), peer_(NewFormPeer(*this, layout)) {
    for (const TControlLayout& control : layout.controls) controls_.push_back(NewControl(*this, control));
    CompleteForm(*peer_);
}

// The controls and dialogs go before the window that holds them.
TForm::~TForm() {
    // Bindings point at controls, so they go first; the controls then go last-created first.
    bindings_.clear();
    dialogs_.clear();
    while (!controls_.empty()) controls_.pop_back();
    peer_.reset();
}

TControl* TForm::FindControlByName(std::string_view name) const {
    // With duplicate names, the control created first wins.
    const auto found = std::find_if(controls_.begin(), controls_.end(),
                                    [name](const auto& control) { return control->Name() == name; });
    return found == controls_.end() ? nullptr : found->get();
}

void TForm::Show() { ShowForm(*peer_); }

bool TForm::Visible() const { return FormVisible(*peer_); }

void TForm::BindHandlers(std::initializer_list<THandler> handlers) {
    for (const THandler& handler : handlers) {
        const bool named = std::any_of(layout_.connections.begin(), layout_.connections.end(),
                                       [&](const TConnectionLayout& c) { return c.handler == handler.name; });
        if (!named)
            throw std::logic_error("no connection of " + std::string(layout_.name) + " names the handler " +
                                   std::string(handler.name));
    }
    // One binding per connection, in table order: a sender listed twice runs both its handlers,
    // and one handler may serve several senders.
    for (const TConnectionLayout& connection : layout_.connections) {
        const auto handler = std::find_if(handlers.begin(), handlers.end(),
                                          [&](const THandler& h) { return h.name == connection.handler; });
        if (handler == handlers.end())
            throw std::logic_error(std::string(layout_.name) + " has no handler " + std::string(connection.handler));
        const TControl* sender = FindControlByName(connection.sender);
        if (!sender) throw std::logic_error("no control " + std::string(connection.sender));
        bindings_.push_back({sender, handler->run});
    }
}

// A handler must not destroy the form or bind more handlers, since this loop is still walking the
// bindings.
void TForm::Clicked(const TControl& control) {
    for (const TBinding& binding : bindings_)
        if (binding.control == &control) RunHandler(binding.run);
}

TOpenDialog* TForm::CreateOpenDialog(std::string_view name) {
    // The form keeps ownership; the returned pointer stays valid as the list grows, because only
    // the owning pointers move.
    dialogs_.push_back(std::make_unique<TOpenDialog>(*this, name));
    return dialogs_.back().get();
}

}  // namespace tarvilon::toolkit
