#pragma once
// The program reads no configuration and keeps no state between runs. Qt's
// file dialog keeps its own (the folders visited, the last one, the sidebar,
// the columns) in the user's settings, ~/.config/QtProject.conf, and reads
// them back in the next run. For its lifetime this object sends the user's
// settings to a private folder of the run's own in the temporary folder
// instead, so a dialog remembers what an earlier one of the same run did and
// nothing is read from or written under the home folder. The folder goes
// with the run, however it ends but by SIGKILL: when the object goes, when
// SIGTERM, SIGHUP or SIGINT ends the program (a logout, kill, Ctrl+C in its
// terminal), and when it exits without returning from main (as Qt does when
// the X connection breaks). Where none can be made, settings go nowhere.

#include <QTemporaryDir>

namespace tarvilon::toolkit::qt {

class RunOnlySettings {
public:
    RunOnlySettings();
    ~RunOnlySettings();
    RunOnlySettings(const RunOnlySettings&) = delete;
    RunOnlySettings& operator=(const RunOnlySettings&) = delete;

private:
    QTemporaryDir folder_;
};

}  // namespace tarvilon::toolkit::qt
