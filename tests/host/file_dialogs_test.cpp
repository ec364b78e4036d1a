// The file chooser and the desktop form of sharing, driven through their real dialogs offscreen.

#include "host/plugins/file_chooser.h"
#include "host/plugins/share.h"
#include "host/user_preferences.h"
#include "tests/support/qt_printers.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using orlix::host::DialogFileChooser;
using orlix::host::SaveCopyShare;

// Each wait for a dialog or an answer polls with QTest::qWaitFor up to this many milliseconds,
// because the dialogs open and the callbacks run on later turns of the event loop rather than
// inside the call.
constexpr int timeoutMs = 10000;

// Gives an empty array when the file cannot be opened, so a missing copy fails the comparison with
// the expected bytes instead of stopping the test here.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from this helper; the calling test goes on and fails
// at its later checks of the content.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The home folder of this test program, used in place of the user's. It lives until the program
// ends, because Qt writes the file dialog's settings there at exit.
const QTemporaryDir& testHome()
{
    static const QTemporaryDir home;
    return home;
}

// Each test starts with empty Documents and Pictures folders, no folder remembered, in the test home, and a window to
// parent dialogs.
class FileDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testHome().isValid());
        // Pointing HOME and XDG_CONFIG_HOME into the test home keeps the settings and preferences
        // written by the dialogs out of the user's own folders; both are set before the
        // preferences are opened below.
        qputenv("HOME", testHome().path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home(QStringLiteral(".config")).toLocal8Bit());
        for (const char* name : {"Documents", "Pictures"}) {
            QDir folder(home(QString::fromLatin1(name)));
            // The removal and mkpath(".") recreate the folder empty; && skips mkpath after a
            // failed removal, so the assertion fails instead of leaving old files for the folder
            // and emptiness checks.
            ASSERT_TRUE(folder.removeRecursively() && folder.mkpath(QStringLiteral(".")));
        }
        // No folder remembered from an earlier test.
        const QString preferences = orlix::host::openUserPreferences()->fileName();
        // Passes when no file is there; fails only when one exists and cannot be removed.
        ASSERT_TRUE(!QFile::exists(preferences) || QFile::remove(preferences));
        // Every dialog is opened with this window as parent, and waitForDialog looks for it only
        // among this window's children.
        parent.show();
    }

    // The name may hold subfolders, as "Documents/copy.pdf" gives that file inside the test home's
    // Documents.
    static QString home(const QString& name) { return testHome().filePath(name); }

    // Polls until a child with this object name exists and is visible; after timeoutMs it gives
    // null, so the caller's ASSERT_NE stops the test rather than driving a dialog that never
    // appeared.
    QFileDialog* waitForDialog(const char* objectName)
    {
        QFileDialog* dialog = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                dialog = parent.findChild<QFileDialog*>(QString::fromLatin1(objectName));
                return dialog && dialog->isVisible();
            },
            timeoutMs);
        return shown ? dialog : nullptr;
    }

    // Types the path into the name field and presses the accepting button, as a user would.
    static void choose(QFileDialog& dialog, const QString& path)
    {
        // Relies on the object names fileNameEdit and buttonBox that Qt's widget-based QFileDialog
        // gives its children; the assertions stop the helper when they are not found.
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        // A save dialog carries a Save button and an open dialog an Open button, so choosing by
        // accept mode lets one helper drive both the chooser and the share dialog.
        QPushButton* accept = buttons->button(dialog.acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                             : QDialogButtonBox::Open);
        // A disabled button would ignore the click and the test would only time out waiting for
        // the answer, so this fails at once with a clearer message.
        ASSERT_TRUE(accept && accept->isEnabled());
        accept->click();
    }

    QWidget parent;
};

struct ShareTarget {
    const char* name;
    bool targetExists; // the user confirms replacing it
};

// Google Test prints each parameter in failure messages with this; only the case's name is shown.
void PrintTo(const ShareTarget& target, std::ostream* out)
{
    *out << target.name;
}

// Mixing the fixture with a parameter gives both targets the same fresh folders and parent window
// from SetUp.
class Share : public FileDialogs, public testing::WithParamInterface<ShareTarget> { };

TEST_P(Share, SuggestsTheNameInDocumentsAndCopiesTheBytesWhereTheUserChose)
{
    // The content holds a NUL, a byte above 0x7f and a CR LF, which any text or string handling in
    // the copy would alter; sizeof minus one drops only the array's own final NUL and keeps the
    // embedded one.
    const char bytes[] = "%PDF-1.4\n\x00\xff binary \r\n";
    const QByteArray content(bytes, sizeof(bytes) - 1);
    const QString source = home(QStringLiteral("Invoice 12.pdf"));
    writeFile(source, content);
    const QString target = home(QStringLiteral("Documents/copy.pdf"));
    // The older file is longer than the new content, so a copy that wrote over it without
    // truncating would keep its tail and fail the byte comparison.
    if (GetParam().targetExists)
        writeFile(target, "an older and much longer file that must be replaced entirely");
    SaveCopyShare share;
    // Stays empty until the callback runs; inside it, an empty error string means success, so the
    // wait checks has_value() and the expectations check the text.
    std::optional<QString> done;
    QString copy;

    share.shareFile(&parent, source, QStringLiteral("application/pdf"), QStringLiteral("Invoice 12"),
                    QStringLiteral("text"), [&done, &copy](const QString& error, const QString& savedAt) {
                        done = error;
                        copy = savedAt;
                    });

    QFileDialog* dialog = waitForDialog(SaveCopyShare::dialogName);
    ASSERT_NE(dialog, nullptr);
    // The share dialog must open in Documents with the source's file name, extension included,
    // already in the name field.
    EXPECT_EQ(dialog->directory().absolutePath(), home(QStringLiteral("Documents")));
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), QStringLiteral("Invoice 12.pdf"));
    // The dialog asks before replacing a file, in a message box of its own: answer it when it comes.
    QTimer confirm;
    // Every 20 ms any visible message box is answered Yes; when the target is new no box appears
    // and the timer does nothing. It is started before choose because the box may open from inside
    // the click, while the box's own event loop still runs the timer.
    QObject::connect(&confirm, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->isVisible())
                box->button(QMessageBox::Yes)->click();
        }
    });
    confirm.start(20);
    choose(*dialog, target);

    ASSERT_TRUE(QTest::qWaitFor([&done] { return done.has_value(); }, timeoutMs));
    EXPECT_EQ(*done, QString());
    EXPECT_EQ(copy, target) << "the copy says where it went";
    EXPECT_EQ(readAll(target), content);
}

INSTANTIATE_TEST_SUITE_P(Targets, Share,
                         testing::Values(ShareTarget {"NewFile", false}, ShareTarget {"ReplacedFile", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileDialogs, CancelledShareIsReportedAndCopiesNothing)
{
    const QString source = home(QStringLiteral("Invoice 12.pdf"));
    writeFile(source, "%PDF-1.4\n");
    SaveCopyShare share;
    std::optional<QString> done;

    share.shareFile(&parent, source, QStringLiteral("application/pdf"), QString(), QString(),
                    [&done](const QString& error, const QString&) { done = error; });
    QFileDialog* dialog = waitForDialog(SaveCopyShare::dialogName);
    ASSERT_NE(dialog, nullptr);
    // Pressing Cancel as a user would, rather than calling reject(), also checks that the button
    // leads to the cancelled answer.
    dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();

    ASSERT_TRUE(QTest::qWaitFor([&done] { return done.has_value(); }, timeoutMs));
    EXPECT_EQ(*done, QStringLiteral("Sharing was cancelled."));
    // An empty Documents folder shows that nothing, not even an empty file, was written after the
    // cancel.
    EXPECT_TRUE(QDir(home(QStringLiteral("Documents"))).isEmpty());
}

TEST_F(FileDialogs, ShareOfAFileThatCannotBeWrittenGivesTheReason)
{
    const QString source = home(QStringLiteral("Invoice 12.pdf"));
    writeFile(source, "%PDF-1.4\n");
    // In the first call the target's folder does not exist, in the second the source does not;
    // each failure is told apart by the prefix of the message.
    EXPECT_TRUE(orlix::host::copyReplacing(source, home(QStringLiteral("no such folder/copy.pdf")))
                    .startsWith(QStringLiteral("The copy could not be saved: ")));
    EXPECT_TRUE(orlix::host::copyReplacing(home(QStringLiteral("missing.pdf")), home(QStringLiteral("copy.pdf")))
                    .startsWith(QStringLiteral("The file could not be read: ")));
    // The failed read must leave no file at the target behind.
    EXPECT_FALSE(QFile::exists(home(QStringLiteral("copy.pdf"))));
}

TEST_F(FileDialogs, OpenFileGivesTheChosenPathOrNothingWhenCancelled)
{
    const QString existing = home(QStringLiteral("Documents/photo.png"));
    writeFile(existing, "png");
    DialogFileChooser chooser;
    for (const bool cancel : {false, true}) {
        // The outer optional is set once the callback runs; the inner one is empty for a cancel
        // and holds the path for a choice.
        std::optional<std::optional<QString>> chosen;
        chooser.openFile(&parent, QStringLiteral("Photo ID"), {QStringLiteral("Images (*.png *.jpg)")},
                         [&chosen](const std::optional<QString>& path) { chosen = path; });
        QFileDialog* dialog = waitForDialog(DialogFileChooser::dialogName);
        ASSERT_NE(dialog, nullptr);
        if (cancel)
            dialog->reject();
        else
            choose(*dialog, existing);
        ASSERT_TRUE(QTest::qWaitFor([&chosen] { return chosen.has_value(); }, timeoutMs));
        EXPECT_EQ(*chosen, cancel ? std::nullopt : std::optional<QString>(existing)) << "cancel=" << cancel;
        // Waits until the old dialog is gone, so that the next round's waitForDialog cannot find
        // it instead of the new one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !parent.findChild<QFileDialog*>(); }, timeoutMs));
    }
}

// A picture is looked for in the pictures folder and a document saved in the documents folder,
// each kind then where the user last chose one, for as long as that folder is there.
TEST_F(FileDialogs, EachKindOpensInItsFolderThenWhereTheUserLastChoseOne)
{
    // SetUp clears only Documents and Pictures, so these folders are removed and made again here
    // to start empty.
    for (const char* folder : {"Scans", "Archive", "Shop"})
        ASSERT_TRUE(QDir(home(QString::fromLatin1(folder))).removeRecursively() &&
                    QDir().mkpath(home(QString::fromLatin1(folder))));
    writeFile(home(QStringLiteral("Scans/id.png")), "png");
    struct Step {
        const char* name;
        bool open;             // a picture, else a document saved
        const char* suggested; // in the home folder when it has a folder of its own
        const char* opensIn;
        const char* chosen; // null: cancelled
        // Runs before its step opens a dialog; only the last step uses it, to delete the folder
        // last chosen for documents.
        std::function<void()> before = [] {};
    };
    // Traced: the first picture opens in Pictures and choosing Scans/id.png makes Scans its
    // folder; a cancel keeps Scans. Documents start in Documents, move to Archive, then to Shop
    // when the suggested name carries that folder; pictures stay in Scans meanwhile; once Shop is
    // deleted, documents open in Documents again.
    const Step steps[] = {
        {"first picture", true, "", "Pictures", "Scans/id.png"},
        {"next picture", true, "", "Scans", nullptr},
        {"cancelled: still there", true, "", "Scans", "Scans/id.png"},
        {"first document", false, "Invoice 1.pdf", "Documents", "Archive/Invoice 1.pdf"},
        {"next document", false, "Invoice 2.pdf", "Archive", nullptr},
        {"a document the caller places", false, "Shop/Invoice 3.pdf", "Shop", "Shop/Invoice 3.pdf"},
        {"pictures apart from documents", true, "", "Scans", nullptr},
        {"last folder of documents gone", false, "Invoice 4.pdf", "Documents", nullptr,
         [] { ASSERT_TRUE(QDir(home(QStringLiteral("Shop"))).removeRecursively()); }},
    };
    DialogFileChooser chooser;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        std::optional<std::optional<QString>> chosen;
        const auto done = [&chosen](const std::optional<QString>& path) { chosen = path; };
        QString suggested = QString::fromUtf8(step.suggested);
        // A suggested name with a folder is made a full path inside the test home; a bare name is
        // passed on as it is.
        if (suggested.contains(u'/'))
            suggested = home(suggested);
        if (step.open)
            chooser.openFile(&parent, QStringLiteral("Photo ID"), {QStringLiteral("Images (*.png *.jpg)")}, done);
        else
            chooser.saveFile(&parent, QStringLiteral("Save"), suggested, {QStringLiteral("PDF (*.pdf)")}, done);
        QFileDialog* dialog = waitForDialog(DialogFileChooser::dialogName);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->directory().absolutePath(), home(QString::fromLatin1(step.opensIn)));
        if (step.chosen)
            choose(*dialog, home(QString::fromUtf8(step.chosen)));
        else
            dialog->reject();
        // Both waits finish each step before the next one opens a dialog, so every step finds only
        // its own dialog.
        ASSERT_TRUE(QTest::qWaitFor([&chosen] { return chosen.has_value(); }, timeoutMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !parent.findChild<QFileDialog*>(); }, timeoutMs));
    }
}

} // namespace
