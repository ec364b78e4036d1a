#pragma once
// Start and end of the host program.

#include "host/plugin_modules.h"

#include <QString>

#include <string>
#include <vector>

namespace orlix::host {

// Windows: a program without a console window writes its diagnostics to the console it was
// started from, or to a new one when it runs under a debugger. Does nothing elsewhere.
// Called before the QApplication is made.
void attachConsole();

// The command-line arguments without the program's path, as UTF-8, in order.
std::vector<std::string> programArguments();

// The application library: data/app.so beside the program in the build tree, app.so in the
// private library folder of an installed tree.
QString applicationLibraryPath();

// Runs the program with the QApplication already made: loads the library, starts the modules,
// attaches the view, reveals the window after the first frame and runs the message loop until
// the window is closed. Returns the exit code; 1 when the application cannot start.
// With quitAfterFirstFrame the program ends once its first frame is drawn (the installation
// check).
int runHost(const QString& libraryPath, const std::vector<PluginModule>& modules, bool quitAfterFirstFrame = false);

// Runs the task the command line asks for in the application library, without a window, with
// only a core application made. Returns the task's exit code; 1 when the library cannot start.
int runTask(const QString& libraryPath);

} // namespace orlix::host
