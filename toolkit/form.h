#pragma once
// A top-level window made from a stored layout (form_layout.h): its controls
// in creation order, the window font, the layout scaling rule at the screen's
// resolution, system colour 28 as background, the tab order, a single fixed
// border with minimize and close but no maximize, and the outer corner where
// the layout puts it.
//
// A derived form binds its handlers by the names the layout's connections
// give (BindHandlers) and creates its dialogs (CreateOpenDialog). Each handler
// runs at the toolkit's edge (handler_edge.h): a failure it lets out goes to
// the application's default error handler.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "toolkit/form_layout.h"
#include "toolkit/controls.h"
#include "toolkit/open_dialog.h"
#include "toolkit/peer.h"

namespace tarvilon::toolkit {

class TForm {
public:
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    const TFormLayout& Layout() const { return layout_; }

    // The control of that name and kind; null if there is none.
    template <class Control>
    Control* FindControl(std::string_view name) const {
        return dynamic_cast<Control*>(FindControlByName(name));
    }
    TControl* FindControlByName(std::string_view name) const;
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }
    const std::vector<std::unique_ptr<TOpenDialog>>& Dialogs() const { return dialogs_; }

    void Show();
    bool Visible() const;

    // Called by the backend when a control is clicked: runs the handler the
    // layout binds to it, if any.
    void Clicked(const TControl& control);

    TFormPeer& Peer() const { return *peer_; }

protected:
    explicit TForm(const TFormLayout& layout);

    struct THandler {
        std::string_view name;
        std::function<void()> run;
    };
    // Binds every connection of the layout to the handler of its name. A
    // connection to a handler the form lacks, or a handler no connection
    // names, is a fault of the program: std::logic_error.
    void BindHandlers(std::initializer_list<THandler> handlers);

    TOpenDialog* CreateOpenDialog(std::string_view name);

private:
    struct TBinding {
        const TControl* control;
        std::function<void()> run;
    };

    const TFormLayout& layout_;
    TPeerPtr<TFormPeer> peer_;
    std::vector<std::unique_ptr<TControl>> controls_;
    std::vector<std::unique_ptr<TOpenDialog>> dialogs_;
    std::vector<TBinding> bindings_;
};

}  // namespace tarvilon::toolkit
