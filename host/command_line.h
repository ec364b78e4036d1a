#pragma once
// The program's command line, read before the window system is reached: --version and --help
// answer on a terminal without a display. Qt's own options (-platform, -style, …) pass
// through to the QApplication; the day's export (--export-day) is a task the application runs
// without a window; anything else is refused.

#include <QString>
#include <QStringList>

namespace orlix::host {

struct CommandLine {
    enum class Action { Run, Check, ShowVersion, ShowHelp, Refuse, Task };
    Action action = Action::Run;
    QString refusal; // for Refuse: what was wrong, one line
};

// Reads the arguments after the program's name.
CommandLine readCommandLine(const QStringList& arguments);

// "Orlix 1.2.3 (build …)".
QString versionText(const QString& version, const QString& build);

// The usage text listing the options; program is the name it was started by.
QString helpText(const QString& program);

// Runs the command line's answer for an action other than Run: prints the version, the help
// or the refusal (on stderr, with a hint at --help) and returns the exit code: 0, 0 or 2.
int answerCommandLine(const CommandLine& line, const QString& program, const QString& version, const QString& build);

} // namespace orlix::host
