// The program's command line and where it looks for its library and modules.

#include "host/command_line.h"
#include "host/install_layout.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using orlix::host::CommandLine;
using Action = CommandLine::Action;

struct LineCase {
    QStringList arguments;
    Action action;
    const char* refusal;
};

TEST(CommandLine, OursAnsweredQtsPassedTheRestRefused)
{
    const LineCase cases[] = {
        {{}, Action::Run, ""},
        {{"--version"}, Action::ShowVersion, ""},
        {{"-v"}, Action::ShowVersion, ""},
        {{"--help"}, Action::ShowHelp, ""},
        {{"-h"}, Action::ShowHelp, ""},
        {{"--check"}, Action::Check, ""},
        // Qt's own options, with their values in every form Qt takes them.
        {{"-platform", "offscreen"}, Action::Run, ""},
        {{"--platform", "offscreen", "-reverse"}, Action::Run, ""},
        {{"-style=fusion", "--check"}, Action::Check, ""},
        {{"-platform", "offscreen", "--version"}, Action::ShowVersion, ""},
        {{"--bogus"}, Action::Refuse, "unknown option \"--bogus\""},
        {{"-x"}, Action::Refuse, "unknown option \"-x\""},
        // A flag of Qt's is not an option with a value.
        {{"-reverse=1"}, Action::Refuse, "unknown option \"-reverse=1\""},
        {{"-platform"}, Action::Refuse, "the option \"-platform\" needs a value"},
        // The application's own: arguments that are not options, and all after "--".
        {{"invoice.pdf", "-", ""}, Action::Run, ""},
        {{"Zürich", "--", "--verbose", "--version"}, Action::Run, ""},
        {{"--", "x", "--bogus"}, Action::Run, ""},
        {{"Zürich", "--bogus", "--"}, Action::Refuse, "unknown option \"--bogus\""},
        // The day's export runs as a task without a window; its values are the application's.
        {{"--export-day", "2026-12-15"}, Action::Task, ""},
        {{"--format", "csv", "--export-day", "x", "--out", "day.csv"}, Action::Task, ""},
        {{"--export-day"}, Action::Refuse, "the option \"--export-day\" needs a value"},
        {{"--out", "day.csv"}, Action::Refuse, "the option \"--out\" goes with --export-day"},
    };
    for (const LineCase& c : cases) {
        const CommandLine line = orlix::host::readCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.refusal.toStdString(), c.refusal) << c.arguments.join(' ').toStdString();
    }
}

TEST(CommandLine, VersionNamesTheBuildAndHelpListsTheOptions)
{
    EXPECT_EQ(orlix::host::versionText("1.2.3", "9f3bf64425c1"), "Orlix 1.2.3 (build 9f3bf64425c1)");
    EXPECT_EQ(orlix::host::versionText("1.2.3", {}), "Orlix 1.2.3 (build unknown)");
    const QString help = orlix::host::helpText("orlix");
    EXPECT_TRUE(help.startsWith("Usage: orlix [options]\n"));
    for (const char* option : {"--help", "--version", "--check", "--export-day", "-platform"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
}

TEST(InstallLayout, BuildTreeBesideTheProgramElseThePrivateFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir folder(root.path());
    ASSERT_TRUE(folder.mkpath("usr/bin"));
    const QString program = folder.filePath("usr/bin");

    // Installed: the private folder relative to the program, even when its library is missing,
    // so that the error names where it was looked for.
    ASSERT_TRUE(folder.mkpath("usr/lib/x86_64-linux-gnu/orlix"));
    const auto installed = orlix::host::engineFilesFor(program, "../lib/x86_64-linux-gnu/orlix");
    EXPECT_EQ(installed.library, folder.filePath("usr/lib/x86_64-linux-gnu/orlix/app.so"));
    EXPECT_EQ(installed.modulesFolder, folder.filePath("usr/lib/x86_64-linux-gnu/orlix/plugins"));

    // A build tree: the folder "data" beside the program, with or without its library.
    ASSERT_TRUE(folder.mkpath("usr/bin/data"));
    const auto built = orlix::host::engineFilesFor(program, "../lib/x86_64-linux-gnu/orlix");
    EXPECT_EQ(built.library, folder.filePath("usr/bin/data/app.so"));
    EXPECT_EQ(built.modulesFolder, folder.filePath("usr/bin/plugins"));
}

} // namespace
