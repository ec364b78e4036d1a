#include "host/plugins/print_preview.h"

#include "host/plugins/module_entries.h"
#include "host/plugins/reply_later.h"
#include "host/user_preferences.h"

#include <QAction>
#include <QBuffer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QToolBar>

#include <algorithm>
#include <new>
#include <type_traits>

namespace orlix::host {

namespace {

// Pages are printed as images. A whole page at 1200 dpi would take 500 MB; 300 dpi is print
// quality for a document of text and photos.
constexpr int maxRenderDpi = 300;

QPageLayout pageLayoutFor(const QSizeF& points)
{
    const bool landscape = points.width() > points.height();
    const QPageSize paper(landscape ? points.transposed() : points, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// Printing to a PDF file (the dialog's own way of saving) rather than to paper or the preview.
bool printsToPdfFile(QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() &&
        printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Pdf;
}

void reportSaveError(QWidget* parent, const QString& error)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Save PDF"), error, QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("printPreviewSaveError"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Asks where the document goes and saves its own bytes there.
void saveThroughDialog(QWidget* parent, const QByteArray& pdf, const QString& jobName)
{
    auto* dialog = new QFileDialog(parent, QStringLiteral("Save PDF"));
    dialog->setObjectName(QString::fromLatin1(PdfPrintPreview::saveDialogName));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->setNameFilters({QStringLiteral("PDF documents (*.pdf)")});
    dialog->setDirectory(startFolder(FolderKind::Documents));
    dialog->selectFile(jobName);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, parent, pdf](int result) {
        const QStringList chosen = dialog->selectedFiles();
        if (result != QDialog::Accepted || chosen.isEmpty())
            return;
        rememberFolder(FolderKind::Documents, chosen.first());
        const QString error = savePdfBytes(pdf, chosen.first());
        if (!error.isEmpty())
            reportSaveError(parent, error);
    });
    dialog->open();
}

} // namespace

QString savePdfBytes(const QByteArray& pdf, const QString& path)
{
    QSaveFile file(path);
    // The writer's own commit reports success after a final flush that failed (a full disk).
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.flush() || !file.commit()) {
        const QString error = QStringLiteral("The document could not be saved as %1: %2").arg(path, file.errorString());
        file.cancelWriting();
        return error;
    }
    return {};
}

void printPdfPages(QPdfDocument& document, QPrinter& printer)
{
    printer.setFullPage(true);
    const int renderDpi = std::min(printer.resolution(), maxRenderDpi);
    QPainter painter;
    for (int page = 0; page < document.pageCount(); ++page) {
        const QSizeF points = document.pagePointSize(page);
        // The layout of a sheet is taken when it is begun, so set it first.
        printer.setPageLayout(pageLayoutFor(points));
        const bool begun = page == 0 ? painter.begin(&printer) : printer.newPage();
        if (!begun)
            return;
        const QImage image = document.render(page, (points * renderDpi / 72.0).toSize());
        painter.drawImage(QRectF(printer.pageLayout().fullRectPixels(printer.resolution())), image);
    }
}

void PdfPrintPreview::showPdf(QWidget* parent, const QByteArray& pdf, const QString& jobName, platform::Done done)
{
    auto* document = new QPdfDocument();
    auto* buffer = new QBuffer(document);
    buffer->setData(pdf);
    buffer->open(QIODevice::ReadOnly);
    // A document fully in memory is read within load().
    document->load(buffer);
    if (document->status() != QPdfDocument::Status::Ready || document->pageCount() < 1) {
        delete document;
        replyLater(std::move(done), QStringLiteral("The document could not be printed: it is not a readable PDF."));
        return;
    }

    auto* dialog = new QPrintPreviewDialog(parent);
    dialog->setObjectName(QString::fromLatin1(dialogName));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    document->setParent(dialog);
    dialog->printer()->setDocName(jobName);
    dialog->printer()->setResolution(maxRenderDpi);
    // Saving gives the document itself, never a picture of its pages: the toolbar's Save PDF,
    // and printing to a PDF file.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, document,
                     [document, dialog, pdf](QPrinter* printer) {
                         if (!printsToPdfFile(*printer)) {
                             printPdfPages(*document, *printer);
                             return;
                         }
                         const QString error = savePdfBytes(pdf, printer->outputFileName());
                         if (!error.isEmpty())
                             reportSaveError(dialog, error);
                     });
    if (auto* toolbar = dialog->findChild<QToolBar*>()) {
        toolbar->addSeparator();
        QAction* save = toolbar->addAction(QStringLiteral("Save PDF…"));
        save->setObjectName(QString::fromLatin1(saveActionName));
        save->setToolTip(QStringLiteral("Save the document as a PDF file"));
        QObject::connect(save, &QAction::triggered, dialog,
                         [dialog, pdf, jobName] { saveThroughDialog(dialog, pdf, jobName); });
    }
    QObject::connect(dialog, &QDialog::finished, dialog, [done = std::move(done)](int) { done({}); });
    dialog->open();
}

} // namespace orlix::host

extern "C" Q_DECL_EXPORT orlix::platform::PrintPreview* orlix_print_plugin_create()
{
    return new (std::nothrow) orlix::host::PdfPrintPreview();
}

static_assert(std::is_same_v<decltype(&orlix_print_plugin_create), OrlixPrintPluginCreate>);
