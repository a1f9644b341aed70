#pragma once
// The file-open dialog object of a form: lives as long as its owner and
// remembers the file last chosen in it.
//
// Every dialog of the program has the same settings: one entry in the type
// list, "*.txt" for the pattern *.txt; one file, existing or not (a missing
// file's name is accepted and fails only when it is opened; its folder is not
// checked either); resizable; no read-only box; no default extension; no
// title or starting folder of its own; the name field filled in with the full
// path last chosen; modal to the whole application; owned by its form while
// that is shown; placed centred across and a third of the way down the screen
// of its owning window, or of the primary screen when it has none.

#include <string>
#include <string_view>

namespace tarvilon::toolkit {

class TForm;

class TOpenDialog {
public:
    TOpenDialog(TForm& owner, std::string_view name) : owner_(owner), name_(name) {}

    // Shows the dialog and returns whether the user pressed OK. OK stores the
    // chosen full path in FileName and makes its folder the process's current
    // directory, so a command's output lands beside the chosen file. Cancel
    // changes nothing, the current directory included, and raises nothing.
    bool Execute();

    const std::string& FileName() const { return fileName_; }  // UTF-8
    void SetFileName(const std::string& fileName) { fileName_ = fileName; }

    std::string_view Name() const { return name_; }
    TForm& Owner() const { return owner_; }

private:
    TForm& owner_;
    std::string_view name_;
    std::string fileName_;
};

}  // namespace tarvilon::toolkit
