// The icon name on X11: the ICCCM property WM_ICON_NAME (Latin-1) and the
// EWMH one _NET_WM_ICON_NAME (UTF-8) of the window, written through Qt's own
// connection to the X server. Qt 6 writes neither for a widget.
//
// And the caption's legacy property WM_NAME, for window managers older than
// _NET_WM_NAME: Qt writes it through Xlib in the locale's character set, so
// in a locale without Cyrillic (C, a build daemon's, a bare login's) the
// caption's UTF-8 bytes land there labelled Latin-1. It is written again
// here as Xlib writes it in a UTF-8 locale, whatever the locale.

#include "toolkit/qt/icon_name.h"

#include "toolkit/qt/xcb/compound_text.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tarvilon::toolkit::qt {
namespace {

xcb_connection_t* X11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_intern_atom_cookie_t AskForAtom(xcb_connection_t* connection, const char* name) {
    return xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
}

xcb_atom_t AtomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(connection, cookie,
                                                                                                     nullptr),
                                                                               &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The two atoms the EWMH property needs.
struct TIconNameAtoms {
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t netWmIconName = XCB_ATOM_NONE;
    xcb_atom_t compoundText = XCB_ATOM_NONE;  // for WM_NAME
};

void SetTextProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                     const QByteArray& text) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        static_cast<uint32_t>(text.size()), text.constData());
}

// Writes both properties on the native window, which must exist.
void WriteIconName(xcb_connection_t* connection, xcb_window_t window, const TIconNameAtoms& atoms,
                   const QString& name) {
    if (atoms.utf8String != XCB_ATOM_NONE && atoms.netWmIconName != XCB_ATOM_NONE)
        SetTextProperty(connection, window, atoms.netWmIconName, atoms.utf8String, name.toUtf8());
    // WM_ICON_NAME of type STRING holds Latin-1 only; a name beyond it is
    // left to the EWMH property, which every current taskbar reads.
    const bool latin1 = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x100; });
    if (latin1)
        SetTextProperty(connection, window, XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, name.toLatin1());
    else
        xcb_delete_property(connection, window, XCB_ATOM_WM_ICON_NAME);
    xcb_flush(connection);
}

// WM_NAME: Latin-1 as STRING, as Qt writes it in every locale; anything
// else as COMPOUND_TEXT.
void WriteLegacyCaption(xcb_connection_t* connection, xcb_window_t window, const TIconNameAtoms& atoms,
                        const QString& caption) {
    const bool latin1 = std::all_of(caption.begin(), caption.end(), [](QChar c) { return c.unicode() < 0x100; });
    if (latin1 || atoms.compoundText == XCB_ATOM_NONE) return;
    SetTextProperty(connection, window, XCB_ATOM_WM_NAME, atoms.compoundText, CompoundText(caption));
    xcb_flush(connection);
}

// Lives as a child of the window and writes the name again whenever Qt gives
// the window a new native window.
class IconNameKeeper : public QObject {
public:
    // The atoms are asked for now, before the window is shown; by the time
    // Qt has made its native window the answers are there, so writing the
    // name does not wait for the X server before the window is mapped.
    IconNameKeeper(QWidget& window, xcb_connection_t* connection)
        : QObject(&window),
          connection_(connection),
          utf8String_(AskForAtom(connection, "UTF8_STRING")),
          netWmIconName_(AskForAtom(connection, "_NET_WM_ICON_NAME")),
          compoundText_(AskForAtom(connection, "COMPOUND_TEXT")) {
        setObjectName(QStringLiteral("tarvilon_icon_name"));
        window.installEventFilter(this);
        xcb_flush(connection);
    }

    ~IconNameKeeper() override {
        if (atomsTaken_) return;
        xcb_discard_reply(connection_, utf8String_.sequence);
        xcb_discard_reply(connection_, netWmIconName_.sequence);
        xcb_discard_reply(connection_, compoundText_.sequence);
    }

    void SetName(const QString& name) {
        name_ = name;
        Write();
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WinIdChange) Write();
        // Qt writes WM_NAME at a new caption and again as it shows the window,
        // after these events: the legacy caption is written once it is done.
        if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::Show)
            QMetaObject::invokeMethod(
                this, [this] { Write(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void Write() {
        auto* window = static_cast<QWidget*>(parent());
        // Before Qt has made the native window, WinIdChange brings us back.
        if (!window->testAttribute(Qt::WA_WState_Created) || !window->internalWinId()) return;
        const auto native = static_cast<xcb_window_t>(window->internalWinId());
        WriteIconName(connection_, native, Atoms(), name_);
        WriteLegacyCaption(connection_, native, Atoms(), window->windowTitle());
    }

    const TIconNameAtoms& Atoms() {
        if (!atomsTaken_) {
            atoms_ = {AtomOf(connection_, utf8String_), AtomOf(connection_, netWmIconName_),
                      AtomOf(connection_, compoundText_)};
            atomsTaken_ = true;
        }
        return atoms_;
    }

    xcb_connection_t* connection_;
    QString name_;
    xcb_intern_atom_cookie_t utf8String_;
    xcb_intern_atom_cookie_t netWmIconName_;
    xcb_intern_atom_cookie_t compoundText_;
    bool atomsTaken_ = false;
    TIconNameAtoms atoms_;
};

}  // namespace

void SetIconName(QWidget& window, const QString& name) {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return;  // another Qt platform: nothing to set
    auto* keeper = static_cast<IconNameKeeper*>(
        window.findChild<QObject*>(QStringLiteral("tarvilon_icon_name"), Qt::FindDirectChildrenOnly));
    if (!keeper) keeper = new IconNameKeeper(window, connection);
    keeper->SetName(name);
}

}  // namespace tarvilon::toolkit::qt
