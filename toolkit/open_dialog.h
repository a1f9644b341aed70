#pragma once
// The file-open dialog object of a form: lives as long as its owner and
// remembers the file last chosen in it.
//
// Every dialog of the program has the same settings: Qt's own widget-based
// file dialog; one entry in the type list, "*.txt" for the pattern *.txt; one
// file, existing or not (a missing file's name is accepted and fails only when
// it is opened; its folder is not checked either); resizable; no default
// suffix; no title or starting folder of its own; the name field filled in
// with the full path last chosen; modal to the whole application; placed
// centred across and a third of the way down the owner's screen.

#include <QObject>
#include <QString>

class QFileDialog;
class QWidget;

namespace tarvilon::toolkit {

class TOpenDialog : public QObject {
    Q_OBJECT

public:
    explicit TOpenDialog(QWidget* owner);

    // Shows the dialog and returns whether the user pressed OK. OK stores the
    // chosen full path in FileName and makes its folder the process's current
    // directory, so a command's output lands beside the chosen file. Cancel
    // changes nothing and raises nothing.
    bool Execute();

    QString FileName() const { return fileName_; }
    void SetFileName(const QString& fileName) { fileName_ = fileName; }

private:
    QWidget* OwnerWindow() const;
    void Configure(QFileDialog& dialog) const;

    QString fileName_;
};

}  // namespace tarvilon::toolkit
