#include "toolkit/qt/form_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QList>
#include <QWidget>

#include "toolkit/qt/peers.h"

namespace tarvilon::toolkit::qt {
namespace {

// The form's accessible object: Qt's own for a plain window, with the
// bevels left out of its children.
class TFormAccessible : public QAccessibleWidget {
public:
    explicit TFormAccessible(QWidget* form) : QAccessibleWidget(form) {}

    int childCount() const override { return static_cast<int>(Controls().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> controls = Controls();
        return index >= 0 && index < controls.size() ? QAccessible::queryAccessibleInterface(controls[index]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        return static_cast<int>(Controls().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    // The child widgets Qt itself would list, less the bevels.
    QList<QWidget*> Controls() const {
        QList<QWidget*> controls;
        for (QWidget* control : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!control->isWindow() && !IsBevel(*control)) controls << control;
        return controls;
    }
};

QAccessibleInterface* FormAccessibleFactory(const QString&, QObject* object) {
    if (auto* form = qobject_cast<TFormWidget*>(object)) return new TFormAccessible(form);
    return nullptr;
}

}  // namespace

bool IsBevel(const QWidget& control) { return control.metaObject() == &QFrame::staticMetaObject; }

void InstallFormAccessibility() {
    // Qt keeps the list of factories for the whole process.
    static const bool installed = [] {
        QAccessible::installFactory(FormAccessibleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace tarvilon::toolkit::qt
