#pragma once
// Where the host finds the application library and its modules: beside itself as the build
// tree lays them out (data/app.so, plugins/), or in the private library folder of an
// installed tree, found from the program's own folder so that the same tree runs under
// /usr, /opt or an unpacked folder.

#include <QString>

namespace orlix::host {

struct EngineFiles {
    QString library;       // the application library, app.so
    QString modulesFolder; // the folder holding the print, secret-store and camera modules
};

// The files for a program in programFolder. privateFolderFromProgram is the private library
// folder relative to the program's folder in an installed tree (e.g. "../lib/orlix"). A folder
// "data" beside the program makes it a build tree; otherwise the installed layout is taken.
// Either way a missing library is looked for where its layout keeps it, so that the error
// names that place.
EngineFiles engineFilesFor(const QString& programFolder, const QString& privateFolderFromProgram);

// The files for the running program.
const EngineFiles& engineFiles();

} // namespace orlix::host
