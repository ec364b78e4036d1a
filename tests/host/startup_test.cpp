// The real orlix_host program, run as its own process in a copy of the installed layout with
// a stand-in application library (fake_app) as data/app.so.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A temporary folder holding orlix_host and, beside it, the folder "data".
class HostLayout {
public:
    HostLayout()
    {
        EXPECT_TRUE(_folder.isValid());
        EXPECT_TRUE(QDir(_folder.path()).mkpath(QStringLiteral("data")));
        // The user's runtime folder, where the running copy keeps its lock: one per layout, so
        // that tests running side by side are different users to the host.
        EXPECT_TRUE(QDir(_folder.path()).mkpath(QStringLiteral("runtime")));
        // The user's own settings folder, where the host keeps the window's place.
        EXPECT_TRUE(QDir(_folder.path()).mkpath(QStringLiteral("config")));
        QFile(runtime()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_TRUE(QFile::copy(QStringLiteral(ORLIX_HOST_PROGRAM), program()));
        QFile(program()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString program() const { return _folder.filePath(QStringLiteral("orlix_host")); }
    QString library() const { return _folder.filePath(QStringLiteral("data/app.so")); }
    QString runtime() const { return _folder.filePath(QStringLiteral("runtime")); }
    QString config() const { return _folder.filePath(QStringLiteral("config")); }
    QString preferences() const { return _folder.filePath(QStringLiteral("config/Brackenlow/Orlix.conf")); }

    void installLibrary(const QString& built) const { EXPECT_TRUE(QFile::copy(built, library())); }

    void writeLibrary(const QByteArray& content) const
    {
        QFile file(library());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // One offscreen screen of the given size in device pixels (by default large enough for
    // the window), at the given DPI.
    QString screenConfig(int logicalDpi, QSize device = {3840, 2160}) const
    {
        const QJsonObject screen {{"name", "screen"},
                                  {"x", 0},
                                  {"y", 0},
                                  {"width", device.width()},
                                  {"height", device.height()},
                                  {"logicalDpi", logicalDpi},
                                  {"logicalBaseDpi", 96},
                                  {"dpr", 1.0}};
        const QJsonObject config {{"screens", QJsonArray {screen}}};
        const QString path = _folder.filePath(
            QStringLiteral("screen-%1-%2x%3.json").arg(logicalDpi).arg(device.width()).arg(device.height()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(config).toJson());
        return path;
    }

private:
    QTemporaryDir _folder;
};

struct HostRun {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QStringList output;       // stdout, line by line
    QStringList hostMessages; // the lines of stderr written by the host itself
};

QProcessEnvironment hostEnvironment(const HostLayout& layout, const QMap<QString, QString>& variables = {},
                                    int logicalDpi = 96, QSize screen = {3840, 2160})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "ORLIX_FAKE_NO_ENGINE", "ORLIX_FAKE_NO_VIEW",
                             "ORLIX_FAKE_STAY", "ORLIX_FAKE_MOVE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + layout.screenConfig(logicalDpi, screen));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), layout.runtime());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), layout.config());
    for (auto it = variables.begin(); it != variables.end(); ++it)
        environment.insert(it.key(), it.value());
    return environment;
}

// Waits for a started host to end and collects what it wrote.
HostRun finish(QProcess& process)
{
    HostRun run;
    if (!process.waitForFinished(30000)) {
        ADD_FAILURE() << "orlix_host did not end within 30 s";
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.exitStatus = process.exitStatus();
    run.output = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    if (run.output.last().isEmpty())
        run.output.removeLast();
    const QStringList errors = QString::fromUtf8(process.readAllStandardError()).split(u'\n');
    for (const QString& line : errors) {
        if (line.startsWith(QStringLiteral("orlix_host:")))
            run.hostMessages << line;
    }
    return run;
}

HostRun runHost(const HostLayout& layout, const QStringList& arguments, const QMap<QString, QString>& variables = {},
                int logicalDpi = 96, QSize screen = {3840, 2160})
{
    QProcess process;
    process.setProcessEnvironment(hostEnvironment(layout, variables, logicalDpi, screen));
    process.start(layout.program(), arguments);
    return finish(process);
}

struct DisplayCase {
    const char* name;
    int logicalDpi;
    const char* scaleFactor; // QT_SCALE_FACTOR, or null
    const char* devicePixelRatio;
    const char* deviceSize;
    QSize screen = {3840, 2160}; // in device pixels
    const char* frame = "10,10"; // where the window opens, in logical pixels
    const char* client = "1280x720";
};

void PrintTo(const DisplayCase& display, std::ostream* out)
{
    *out << display.name;
}

class Startup : public testing::TestWithParam<DisplayCase> { };

TEST_P(Startup, HandsOverArgumentsAndPlugInsThenRevealsTheWindowAfterTheFirstFrame)
{
    const DisplayCase& display = GetParam();
    HostLayout layout;
    layout.installLibrary(QStringLiteral(ORLIX_FAKE_APP));
    // Options of the application's own come after "--": before it the host refuses options it
    // does not know.
    const QStringList arguments {QStringLiteral("Zürich"), QStringLiteral("價格"),     QStringLiteral("a b"), QString(),
                                 QStringLiteral("--"),     QStringLiteral("--verbose")};
    QMap<QString, QString> variables;
    if (display.scaleFactor)
        variables.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(display.scaleFactor));

    const HostRun run = runHost(layout, arguments, variables, display.logicalDpi, display.screen);

    EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.hostMessages.isEmpty()) << run.hostMessages.join(u'\n').toStdString();
    QStringList expected;
    for (const QString& argument : arguments)
        expected << QStringLiteral("argument: ") + argument;
    for (const char* kind :
         {"file_chooser", "secret_store", "permissions", "printing", "share", "url_launcher", "camera"})
        expected << QStringLiteral("registrar: %1").arg(QLatin1String(kind))
                 << QStringLiteral("registered: %1 ok").arg(QLatin1String(kind));
    expected << QStringLiteral("view: hidden=1 title=orlix_host")
             << QStringLiteral("frame requested: hidden=1 view=%1 focus=fakeView").arg(QLatin1String(display.client))
             << QStringLiteral("frame drawn: hidden=1 view=%1").arg(QLatin1String(display.client))
             << QStringLiteral("revealed: visible=1 title=ORLIX frame=%3 client=%4 dpr=%1 "
                               "device=%2")
                    .arg(QLatin1String(display.devicePixelRatio), QLatin1String(display.deviceSize),
                         QLatin1String(display.frame), QLatin1String(display.client))
             << QStringLiteral("engine destroyed: plug-ins "
                               "file_chooser,secret_store,permissions,printing,share,url_launcher,camera");
    EXPECT_EQ(run.output.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Displays, Startup,
    testing::Values(
        DisplayCase {"Screen96Dpi", 96, nullptr, "1", "1280x720"},
        DisplayCase {"Screen144Dpi", 144, nullptr, "1.5", "1920x1080"},
        DisplayCase {"ScaleFactor1_5", 96, "1.5", "1.5", "1920x1080"},
        // The window stays inside a screen that is just its size,
        // and shrinks to one that is smaller.
        DisplayCase {"Screen144DpiFullHd", 144, nullptr, "1.5", "1920x1080", {1920, 1080}, "0,0", "1280x720"},
        DisplayCase {"ScaleFactor1_5Small", 96, "1.5", "1.5", "1599x900", {1599, 900}, "0,0", "1066x600"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    std::function<void(const HostLayout&)> prepare;
    const char* variable; // set for the run, or null
    const char* message;  // %1 stands for the library's path
    bool messageIsPrefix;
};

void PrintTo(const FailureCase& failure, std::ostream* out)
{
    *out << failure.name;
}

class StartupFailure : public testing::TestWithParam<FailureCase> { };

TEST_P(StartupFailure, EndsWithExitCodeOneAndOneClearLine)
{
    const FailureCase& failure = GetParam();
    HostLayout layout;
    failure.prepare(layout);
    QMap<QString, QString> variables;
    if (failure.variable)
        variables.insert(QString::fromLatin1(failure.variable), QStringLiteral("1"));

    const HostRun run = runHost(layout, {}, variables);

    EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.hostMessages.size(), 1) << run.hostMessages.join(u'\n').toStdString();
    QString expected = QString::fromUtf8(failure.message);
    if (expected.contains(QStringLiteral("%1")))
        expected = expected.arg(QDir::toNativeSeparators(layout.library()));
    if (failure.messageIsPrefix)
        EXPECT_TRUE(run.hostMessages.first().startsWith(expected)) << run.hostMessages.first().toStdString();
    else
        EXPECT_EQ(run.hostMessages.first().toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupFailure,
    testing::Values(
        FailureCase {"MissingLibrary", [](const HostLayout&) {}, nullptr,
                     "orlix_host: cannot load the application library %1: the file does not exist", false},
        FailureCase {"TextFileInsteadOfLibrary",
                     [](const HostLayout& layout) { layout.writeLibrary("not a library\n"); }, nullptr,
                     "orlix_host: cannot load the application library %1: ", true},
        FailureCase {
            "LibraryWithoutEntry",
            [](const HostLayout& layout) { layout.installLibrary(QStringLiteral(ORLIX_FAKE_APP_WITHOUT_ENTRY)); },
            nullptr, "orlix_host: cannot load the application library %1: it has no entry orlix_engine_create", false},
        FailureCase {
            "NoEngine", [](const HostLayout& layout) { layout.installLibrary(QStringLiteral(ORLIX_FAKE_APP)); },
            "ORLIX_FAKE_NO_ENGINE", "orlix_host: the application library %1 could not create its engine", false},
        FailureCase {"NoView", [](const HostLayout& layout) { layout.installLibrary(QStringLiteral(ORLIX_FAKE_APP)); },
                     "ORLIX_FAKE_NO_VIEW", "orlix_host: the application's view could not be created", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The window comes back where and as big as the user left it; the first start, and a place
// that lies off every screen now, get the default place.
TEST(WindowPlace, ComesBackWhereTheUserLeftItOnAScreen)
{
    HostLayout layout;
    layout.installLibrary(QStringLiteral(ORLIX_FAKE_APP));
    const auto revealed = [](const HostRun& run) {
        const QStringList lines = run.output.filter(QStringLiteral("revealed: "));
        EXPECT_EQ(run.exitCode, 0) << run.hostMessages.join(u'\n').toStdString();
        return lines.size() == 1 ? lines.first().section(u' ', 3, 4).toStdString()
                                 : run.output.join(u'\n').toStdString();
    };
    struct Start {
        const char* name;
        std::function<void()> before;
        const char* move; // where the user leaves the window, or null
        const char* opened;
    };
    const Start starts[] = {
        {"first", [] {}, "200,150,1000,600", "frame=10,10 client=1280x720"},
        {"second", [] {}, "40,30,900,500", "frame=200,150 client=1000x600"},
        {"third", [] {}, nullptr, "frame=40,30 client=900x500"},
        {"monitor unplugged",
         [&layout] {
             QSettings(layout.preferences(), QSettings::IniFormat)
                 .setValue(QStringLiteral("window/geometry"), QRect(5000, 3000, 800, 600));
         },
         nullptr, "frame=10,10 client=1280x720"},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        start.before();
        QMap<QString, QString> variables;
        if (start.move)
            variables.insert(QStringLiteral("ORLIX_FAKE_MOVE"), QString::fromLatin1(start.move));
        EXPECT_EQ(revealed(runHost(layout, {}, variables, 96, {1920, 1080})), start.opened);
    }
    // The preferences file the host made is the user's alone, as the application makes it.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_TRUE(QFileInfo::exists(layout.preferences()));
    EXPECT_FALSE(QFile::permissions(layout.preferences()) & others);
}

} // namespace

// A host that stays: its window is minimized once revealed (the fake application's
// ORLIX_FAKE_STAY), and it has said so on its output.
static bool startStayingHost(const HostLayout& layout, QProcess& process)
{
    process.setProcessEnvironment(hostEnvironment(layout, {{QStringLiteral("ORLIX_FAKE_STAY"), QStringLiteral("1")}}));
    process.start(layout.program(), {});
    QByteArray output;
    while (process.waitForReadyRead(30000)) {
        output = process.peek(1 << 20);
        if (output.contains("\nminimized\n"))
            return true;
    }
    return false;
}

// Two copies would hand out the same document numbers: a second start brings the running
// window forward and ends without loading the application.
TEST(SingleCopy, ASecondStartBringsTheRunningWindowForwardAndEnds)
{
    HostLayout layout;
    layout.installLibrary(QStringLiteral(ORLIX_FAKE_APP));
    QProcess first;
    ASSERT_TRUE(startStayingHost(layout, first)) << first.readAllStandardError().toStdString();

    const HostRun second = runHost(layout, {});
    EXPECT_EQ(second.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.hostMessages.join(u'\n').toStdString(),
              "orlix_host: Orlix is already running; its window was brought forward");
    EXPECT_TRUE(second.output.isEmpty()) << second.output.join(u'\n').toStdString();

    const HostRun run = finish(first); // restored, the fake application closes its window
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(QStringLiteral("restored"))) << run.output.join(u'\n').toStdString();
}

// A copy killed outright leaves its lock and socket behind: the next start takes them over.
TEST(SingleCopy, ACopyThatWasKilledDoesNotBlockTheNextStart)
{
    HostLayout layout;
    layout.installLibrary(QStringLiteral(ORLIX_FAKE_APP));
    QProcess killed;
    ASSERT_TRUE(startStayingHost(layout, killed));
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(30000));

    const HostRun next = runHost(layout, {});
    EXPECT_EQ(next.exitCode, 0);
    EXPECT_TRUE(next.hostMessages.isEmpty()) << next.hostMessages.join(u'\n').toStdString();
    EXPECT_TRUE(next.output.filter(QStringLiteral("revealed: visible=1")).size() == 1)
        << next.output.join(u'\n').toStdString();
}
