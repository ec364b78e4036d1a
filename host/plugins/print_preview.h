#pragma once
// Printing and PDF preview: the finished PDF, rendered page by page by QtPdf into the
// toolkit's print preview. What is printed is the PDF as given; nothing is laid out again.

#include "host/plugin_modules.h"

class QPdfDocument;
class QPrinter;

namespace orlix::host {

class PdfPrintPreview : public platform::PrintPreview {
public:
    static constexpr const char* dialogName = "printPreviewDialog";

    void showPdf(QWidget* parent, const QByteArray& pdf, const QString& jobName, platform::Done done) override;
};

// Draws every page of document onto printer, each on a sheet of that page's size.
void printPdfPages(QPdfDocument& document, QPrinter& printer);

QString registerPrintingModule(platform::Registrar* registrar, PluginObjects& owned);

} // namespace orlix::host
