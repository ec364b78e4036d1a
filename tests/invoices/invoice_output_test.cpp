// Delivery of a finished PDF through the desktop's plug-ins: the print preview, an e-mail
// draft with the written file, the share fallback, and the file in the temporary folder.
#include "documents/invoice_output.h"
#include "recording_platform.h"

#include <QDir>
#include <QFile>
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
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        platform.printPreview = &preview;
        platform.launcher = &launcher;
        platform.share = &share;
    }
    void TearDown() override { qunsetenv("TMPDIR"); }

    struct Sent {
        QString way;
        QString error;
        bool called = false;
    };
    Sent email(const QByteArray& pdf, const QString& fileName = QStringLiteral("Invoice-1001.pdf"))
    {
        Sent sent;
        InvoiceOutput(platform).email(
            nullptr, pdf, fileName, QStringLiteral("Attached: Invoice #1001 from Main Street Gold."),
            QStringLiteral("Invoice #1001 - Main Street Gold"), {QStringLiteral("zoe@example.com")},
            [&sent](const QString& way, const QString& error) {
                sent = {way, error, true};
            });
        return sent;
    }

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
    EXPECT_EQ(launcher.draft->attachmentPath, temp.filePath(QStringLiteral("Invoice-1001.pdf")));
    EXPECT_EQ(launcher.attachmentWhenOpened, pdf) << "the file is complete before the draft opens";
    EXPECT_TRUE(share.path.isEmpty());

    // The same name again replaces the file.
    const QByteArray second("%PDF-1.4 second");
    EXPECT_EQ(email(second).way, QStringLiteral("mail"));
    EXPECT_EQ(readAll(temp.filePath(QStringLiteral("Invoice-1001.pdf"))), second);
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files), QStringList {QStringLiteral("Invoice-1001.pdf")})
        << "nothing left beside it";
}

TEST_F(InvoiceOutputTest, WithoutADraftTheFileIsSharedAndAFailedShareIsReported)
{
    const struct {
        const char* name;
        bool launcher;
        QString shareError;
        QString way;
    } cases[] = {
        {"the draft fails", true, QString(), QStringLiteral("share")},
        {"no e-mail program", false, QString(), QStringLiteral("share")},
        {"sharing fails too", true, QStringLiteral("Sharing was cancelled."), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launcher.error = QStringLiteral("No e-mail program is set up.");
        platform.launcher = c.launcher ? &launcher : nullptr;
        share.error = c.shareError;
        share.path.clear();
        const Sent sent = email("%PDF-1.4");
        ASSERT_TRUE(sent.called);
        EXPECT_EQ(sent.way, c.way);
        EXPECT_EQ(sent.error, c.shareError);
        EXPECT_EQ(share.path, temp.filePath(QStringLiteral("Invoice-1001.pdf")));
        EXPECT_EQ(share.mime, QStringLiteral("application/pdf"));
        EXPECT_EQ(share.subject, QStringLiteral("Invoice #1001 - Main Street Gold"));
        EXPECT_EQ(share.text, QStringLiteral("Attached: Invoice #1001 from Main Street Gold."));
    }
}

TEST_F(InvoiceOutputTest, AFileThatCannotBeWrittenFailsBeforeAnyDraft)
{
    qputenv("TMPDIR", temp.filePath(QStringLiteral("missing/folder")).toLocal8Bit());
    Sent sent = email("%PDF-1.4");
    ASSERT_TRUE(sent.called);
    EXPECT_EQ(sent.way, QString());
    EXPECT_TRUE(sent.error.contains(QStringLiteral("Invoice-1001.pdf"))) << sent.error.toStdString();
    EXPECT_FALSE(launcher.draft.has_value());
    EXPECT_TRUE(share.path.isEmpty());

    // A name that would lead out of the folder is not written anywhere.
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    sent = email("%PDF-1.4", QStringLiteral("../Invoice.pdf"));
    EXPECT_FALSE(sent.error.isEmpty());
    EXPECT_EQ(sent.way, QString()) << sent.error.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(temp.path()).absoluteFilePath(QStringLiteral("../Invoice.pdf"))));
    EXPECT_FALSE(launcher.draft.has_value());
}

TEST_F(InvoiceOutputTest, ShowHandsThePdfUnchangedToThePreview)
{
    const QByteArray pdf("%PDF-1.4 page");
    QString error = QStringLiteral("not called");
    InvoiceOutput(platform).show(nullptr, pdf, QStringLiteral("Pawn-Ticket-7.pdf"),
                                 [&error](const QString& e) { error = e; });
    EXPECT_EQ(error, QString());
    EXPECT_EQ(preview.shown, pdf);
    EXPECT_EQ(preview.job, QStringLiteral("Pawn-Ticket-7.pdf"));

    platform.printPreview = nullptr;
    InvoiceOutput(platform).show(nullptr, pdf, QStringLiteral("Invoice.pdf"),
                                 [&error](const QString& e) { error = e; });
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace orlix
