#pragma once
// Printing and PDF preview: the finished PDF, rendered page by page by QtPdf into the
// toolkit's print preview. What is printed is the PDF as given; nothing is laid out again, and
// what is saved from there is the PDF's own bytes.
// Built as the module orlix_print_plugin, which the host loads on first use (module_proxies.h).

#include "platform/platform.h"

class QPdfDocument;
class QPrinter;

namespace orlix::host {

class PdfPrintPreview : public platform::PrintPreview {
public:
    static constexpr const char* dialogName = "printPreviewDialog";
    // The toolbar's action that saves the document's own PDF, and the dialog it asks with.
    static constexpr const char* saveActionName = "printPreviewSavePdf";
    static constexpr const char* saveDialogName = "printPreviewSaveDialog";

    void showPdf(QWidget* parent, const QByteArray& pdf, const QString& jobName, platform::Done done) override;
};

// Writes pdf whole at path; the error text when it could not.
QString savePdfBytes(const QByteArray& pdf, const QString& path);

// Draws every page of document onto printer, each on a sheet of that page's size.
void printPdfPages(QPdfDocument& document, QPrinter& printer);

} // namespace orlix::host
