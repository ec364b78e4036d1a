// Delivery of a finished PDF through the desktop's plug-ins: the print preview, an e-mail
// draft with the written file, the share fallback, the file in the user's private folder, and
// the document kept in the shop's folder.
#include "documents/invoice_output.h"
#include "recording_platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace orlix {
namespace {

using namespace orlix::testing;

class InvoiceOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        // The private folder is looked for under XDG_RUNTIME_DIR, so pointing it at temp keeps
        // every written file inside the test's directory.
        qputenv("XDG_RUNTIME_DIR", temp.path().toLocal8Bit());
        platform.printPreview = &preview;
        platform.launcher = &launcher;
        platform.share = &share;
    }
    // runtime is read when the fixture is constructed, before SetUp changes the variable, so this
    // restores the value the test started with.
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", runtime); }

    struct Sent {
        QString way;
        QString error;
        bool called = false;
        QString mailError;
        QString sharedTo;
    };
    // Returns whatever the callback stored. A callback that runs only later leaves called false,
    // so the tests require the outcome before email returns.
    Sent email(const QByteArray& pdf, const QString& fileName = QStringLiteral("Invoice-1001.pdf"))
    {
        Sent sent;
        InvoiceOutput(platform).email(
            nullptr, pdf, fileName, QStringLiteral("Attached: Invoice #1001 from Main Street Gold."),
            QStringLiteral("Invoice #1001 - Main Street Gold"), {QStringLiteral("zoe@example.com")},
            [&sent](const EmailOutcome& outcome) {
                sent = {outcome.way, outcome.error, true, outcome.mailError, outcome.sharedTo};
            });
        return sent;
    }
    // The program's private folder for documents on their way out.
    QString folder() const { return temp.filePath(QStringLiteral("Orlix-documents")); }

    // Initialised as a member, so it captures the environment before SetUp runs.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");

    QTemporaryDir temp;
    RecordingPreview preview;
    RecordingLauncher launcher;
    RecordingShare share;
    platform::Platform platform;
};

TEST_F(InvoiceOutputTest, EmailWritesTheFileWholeAndOpensADraftWithIt)
{
    const QByteArray pdf("%PDF-1.4 first document");
    const Sent sent = email(pdf);
    ASSERT_TRUE(sent.called);
    EXPECT_EQ(sent.way, QStringLiteral("mail"));
    EXPECT_EQ(sent.error, QString());
    ASSERT_TRUE(launcher.draft.has_value());
    EXPECT_EQ(launcher.draft->subject, QStringLiteral("Invoice #1001 - Main Street Gold"));
    EXPECT_EQ(launcher.draft->recipients, QStringList {QStringLiteral("zoe@example.com")});
    EXPECT_EQ(launcher.draft->body, QStringLiteral("Attached: Invoice #1001 from Main Street Gold."));
    EXPECT_EQ(launcher.draft->attachmentPath, folder() + QStringLiteral("/Invoice-1001.pdf"));
    // The launcher records the attachment's contents at the moment the draft opens.
    EXPECT_EQ(launcher.attachmentWhenOpened, pdf) << "the file is complete before the draft opens";
    // With a working draft, nothing is shared.
    EXPECT_TRUE(share.path.isEmpty());

    // The same name again replaces the file.
    const QByteArray second("%PDF-1.4 second");
    // Sending the same name again replaces the file. The listing below shows that no temporary or
    // numbered copy remains beside it.
    EXPECT_EQ(email(second).way, QStringLiteral("mail"));
    EXPECT_EQ(readAll(folder() + QStringLiteral("/Invoice-1001.pdf")), second);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList {QStringLiteral("Invoice-1001.pdf")})
        << "nothing left beside it";
}

TEST_F(InvoiceOutputTest, WithoutADraftTheFileIsSharedAndAFailedShareIsReported)
{
    const struct {
        const char* name;
        bool launcher;
        QString shareError;
        QString way;
        QString mailError; // why no draft was opened
    } cases[] = {
        {"the draft fails", true, QString(), QStringLiteral("share"), QStringLiteral("No e-mail program is set up.")},
        {"no e-mail program", false, QString(), QStringLiteral("share"),
         QStringLiteral("No e-mail program is available on this computer.")},
        {"sharing fails too", true, QStringLiteral("Sharing was cancelled."), QString(),
         QStringLiteral("No e-mail program is set up.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The launcher fails in every case. When it is removed, the outcome carries a different
        // reason why no draft was opened.
        launcher.error = QStringLiteral("No e-mail program is set up.");
        platform.launcher = c.launcher ? &launcher : nullptr;
        share.error = c.shareError;
        // The path is cleared so that each case proves the share was called again.
        share.path.clear();
        share.savedAt = QStringLiteral("/home/shop/Documents/Invoice-1001.pdf");
        const Sent sent = email("%PDF-1.4");
        ASSERT_TRUE(sent.called);
        EXPECT_EQ(sent.way, c.way);
        EXPECT_EQ(sent.error, c.shareError);
        EXPECT_EQ(sent.mailError, c.mailError);
        // sharedTo carries the share's savedAt only when sharing succeeded. When sharing fails,
        // way is empty and the error is the share's own.
        EXPECT_EQ(sent.sharedTo, c.shareError.isEmpty() ? share.savedAt : QString()) << "where the copy went";
        EXPECT_EQ(share.path, folder() + QStringLiteral("/Invoice-1001.pdf"));
        EXPECT_EQ(share.mime, QStringLiteral("application/pdf"));
        EXPECT_EQ(share.subject, QStringLiteral("Invoice #1001 - Main Street Gold"));
        EXPECT_EQ(share.text, QStringLiteral("Attached: Invoice #1001 from Main Street Gold."));
    }
}

TEST_F(InvoiceOutputTest, AFileThatCannotBeWrittenFailsBeforeAnyDraft)
{
    // Something that is not a folder where the private folder belongs.
    QFile inTheWay(folder());
    // A plain file where the folder belongs keeps the folder from being made.
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    Sent sent = email("%PDF-1.4");
    ASSERT_TRUE(sent.called);
    EXPECT_EQ(sent.way, QString());
    EXPECT_TRUE(sent.error.contains(QStringLiteral("Invoice-1001.pdf"))) << sent.error.toStdString();
    EXPECT_FALSE(launcher.draft.has_value());
    EXPECT_TRUE(share.path.isEmpty());
    // The blocking file is removed so the next step starts with no folder.
    ASSERT_TRUE(QFile::remove(folder()));

    // A name that would lead out of the folder is not written anywhere.
    sent = email("%PDF-1.4", QStringLiteral("../Invoice.pdf"));
    EXPECT_FALSE(sent.error.isEmpty());
    EXPECT_EQ(sent.way, QString()) << sent.error.toStdString();
    EXPECT_FALSE(QFile::exists(temp.filePath(QStringLiteral("Invoice.pdf"))));
    EXPECT_FALSE(launcher.draft.has_value());
}

// The customer's details travel in the e-mailed file: it lies in a folder of the user's alone,
// readable by the user alone, and a link planted at its name is replaced, never written through.
TEST_F(InvoiceOutputTest, TheEMailedFileIsPrivateAndNeverWrittenThroughALink)
{
    const QString conf = temp.filePath(QStringLiteral("Orlix.conf"));
    QFile victim(conf);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("[General]\nkept=1\n");
    victim.close();
    // Made before, open to everyone: closed again.
    ASSERT_TRUE(QDir().mkdir(folder()));
    // The folder starts open to group and others, about 0755. After an e-mail it must be 0700.
    ASSERT_TRUE(QFile::setPermissions(folder(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                          QFile::ExeOther | QFile::ReadGroup));
    const QString planted = folder() + QStringLiteral("/Invoice-1003.pdf");
    // A link at the document's name points at the settings file written above.
    ASSERT_TRUE(QFile::link(conf, planted));

    const QByteArray pdf("%PDF-1.4 licence number and birth date");
    const Sent sent = email(pdf, QStringLiteral("Invoice-1003.pdf"));
    ASSERT_EQ(sent.way, QStringLiteral("mail")) << sent.error.toStdString();
    // The settings file still holds its original text, so the write replaced the link instead of
    // following it.
    EXPECT_EQ(readAll(conf), QByteArray("[General]\nkept=1\n")) << "the link's target was replaced";
    const QFileInfo written(planted);
    EXPECT_FALSE(written.isSymLink());
    EXPECT_EQ(readAll(planted), pdf);
    // The user's, group's and others' bits, as in 0600 and 0700.
    const auto mode = [](const QString& path) { return QFileInfo(path).permissions() & 0x0FFF; };
    EXPECT_EQ(mode(planted), QFile::ReadUser | QFile::WriteUser) << "readable by the user alone";
    EXPECT_EQ(mode(folder()), QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);

    // A link in place of the folder itself is not followed.
    const QString elsewhere = temp.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    // The folder itself becomes a link to another directory. The e-mail must then fail, and
    // nothing may appear in that directory.
    ASSERT_TRUE(QFile::link(elsewhere, folder()));
    EXPECT_EQ(email(pdf, QStringLiteral("Invoice-1004.pdf")).way, QString());
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

// Kept on this device: in the shop's folder, made when missing, under the document's name;
// another document's file of that name is never replaced.
TEST_F(InvoiceOutputTest, KeepSavesTheDocumentBesideOthersAndNeverOverThem)
{
    const QString shopFolder = temp.filePath(QStringLiteral("Documents/Orlix"));
    const QByteArray other("%PDF-1.4 another document numbered 1001");
    const QByteArray pdf("%PDF-1.4 this document");
    const struct {
        const char* name;
        QByteArray present; // what Invoice-1001.pdf holds before (empty: nothing)
        QString keptAs;
    } cases[] = {
        {"a new folder", QByteArray(), QStringLiteral("Invoice-1001.pdf")},
        {"the same document again", pdf, QStringLiteral("Invoice-1001.pdf")},
        {"another document's name", other, QStringLiteral("Invoice-1001-2.pdf")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no Documents folder at all.
        QDir(temp.filePath(QStringLiteral("Documents"))).removeRecursively();
        if (!c.present.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(shopFolder));
            QFile present(shopFolder + QStringLiteral("/Invoice-1001.pdf"));
            ASSERT_TRUE(present.open(QIODevice::WriteOnly));
            // The QFile closes at the end of this block, before keep runs, so the present contents
            // are fully written.
            present.write(c.present);
        }
        QString error;
        const std::optional<QString> path =
            InvoiceOutput::keep(pdf, shopFolder, QStringLiteral("Invoice-1001.pdf"), error);
        ASSERT_TRUE(path.has_value()) << error.toStdString();
        // A new folder and the same contents both keep the plain name. Other contents under that
        // name lead to "-2" before the extension.
        EXPECT_EQ(*path, shopFolder + QLatin1Char('/') + c.keptAs);
        EXPECT_EQ(readAll(*path), pdf);
        if (!c.present.isEmpty()) {
            // A file already at that name keeps its original contents.
            EXPECT_EQ(readAll(shopFolder + QStringLiteral("/Invoice-1001.pdf")), c.present);
        }
    }

    // A folder that cannot be made is reported, and nothing is written.
    QString error;
    // After the last case, Invoice-1001.pdf exists as a file, so no folder can be made beneath it.
    const QString blocked = temp.filePath(QStringLiteral("Documents/Orlix/Invoice-1001.pdf/inside"));
    EXPECT_FALSE(InvoiceOutput::keep(pdf, blocked, QStringLiteral("Invoice-1002.pdf"), error).has_value());
    EXPECT_TRUE(error.contains(blocked)) << error.toStdString();
}

TEST_F(InvoiceOutputTest, ShowHandsThePdfUnchangedToThePreview)
{
    const QByteArray pdf("%PDF-1.4 page");
    // The error starts as a marker, so an empty value afterwards proves the callback ran and
    // reported no error.
    QString error = QStringLiteral("not called");
    InvoiceOutput(platform).show(nullptr, pdf, QStringLiteral("Pawn-Ticket-7.pdf"),
                                 [&error](const QString& e) { error = e; });
    EXPECT_EQ(error, QString());
    EXPECT_EQ(preview.shown, pdf);
    EXPECT_EQ(preview.job, QStringLiteral("Pawn-Ticket-7.pdf"));

    // Without a preview plug-in, show reports an error through the same callback.
    platform.printPreview = nullptr;
    InvoiceOutput(platform).show(nullptr, pdf, QStringLiteral("Invoice.pdf"),
                                 [&error](const QString& e) { error = e; });
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace orlix
