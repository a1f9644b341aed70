#pragma once
// The controls a form is made of, created by the form from its layout
// (form_layout.h) and owned by it. Texts are UTF-8.

#include <string>
#include <string_view>

#include "toolkit/form_layout.h"
#include "toolkit/peer.h"

namespace tarvilon::toolkit {

class TForm;

class TControl {
public:
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const TControlLayout& Layout() const { return layout_; }
    std::string_view Name() const { return layout_.name; }
    TForm& Owner() const { return owner_; }
    TControlPeer& Peer() const { return *peer_; }

protected:
    TControl(TForm& owner, const TControlLayout& layout);

private:
    TForm& owner_;
    const TControlLayout& layout_;
    TPeerPtr<TControlPeer> peer_;
};

// A push button; a click runs the form's handler that the layout binds to it.
class TButton : public TControl {
public:
    TButton(TForm& owner, const TControlLayout& layout) : TControl(owner, layout) {}
    std::string Caption() const;
};

// A one-line edit box with no length limit; entered with the keyboard it
// selects all its text.
class TEdit : public TControl {
public:
    TEdit(TForm& owner, const TControlLayout& layout) : TControl(owner, layout) {}
    std::string Text() const;
    void SetText(const std::string& text);
};

class TLabel : public TControl {
public:
    TLabel(TForm& owner, const TControlLayout& layout) : TControl(owner, layout) {}
    std::string Caption() const;
};

// A lowered box: one line, dark above and left, light below and right.
class TBevel : public TControl {
public:
    TBevel(TForm& owner, const TControlLayout& layout) : TControl(owner, layout) {}
};

}  // namespace tarvilon::toolkit
