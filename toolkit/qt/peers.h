#pragma once
// The Qt halves of the toolkit's objects. Private to toolkit/qt/ and the
// Linux tests, which reach a form's widgets through WidgetOf.

#include <QApplication>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

#include <vector>

#include "toolkit/controls.h"
#include "toolkit/form_layout.h"
#include "toolkit/peer.h"
#include "toolkit/qt/run_only_settings.h"

class QEvent;

namespace tarvilon::toolkit {

class TApplication;
class TForm;

// Qt's application object, set up the way the program looks and behaves.
class TApplicationPeer {
public:
    TApplicationPeer(TApplication& owner, int& argc, char** argv);
    TApplication& application;
    qt::RunOnlySettings settings;  // before anything of Qt's can read them
    QApplication qt;
    QTranslator qtWords;  // Qt's own words in the user's language, removed before qt ends
};

namespace qt {

// Whether the messages' locale is C or POSIX (LC_ALL, else LC_MESSAGES, else
// LANG; none is C): English there, whatever LANGUAGE says, as gettext has it.
bool MessagesInTheCLocale();

// The top-level widget of a form: keeps system colour 28 as its background
// in step with the user's palette. Screen readers see it as its controls,
// without the bevels (form_accessibility.h).
class TFormWidget : public QWidget {
    Q_OBJECT

public:
    explicit TFormWidget(TForm& form) : form_(form) {}
    TForm& Form() const { return form_; }
    void FollowPalette();

protected:
    void changeEvent(QEvent* event) override;

private:
    TForm& form_;
    bool followingPalette_ = false;
};

}  // namespace qt

class TControlPeer {
public:
    TControlPeer(TControl& owner, const TControlLayout& controlLayout) : control(owner), layout(controlLayout) {}
    TControl& control;
    const TControlLayout& layout;
    QPointer<QWidget> widget;  // a child of the form's widget, deleted with the peer
};

class TFormPeer {
public:
    TFormPeer(TForm& owner, const TFormLayout& formLayout) : form(owner), layout(formLayout) {}
    TForm& form;
    const TFormLayout& layout;
    QPointer<qt::TFormWidget> widget;     // deleted with the peer
    std::vector<TControlPeer*> controls;  // in creation order
};

namespace qt {

// The widget of a form, or of a control as the class it is made of
// (QPushButton, QLineEdit, QLabel, QFrame); null for another class.
QWidget* WidgetOf(const TForm& form);
template <class Widget = QWidget>
Widget* WidgetOf(const TControl& control) {
    return qobject_cast<Widget*>(control.Peer().widget.data());
}

// The main form's widget while it is shown, else null: the owner of the
// boxes, which then block it and appear on its screen.
QWidget* ShownMainWindow();

}  // namespace qt
}  // namespace tarvilon::toolkit
