#pragma once
// The program: initialise the application object, set the application
// title, create Form1 from its layout (the first form, so the main window),
// run the message loop until the window is closed, destroy the windows.
// Returns the exit code, 0 once the window has closed.
//
// argc and argv are handed to the window system's side of the toolkit for its
// own options (the platform, the display); the program reads no argument or
// environment variable of its own.

int RunApplication(int& argc, char** argv);
