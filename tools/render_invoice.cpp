// Writes sample documents as PDF and as PNG pictures of their page, so that the page can be
// looked at in review: render_invoice [--out DIR] [--lang CODE|all]
#include "base/conversions.h"
#include "base/i18n.h"
#include "documents/invoice_pdf.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>

#include <cstdio>

using namespace orlix;

namespace {

// Builds one item line from the five values it is given. Every sample line, the twenty long ones
// included, is made here, so any other field of ComboItem keeps its default.
ComboItem line(const char* metal, const char* purity, double weight, const char* unit, double valueUsd)
{
    ComboItem item;
    item.metal = metal;
    item.purity = purity;
    item.weight = weight;
    item.unit = unit;
    item.valueUsd = valueUsd;
    return item;
}

// Draws a diagonal line and an ellipse, four pixels wide, on a plain ground and returns the image
// as PNG bytes. For 480 by 160 the line runs from (10, 140) to (470, 20), and the ellipse fills
// the 240 by 80 rectangle at (120, 40).
QByteArray picture(int width, int height, const QColor& ground, const QColor& ink)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.setPen(QPen(ink, 4));
    painter.drawLine(10, height - 20, width - 10, 20);
    painter.drawEllipse(QRect(width / 4, height / 4, width / 2, height / 2));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Every text field gets a fixed value, so two runs differ only in language, kind and the two
// flags. Several names and addresses are written as escaped UTF-8 bytes above ASCII.
InvoiceDoc sample(const QString& language, DocumentKind kind, bool pictures, bool longLines)
{
    InvoiceDoc doc;
    doc.kind = kind;
    doc.number = "1001";
    doc.language = language.toStdString();
    doc.companyName = "Goldankauf M\xC3\xBCller & Co";
    doc.companyAddress = "Hauptstra\xC3\x9F"
                         "e 1\n80331 M\xC3\xBCnchen";
    doc.disclaimer = "The seller declares to be the lawful owner of the items sold and that they are free of any "
                     "claim.";
    doc.customerName = "Zo\xC3\xAB \xC3\x86gir-\xC5\x81ukasz";
    doc.customerAddress = "12 Rue de l'\xC3\x89glise\n75001 Paris";
    doc.customerEmail = "zoe@example.com";
    doc.customerPhone = "+33 1 23 45 67 89";
    doc.idNumber = "D1234567";
    doc.birthdate = "01/02/1980";
    doc.itemsFrom = "Estate of a grandmother";
    doc.items = {line("Gold", "14k", 3.2, "g", 123.45), line("Silver", ".999 (Fine)", 10, "ozt", 250),
                 line("Weighted: Salt or pepper shaker", ".925 (Sterling)", 2.4, "ozt", 60),
                 line("Gold - Bullion", "24k", 1, "ozt", 2650.4)};
    // Only the third line, index 2, gets a weighted part.
    doc.items[2].weighted = WeightedLine {"shaker", 0.1, 2, false, 24};
    if (longLines) {
        // Twenty lines of amounts far beyond a day's trade and words longer than their cells.
        doc.customerEmail = "zoe.aegir-lukasz.collections.department.accounts.payable@example-holdings.com";
        // The long case replaces the four lines rather than adding to them.
        doc.items.clear();
        for (int i = 0; i < 20; ++i)
            doc.items.push_back(line("Goldschmiedemeisterwerkstattinventarverzeichnis", "Feinsilberbarrenqualitaet",
                                     123456789.25, "grams", i == 0 ? 199799999998002.03 : 9999999999999.99));
    }
    // The total is the sum of the lines: 123.45 + 250 + 60 + 2650.4 = 3083.85 for the normal
    // samples. For the long case it is the first amount plus nineteen of the second, about 3.9e14.
    doc.total = 0;
    for (const ComboItem& item : doc.items)
        doc.total += item.valueUsd;
    doc.formatMoney = [](double usd) { return formatCurrency("$", usd); };
    // In the documents table, only the purchase order and the pawn ticket ask for the signature
    // and the photo.
    if (pictures) {
        doc.signaturePng = picture(480, 160, Qt::white, QColor(0x1a, 0x1a, 0x6e));
        doc.photo = picture(300, 400, QColor(0xdd, 0xe8, 0xf0), QColor(0x40, 0x40, 0x40));
    }
    doc.notice = "A copy of this document is kept on this computer.";
    return doc;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the files."), QStringLiteral("dir"),
                      QStringLiteral("invoices")});
    parser.addOption({QStringLiteral("lang"), QStringLiteral("Language code, or all."), QStringLiteral("lang"),
                      QStringLiteral("en")});
    parser.process(app);
    const QString out = parser.value(QStringLiteral("out"));
    QDir().mkpath(out);
    QStringList languages;
    // Every known language is listed first. Any --lang other than "all" replaces the list with
    // that one code, unchecked, and the default is "en".
    for (const Language& language : orlix::languages())
        languages << QString::fromUtf8(language.code.data(), static_cast<qsizetype>(language.code.size()));
    if (parser.value(QStringLiteral("lang")) != QStringLiteral("all"))
        languages = {parser.value(QStringLiteral("lang"))};

    // Each row becomes one PDF and one PNG per language. The long_lines row is an invoice built
    // from the long sample.
    const struct {
        const char* name;
        DocumentKind kind;
        bool pictures;
        bool longLines;
    } documents[] = {
        {"purchase_order", DocumentKind::purchaseOrder, true, false},
        {"invoice", DocumentKind::invoice, false, false},
        {"pawn_ticket", DocumentKind::pawnTicket, true, false},
        {"long_lines", DocumentKind::invoice, false, true},
    };
    bool ok = true;
    for (const QString& language : languages) {
        for (const auto& d : documents) {
            const InvoicePdf pdf = buildInvoicePdf(sample(language, d.kind, d.pictures, d.longLines));
            // For example "invoices/pawn_ticket_de" with the default folder; the .pdf and .png
            // suffixes are added below.
            const QString base = out + QStringLiteral("/%1_%2").arg(QString::fromLatin1(d.name), language);
            // A failed build writes no files and marks the run as failed, but the other documents
            // are still written.
            if (!pdf.error.isEmpty()) {
                std::printf("FAILED %s: %s\n", qPrintable(base), qPrintable(pdf.error));
                ok = false;
                continue;
            }
            QFile file(base + QStringLiteral(".pdf"));
            ok &= file.open(QIODevice::WriteOnly) && file.write(pdf.bytes) == pdf.bytes.size();
            // Closing flushes the bytes to disk before QPdfDocument reads the file back by its
            // name.
            file.close();
            QPdfDocument document;
            document.load(file.fileName());
            // Only page 0 is rendered, at 1224 by 1584. It is drawn over white, so any transparent
            // parts of the page come out white in the PNG.
            QImage page(1224, 1584, QImage::Format_RGB32);
            page.fill(Qt::white);
            QPainter painter(&page);
            painter.drawImage(0, 0, document.render(0, page.size()));
            painter.end();
            ok &= page.save(base + QStringLiteral(".png"));
            std::printf("wrote %s.pdf and .png\n", qPrintable(base));
        }
    }
    // The exit code is 1 if any build, write or save failed, even though every other file was
    // still written.
    return ok ? 0 : 1;
}
