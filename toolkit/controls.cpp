/*
 * Makes a control's peer inside its form's peer, so the form's must already exist.
 */
#include "toolkit/controls.h"

#include "toolkit/backend.h"
#include "toolkit/form.h"

namespace tarvilon::toolkit {

TControl::TControl(TForm& owner, const TControlLayout& layout)
    : owner_(owner), layout_(layout), peer_(NewControlPeer(owner.Peer(), *this, layout)) {}

TControl::~TControl() = default;

}  // namespace tarvilon::toolkit
