#pragma once
// The native half of each toolkit object. The neutral classes hold their
// backend's object through these pointers; only the backend (toolkit/qt/ or
// toolkit/win32/) knows what is inside, and it defines the deleter, so no
// native type reaches a neutral header.

#include <memory>

namespace tarvilon::toolkit {

class TApplicationPeer;
class TFormPeer;
class TControlPeer;

struct TPeerDeleter {
    void operator()(TApplicationPeer* peer) const noexcept;
    void operator()(TFormPeer* peer) const noexcept;
    void operator()(TControlPeer* peer) const noexcept;
};

template <class Peer>
using TPeerPtr = std::unique_ptr<Peer, TPeerDeleter>;

}  // namespace tarvilon::toolkit
