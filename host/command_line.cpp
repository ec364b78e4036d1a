/*
 * Sorts the argument list into one action before any QApplication exists: version and help answer
 * at once, --check and --export-day set the action, Qt's own options are stepped over with their
 * values, and anything else is refused with a one-line reason. readCommandLine builds the
 * CommandLine that answerCommandLine then acts on. answerCommandLine prints and returns the exit
 * code for ShowVersion, ShowHelp and Refuse, and returns 0 without output for Run, Check and Task,
 * leaving those to the caller.
 */
#include "host/command_line.h"

#include <cstdio>

namespace orlix::host {

namespace {

// Qt's own options that the QApplication takes out of the command line, by whether they take
// a value. Written with one dash; Qt accepts two as well, and "-option=value".
const QStringList qtOptionsWithValue {
    QStringLiteral("platform"),
    QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"),
    QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"),
    QStringLiteral("session"),
    QStringLiteral("style"),
    QStringLiteral("stylesheet"),
    QStringLiteral("display"),
    QStringLiteral("geometry"),
    QStringLiteral("name"),
    QStringLiteral("title"),
    QStringLiteral("visual"),
    QStringLiteral("qmljsdebugger"),
};
// Each of these takes the next argument as its value; only --export-day makes the run a task, the
// other two are details that are refused without it.
const QStringList taskOptions {
    QStringLiteral("--export-day"),
    QStringLiteral("--format"),
    QStringLiteral("--out"),
};
// Qt options that take no value; written with "=value" attached they no longer match here and fall
// through to the refusal.
const QStringList qtFlags {
    QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
    QStringLiteral("dograb"),  QStringLiteral("sync"),        QStringLiteral("testability"),
};

// Writes the UTF-8 bytes as they are and flushes at once, so the text is out even if the caller
// exits right after.
void print(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments)
{
    using Action = CommandLine::Action;
    CommandLine line;
    bool task = false;
    QString taskDetail; // an option that only a task takes
    // The first deciding argument wins as the loop meets it: "--help --bogus" shows the help,
    // while "--bogus --help" is refused at --bogus.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--version") || argument == QLatin1String("-v"))
            return {Action::ShowVersion, {}};
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h") || argument == QLatin1String("-?"))
            return {Action::ShowHelp, {}};
        if (argument == QLatin1String("--check")) {
            line.action = Action::Check;
            continue;
        }
        // The application's tasks without a window; it reads their values itself.
        if (taskOptions.contains(argument)) {
            // A task option as the last argument has no value to take, so the whole line is
            // refused.
            if (i + 1 >= arguments.size())
                return {Action::Refuse, QStringLiteral("the option \"%1\" needs a value").arg(argument)};
            // The value is consumed unchecked, even if it starts with a dash: in "--out -x", "-x"
            // is the file name.
            ++i;
            if (argument == QLatin1String("--export-day"))
                task = true;
            else
                taskDetail = argument;
            continue;
        }
        // Everything after "--", and every argument that is not an option, is the application's
        // (handed to it with the rest, in order).
        if (argument == QLatin1String("--"))
            break;
        // Plain arguments and a lone "-" are left in place for the application.
        if (!argument.startsWith(QLatin1Char('-')) || argument.size() == 1)
            continue;
        // Strips one or two leading dashes and cuts at "=": "--style=fusion" gives the name
        // "style" with its value attached, so the next argument is not taken.
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const bool valueAttached = equals >= 0;
        if (valueAttached)
            name.truncate(equals);
        if (qtFlags.contains(name) && !valueAttached)
            continue;
        // Without "=value" the following argument is the option's value and is skipped, e.g.
        // "-platform offscreen".
        if (qtOptionsWithValue.contains(name)) {
            if (valueAttached)
                continue;
            if (i + 1 >= arguments.size())
                return {Action::Refuse, QStringLiteral("the option \"%1\" needs a value").arg(argument)};
            ++i;
            continue;
        }
        // Any other dashed argument before "--" is unknown, including the application's own
        // options other than those above.
        return {Action::Refuse, QStringLiteral("unknown option \"%1\"").arg(argument)};
    }
    // Decided after the loop, so option order does not matter: "--out f.csv --export-day X" is a
    // task; --export-day also replaces an earlier --check; "--format csv" alone is refused.
    if (task)
        line.action = Action::Task;
    else if (!taskDetail.isEmpty())
        return {Action::Refuse, QStringLiteral("the option \"%1\" goes with --export-day").arg(taskDetail)};
    return line;
}

QString versionText(const QString& version, const QString& build)
{
    // An empty build is shown as "unknown".
    return QStringLiteral("Orlix %1 (build %2)").arg(version, build.isEmpty() ? QStringLiteral("unknown") : build);
}

QString helpText(const QString& program)
{
    return QStringLiteral("Usage: %1 [options]\n"
                          "Orlix, the precious metals calculator for dealers and pawnshops.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help        Show this help and exit.\n"
                          "  -v, --version     Show the version and build and exit.\n"
                          "      --check       Start, load the application library and every module,\n"
                          "                    say where they were found, and exit after the first\n"
                          "                    frame: 0 when all loaded, 1 when not.\n"
                          "      --export-day YYYY-MM-DD [--format csv] [--out FILE]\n"
                          "                    Write that day's documents from the journal as CSV\n"
                          "                    (one row per item) to FILE or the standard output,\n"
                          "                    without opening a window: 0 when written.\n"
                          "\n"
                          "Qt's own options are accepted as well, among them:\n"
                          "  -platform NAME    The window system plug-in (xcb, wayland, offscreen).\n"
                          "  -style NAME       The widget style.\n"
                          "  -reverse          Lay the window out from right to left.\n")
        .arg(program);
}

int answerCommandLine(const CommandLine& line, const QString& program, const QString& version, const QString& build)
{
    switch (line.action) {
    case CommandLine::Action::ShowVersion: print(stdout, versionText(version, build) + QLatin1Char('\n')); return 0;
    case CommandLine::Action::ShowHelp: print(stdout, helpText(program)); return 0;
    case CommandLine::Action::Refuse:
        // %1 is used twice, so the program name appears both as the prefix and in the hint; exit
        // code 2 marks a usage error.
        print(stderr, QStringLiteral("%1: %2\nTry \"%1 --help\" for the options.\n").arg(program, line.refusal));
        return 2;
    case CommandLine::Action::Run:
    case CommandLine::Action::Check:
    case CommandLine::Action::Task: break;
    }
    // Run, Check and Task print nothing and give 0; the caller goes on to start the program.
    return 0;
}

} // namespace orlix::host
