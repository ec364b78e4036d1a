// Print preview of a finished PDF, with the real dialog offscreen, through the module the host loads.

#include "host/plugins/module_proxies.h"
#include "host/plugins/print_preview.h"
#include "tests/support/qt_printers.h"

#include <QAction>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using orlix::host::PdfPrintPreview;
using orlix::host::PrintPreviewProxy;

// Shared by every wait; qWaitFor returns false once it runs out, so the check fails instead of
// hanging.
constexpr int timeoutMs = 10000;

// Three pages on A5 landscape paper, a size no printer starts with.
QByteArray threePagePdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // QMarginsF() gives zero margins.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF()));
    QPainter painter(&writer);
    for (int page = 1; page <= 3; ++page) {
        // The first page begins with the painter; newPage comes only before pages 2 and 3, which
        // makes three pages.
        if (page > 1)
            writer.newPage();
        painter.drawText(QPointF(500, 500), QStringLiteral("Page %1").arg(page));
    }
    // Ending the painter completes the PDF in the buffer; reading the data before this would give
    // an unfinished document.
    painter.end();
    return buffer.data();
}

QPrintPreviewDialog* findPreview(const QWidget& parent)
{
    // Looks the dialog up by the object name the preview gives it, searching recursively under the
    // parent.
    return parent.findChild<QPrintPreviewDialog*>(QString::fromLatin1(PdfPrintPreview::dialogName));
}

TEST(PrintPreview, ShowsEveryPageOfThePdfAtItsPaperSizeAndReportsTheClose)
{
    QWidget parent;
    parent.show();
    PrintPreviewProxy preview(QStringLiteral(ORLIX_PRINT_MODULE));
    std::optional<QString> done;

    preview.showPdf(&parent, threePagePdf(), QStringLiteral("Invoice 12"),
                    [&done](const QString& error) { done = error; });

    QPointer<QPrintPreviewDialog> dialog;
    // The assignment inside the predicate leaves the found dialog in the QPointer, which turns
    // null once the dialog is deleted; that is checked at the end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = findPreview(parent)) && dialog->isVisible(); }, timeoutMs));
    auto* pages = dialog->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pages, nullptr);
    // The page count can still be rising after the dialog is visible, hence a second wait; the
    // message shows the last count seen.
    EXPECT_TRUE(QTest::qWaitFor([pages] { return pages->pageCount() == 3; }, timeoutMs)) << pages->pageCount();
    const QPageLayout paper = dialog->printer()->pageLayout();
    // A5 landscape is checked because a printer never starts with it, so a match means the preview
    // took the document's paper.
    EXPECT_EQ(paper.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(paper.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(dialog->printer()->docName(), QStringLiteral("Invoice 12"));
    EXPECT_FALSE(done.has_value()) << "done ran while the preview was open";

    // Closes the dialog as its Cancel would, which should trigger the done callback.
    dialog->reject();

    ASSERT_TRUE(QTest::qWaitFor([&done] { return done.has_value(); }, timeoutMs));
    // An empty error means the preview closed without a fault.
    EXPECT_EQ(*done, QString());
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.isNull(); }, timeoutMs)) << "the dialog was not freed";
}

TEST(PrintPreview, RefusesWhatIsNotAPdfWithoutOpeningADialog)
{
    QWidget parent;
    parent.show();
    PrintPreviewProxy preview(QStringLiteral(ORLIX_PRINT_MODULE));
    std::optional<QString> done;

    preview.showPdf(&parent, QByteArray("%PDF-1.7\nthis is not a PDF\n"), QStringLiteral("Invoice 12"),
                    [&done](const QString& error) { done = error; });

    ASSERT_TRUE(QTest::qWaitFor([&done] { return done.has_value(); }, timeoutMs));
    EXPECT_EQ(*done, QStringLiteral("The document could not be printed: it is not a readable PDF."));
    // Refusing the bytes must happen before any dialog is made.
    EXPECT_EQ(findPreview(parent), nullptr);
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    // An empty result when the file cannot be opened yet lets the wait below keep polling until
    // the save has written it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Saving from the preview gives the document's own bytes, never pictures of its pages: the
// toolbar's Save PDF, and printing to a PDF file.
TEST(PrintPreview, SavesTheDocumentItselfAsItsPdf)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray pdf = threePagePdf();
    const struct {
        const char* name;
        bool printToFile; // else the toolbar's Save PDF
    } cases[] = {{"Save PDF", false}, {"print to a PDF file", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the files "Save PDF.pdf" and "print to a PDF file.pdf" in the temporary folder.
        const QString target = folder.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        QWidget parent;
        parent.show();
        PrintPreviewProxy preview(QStringLiteral(ORLIX_PRINT_MODULE));
        // This document name is what the save dialog proposes as the file name, checked further
        // down.
        preview.showPdf(&parent, pdf, QStringLiteral("Invoice-12.pdf"), [](const QString&) {});
        QPointer<QPrintPreviewDialog> dialog;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = findPreview(parent)) && dialog->isVisible(); }, timeoutMs));
        if (c.printToFile) {
            // As the dialog's Print does once a file is chosen: the printer set to a PDF file.
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(target);
            // The preview widget prints with the dialog's printer, so it writes into the target
            // file set just above.
            dialog->findChild<QPrintPreviewWidget*>()->print();
        } else {
            auto* save = dialog->findChild<QAction*>(QString::fromLatin1(PdfPrintPreview::saveActionName));
            ASSERT_NE(save, nullptr);
            save->trigger();
            QFileDialog* chooser = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    // Found as a child of the dialog only because the chooser is a Qt widget
                    // dialog under the name the preview gives it.
                    chooser = dialog->findChild<QFileDialog*>(QString::fromLatin1(PdfPrintPreview::saveDialogName));
                    return chooser && chooser->isVisible();
                },
                timeoutMs));
            // fileNameEdit and buttonBox are the object names of widgets inside QFileDialog
            // itself.
            EXPECT_EQ(chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
                      QStringLiteral("Invoice-12.pdf"));
            chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(target);
            chooser->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Save)->click();
        }
        // Requires the bytes to equal the input PDF exactly, so a re-rendered file fails; on
        // failure the message shows both sizes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return contentsOf(target) == pdf; }, timeoutMs))
            << contentsOf(target).size() << " bytes instead of the " << pdf.size() << " of the document";
        // Closes the preview before its parent and proxy go out of scope at the end of the loop
        // body.
        dialog->reject();
    }
}

} // namespace
