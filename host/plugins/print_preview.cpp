#include "host/plugins/print_preview.h"

#include "host/plugins/module_entries.h"
#include "host/plugins/reply_later.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintPreviewDialog>
#include <QPrinter>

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

} // namespace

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
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, document,
                     [document](QPrinter* printer) { printPdfPages(*document, *printer); });
    QObject::connect(dialog, &QDialog::finished, dialog, [done = std::move(done)](int) { done({}); });
    dialog->open();
}

} // namespace orlix::host

extern "C" Q_DECL_EXPORT orlix::platform::PrintPreview* orlix_print_plugin_create()
{
    return new (std::nothrow) orlix::host::PdfPrintPreview();
}

static_assert(std::is_same_v<decltype(&orlix_print_plugin_create), OrlixPrintPluginCreate>);
