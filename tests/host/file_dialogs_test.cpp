// The file chooser and the desktop form of sharing, driven through their real dialogs offscreen.

#include "host/plugins/file_chooser.h"
#include "host/plugins/share.h"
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

#include <optional>

namespace {

using orlix::host::DialogFileChooser;
using orlix::host::SaveCopyShare;

constexpr int timeoutMs = 10000;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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

// Each test starts with an empty Documents folder in the test home, and a window to parent dialogs.
class FileDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testHome().isValid());
        qputenv("HOME", testHome().path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home(QStringLiteral(".config")).toLocal8Bit());
        QDir documents(home(QStringLiteral("Documents")));
        ASSERT_TRUE(documents.removeRecursively() && documents.mkpath(QStringLiteral(".")));
        parent.show();
    }

    static QString home(const QString& name) { return testHome().filePath(name); }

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
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        QPushButton* accept = buttons->button(dialog.acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                             : QDialogButtonBox::Open);
        ASSERT_TRUE(accept && accept->isEnabled());
        accept->click();
    }

    QWidget parent;
};

struct ShareTarget {
    const char* name;
    bool targetExists; // the user confirms replacing it
};

void PrintTo(const ShareTarget& target, std::ostream* out)
{
    *out << target.name;
}

class Share : public FileDialogs, public testing::WithParamInterface<ShareTarget> { };

TEST_P(Share, SuggestsTheNameInDocumentsAndCopiesTheBytesWhereTheUserChose)
{
    const char bytes[] = "%PDF-1.4\n\x00\xff binary \r\n";
    const QByteArray content(bytes, sizeof(bytes) - 1);
    const QString source = home(QStringLiteral("Invoice 12.pdf"));
    writeFile(source, content);
    const QString target = home(QStringLiteral("Documents/copy.pdf"));
    if (GetParam().targetExists)
        writeFile(target, "an older and much longer file that must be replaced entirely");
    SaveCopyShare share;
    std::optional<QString> done;
    QString copy;

    share.shareFile(&parent, source, QStringLiteral("application/pdf"), QStringLiteral("Invoice 12"),
                    QStringLiteral("text"), [&done, &copy](const QString& error, const QString& savedAt) {
                        done = error;
                        copy = savedAt;
                    });

    QFileDialog* dialog = waitForDialog(SaveCopyShare::dialogName);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->directory().absolutePath(), home(QStringLiteral("Documents")));
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), QStringLiteral("Invoice 12.pdf"));
    // The dialog asks before replacing a file, in a message box of its own: answer it when it comes.
    QTimer confirm;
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
    dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();

    ASSERT_TRUE(QTest::qWaitFor([&done] { return done.has_value(); }, timeoutMs));
    EXPECT_EQ(*done, QStringLiteral("Sharing was cancelled."));
    EXPECT_TRUE(QDir(home(QStringLiteral("Documents"))).isEmpty());
}

TEST_F(FileDialogs, ShareOfAFileThatCannotBeWrittenGivesTheReason)
{
    const QString source = home(QStringLiteral("Invoice 12.pdf"));
    writeFile(source, "%PDF-1.4\n");
    EXPECT_TRUE(orlix::host::copyReplacing(source, home(QStringLiteral("no such folder/copy.pdf")))
                    .startsWith(QStringLiteral("The copy could not be saved: ")));
    EXPECT_TRUE(orlix::host::copyReplacing(home(QStringLiteral("missing.pdf")), home(QStringLiteral("copy.pdf")))
                    .startsWith(QStringLiteral("The file could not be read: ")));
    EXPECT_FALSE(QFile::exists(home(QStringLiteral("copy.pdf"))));
}

TEST_F(FileDialogs, OpenFileGivesTheChosenPathOrNothingWhenCancelled)
{
    const QString existing = home(QStringLiteral("Documents/photo.png"));
    writeFile(existing, "png");
    DialogFileChooser chooser;
    for (const bool cancel : {false, true}) {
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
        EXPECT_TRUE(QTest::qWaitFor([&] { return !parent.findChild<QFileDialog*>(); }, timeoutMs));
    }
}

} // namespace
