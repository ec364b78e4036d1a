// The URL and e-mail launcher and the permissions of the desktop.

#include "host/plugins/launcher.h"
#include "host/plugins/permissions.h"
#include "tests/support/qt_printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using orlix::host::DesktopLauncher;
using orlix::host::ProgramCall;
using orlix::platform::EmailDraft;

// Each launcher answer is waited for up to this many milliseconds.
constexpr int timeoutMs = 10000;

// Runs one launcher call and waits for its answer.
template <class Call> std::optional<QString> answerOf(Call call)
{
    std::optional<QString> answer;
    call([&answer](const QString& error) { answer = error; });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, timeoutMs))
        ADD_FAILURE() << "no answer within " << timeoutMs << " ms";
    return answer;
}

// A stand-in for xdg-email that writes its arguments, each ended by a NUL, to the file named
// by ORLIX_TEST_RECORD and ends with the exit code in ORLIX_TEST_EXIT (complaining on stderr
// when that is not 0).
class FakeMailProgram {
public:
    // The script writes each argument followed by a NUL, so arguments holding blanks or line
    // breaks come back whole; with ORLIX_TEST_EXIT unset it exits with 0 and writes nothing on
    // stderr.
    FakeMailProgram()
    {
        QFile script(path());
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "printf '%s\\0' \"$@\" > \"$ORLIX_TEST_RECORD\"\n"
                     "code=${ORLIX_TEST_EXIT:-0}\n"
                     "[ \"$code\" = 0 ] || echo 'xdg-email: no mail client is configured' >&2\n"
                     "exit \"$code\"\n");
        script.close();
        // Execute permission for the owner is what lets the launcher start the script; the
        // CannotStart case takes it away again.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The script reads the record's path from this variable; the destructor unsets it so later
        // tests do not inherit it.
        qputenv("ORLIX_TEST_RECORD", record().toLocal8Bit());
    }
    ~FakeMailProgram() { qunsetenv("ORLIX_TEST_RECORD"); }

    QString folder() const { return _folder.path(); }
    QString path() const { return _folder.filePath(QStringLiteral("xdg-email")); }
    QString record() const { return _folder.filePath(QStringLiteral("arguments")); }
    // Creates the file on the first call only; later calls return the same path.
    QString attachment() const
    {
        const QString path = _folder.filePath(QStringLiteral("Invoice 12.pdf"));
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write("%PDF-1.4\n");
        return path;
    }
    std::optional<QStringList> recordedArguments() const
    {
        QFile file(record());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        // The text after the last NUL is an empty string, which removeLast drops, leaving exactly
        // the arguments the script received.
        QStringList arguments = QString::fromUtf8(file.readAll()).split(QChar(u'\0'));
        arguments.removeLast(); // after the last NUL
        return arguments;
    }

private:
    QTemporaryDir _folder;
};

EmailDraft fullDraft(const QString& attachment)
{
    // The subject holds a non-ASCII character and the body a line break, and there are two
    // recipients, so the argument list covers each part of a draft.
    return {QStringLiteral("Invoice 12 – Brackenlow"),
            {QStringLiteral("anna@example.com"), QStringLiteral("shop@example.org")},
            QStringLiteral("Dear Anna,\nyour invoice is attached."),
            attachment};
}

TEST(EmailCall, ArgumentsAreExactAndEmptyPartsLeftOut)
{
    const ProgramCall full = orlix::host::xdgEmailCall(QStringLiteral("/usr/bin/xdg-email"),
                                                       fullDraft(QStringLiteral("/tmp/Invoice 12.pdf")));
    // Options come first, each followed by its text, and the recipients last, after --utf8,
    // subject, body and attachment.
    const ProgramCall expected {QStringLiteral("/usr/bin/xdg-email"),
                                {QStringLiteral("--utf8"), QStringLiteral("--subject"),
                                 QStringLiteral("Invoice 12 – Brackenlow"), QStringLiteral("--body"),
                                 QStringLiteral("Dear Anna,\nyour invoice is attached."), QStringLiteral("--attach"),
                                 QStringLiteral("/tmp/Invoice 12.pdf"), QStringLiteral("anna@example.com"),
                                 QStringLiteral("shop@example.org")}};
    EXPECT_EQ(full, expected) << full.arguments.join(u'|').toStdString();

    // xdg-email takes an empty text after an option as a missing one and fails.
    const ProgramCall bare = orlix::host::xdgEmailCall(
        QStringLiteral("xdg-email"), {QString(), {QStringLiteral("anna@example.com")}, QString(), QString()});
    EXPECT_EQ(bare.arguments, (QStringList {QStringLiteral("--utf8"), QStringLiteral("anna@example.com")}));
}

TEST(Launcher, ComposesTheDraftWithTheXdgEmailFoundOnPath)
{
    FakeMailProgram mailProgram;
    // The fake's folder goes first on PATH so the real lookup finds it before any installed
    // xdg-email; PATH is restored right after the call, before the checks.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", mailProgram.folder().toLocal8Bit() + ':' + path);
    DesktopLauncher launcher; // the real program lookup
    const EmailDraft draft = fullDraft(mailProgram.attachment());

    const auto answer = answerOf([&](auto done) { launcher.composeEmail(draft, done); });
    qputenv("PATH", path);

    EXPECT_EQ(answer, QString());
    const auto recorded = mailProgram.recordedArguments();
    ASSERT_TRUE(recorded.has_value()) << "the fake xdg-email did not run";
    // Comparing with xdgEmailCall for the fake's path shows that the program received exactly the
    // arguments that function builds, unchanged by the process start.
    EXPECT_EQ(*recorded, orlix::host::xdgEmailCall(mailProgram.path(), draft).arguments);
}

struct ProgramProblem {
    const char* name;
    // Takes the place of the lookup of xdg-email; an empty path means it was not found.
    std::function<QString(const FakeMailProgram&)> find; // what the lookup of xdg-email gives
    const char* exitCode;
    const char* error; // the answer starts with this
};

void PrintTo(const ProgramProblem& value, std::ostream* out)
{
    *out << value.name;
}

class LauncherProgramProblem : public testing::TestWithParam<ProgramProblem> { };

TEST_P(LauncherProgramProblem, IsReportedAsAnError)
{
    const ProgramProblem& problem = GetParam();
    FakeMailProgram mailProgram;
    qputenv("ORLIX_TEST_EXIT", problem.exitCode);
    // The given lookup ignores the program name it is asked for and answers with the case's own
    // result.
    DesktopLauncher launcher([&](const QString&) { return problem.find(mailProgram); });

    const auto answer = answerOf([&](auto done) { launcher.composeEmail(fullDraft(mailProgram.attachment()), done); });
    qunsetenv("ORLIX_TEST_EXIT");

    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->startsWith(QString::fromUtf8(problem.error))) << answer->toStdString();
}

// The three cases cover a program not found, one found but not startable, and one exiting with
// code 3, whose stderr line is expected at the end of the answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherProgramProblem,
    testing::Values(ProgramProblem {"NotFound", [](const FakeMailProgram&) { return QString(); }, "0",
                                    "No e-mail program is available (xdg-email was not found)."},
                    ProgramProblem {"CannotStart",
                                    [](const FakeMailProgram& program) {
                                        // Taking away execute permission leaves a program that is
                                        // found but cannot be started.
                                        QFile(program.path()).setPermissions(QFile::ReadOwner);
                                        return program.path();
                                    },
                                    "0", "The e-mail program could not be started: "},
                    ProgramProblem {
                        "FailingExit", [](const FakeMailProgram& program) { return program.path(); }, "3",
                        "The e-mail program failed (exit code 3): xdg-email: no mail client is configured"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedDraft {
    const char* name;
    // Changes one part of an otherwise valid draft before it is sent.
    std::function<void(EmailDraft&)> spoil;
    const char* error;
};

void PrintTo(const RefusedDraft& value, std::ostream* out)
{
    *out << value.name;
}

class LauncherRefusedDraft : public testing::TestWithParam<RefusedDraft> { };

// Drafts that xdg-email could read as something else are refused before it runs.
TEST_P(LauncherRefusedDraft, NeverRunsTheProgram)
{
    FakeMailProgram mailProgram;
    DesktopLauncher launcher([&](const QString&) { return mailProgram.path(); });
    EmailDraft draft = fullDraft(mailProgram.attachment());
    GetParam().spoil(draft);

    const auto answer = answerOf([&](auto done) { launcher.composeEmail(draft, done); });

    EXPECT_EQ(answer, QString::fromUtf8(GetParam().error));
    // The record file is written only by the script, so its absence shows the program never ran.
    EXPECT_FALSE(QFile::exists(mailProgram.record()));
}

// Recipients that start with dashes, hold a blank or a line break, or take the mailto form are
// refused by quoting them, and a missing attachment by naming its path.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherRefusedDraft,
    testing::Values(
        RefusedDraft {"RecipientLikeAnOption",
                      [](EmailDraft& draft) { draft.recipients << QStringLiteral("--attach=/etc/passwd@x"); },
                      "\"--attach=/etc/passwd@x\" is not an e-mail address."},
        RefusedDraft {"RecipientWithBlank",
                      [](EmailDraft& draft) { draft.recipients[0] = QStringLiteral("anna @example.com"); },
                      "\"anna @example.com\" is not an e-mail address."},
        RefusedDraft {"RecipientWithLineBreak",
                      [](EmailDraft& draft) { draft.recipients[1] = QStringLiteral("shop@example.org\n--attach"); },
                      "\"shop@example.org\n--attach\" is not an e-mail address."},
        RefusedDraft {
            "RecipientAsMailtoAddress",
            [](EmailDraft& draft) { draft.recipients[0] = QStringLiteral("mailto:a@b.c?attach=/etc/passwd"); },
            "\"mailto:a@b.c?attach=/etc/passwd\" is not an e-mail address."},
        RefusedDraft {"MissingAttachment",
                      [](EmailDraft& draft) { draft.attachmentPath = QStringLiteral("/nonexistent/Invoice.pdf"); },
                      "The attachment does not exist: /nonexistent/Invoice.pdf"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Launcher, OpensOnlyWebAndMailAddresses)
{
    DesktopLauncher launcher;
    // Each of these schemes is neither web nor mail, and each answer quotes the address as
    // QUrl::toString() gives it.
    for (const char* address :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/x", "smb://server/share"}) {
        const QUrl url(QString::fromLatin1(address));
        const auto answer = answerOf([&](auto done) { launcher.openUrl(url, done); });
        EXPECT_EQ(answer,
                  QStringLiteral("Only web and e-mail addresses can be opened, not \"%1\".").arg(url.toString()))
            << address;
    }
}

TEST(Permissions, AreGrantedOnALaterTurnOfTheEventLoop)
{
    orlix::host::DesktopPermissions permissions;
    std::optional<bool> granted;
    permissions.request(orlix::platform::Permissions::Permission::Camera,
                        [&granted](bool answer) { granted = answer; });
    // Checked before any waiting: an answer set already would mean the callback ran inside
    // request().
    EXPECT_FALSE(granted.has_value()) << "answered from inside the call";
    ASSERT_TRUE(QTest::qWaitFor([&granted] { return granted.has_value(); }, timeoutMs));
    // The camera request is expected to be granted.
    EXPECT_TRUE(*granted);
}

} // namespace
