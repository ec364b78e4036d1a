// The PDF of a document, read back: one Letter page, its texts in the page's order, the
// embedded sans face, the grounds of the table's rows, the pictures in their boxes, and
// the errors that keep a broken document from being delivered.
#include "documents/invoice_pdf.h"
#include "support/combo_line.h"

#include "base/conversions.h"
#include "base/qt_strings.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace orlix {
namespace {

using testing::line;

const QDateTime fixedNow(QDate(2025, 3, 14), QTime(14, 5));

std::string dollars(double usd)
{
    return formatCurrency("$", usd);
}

InvoiceDoc purchaseOrder()
{
    InvoiceDoc doc;
    doc.kind = DocumentKind::purchaseOrder;
    doc.number = "1001";
    doc.language = "de";
    doc.companyName = "Goldankauf M\xC3\xBCller";
    doc.companyAddress = "Hauptstra\xC3\x9F"
                         "e 1\n80331 M\xC3\xBCnchen";
    doc.disclaimer = "Der Verk\xC3\xA4ufer versichert, Eigent\xC3\xBCmer zu sein.";
    doc.customerName = "Zo\xC3\xAB \xC3\x86gir-\xC5\x81ukasz";
    doc.customerAddress = "12 Rue de l'\xC3\x89glise\n75001 Paris";
    doc.customerEmail = "zoe@example.com";
    doc.customerPhone = "+33 1 23 45 67 89";
    doc.idNumber = "D1234567";
    doc.birthdate = "01/02/1980";
    doc.itemsFrom = "Erbschaft der Gro\xC3\x9Fmutter";
    doc.items = {line("Gold", "14k", 3.2, "g", 123.45), line("Silver", ".999 (Fine)", 10, "ozt", 250),
                 line("Weighted: Candlestick", ".925 (Sterling)", 2.4, "ozt", 60)};
    doc.items[2].weighted = WeightedLine {"candlestick", 0.1, 2, false, 24};
    doc.total = 433.45;
    doc.formatMoney = dollars;
    doc.notice = "Este documento se guarda en este equipo.";
    return doc;
}

struct ReadBack {
    int pages = 0;
    QSizeF size;
    QString text;
    QImage image; // the first page at one pixel per point
    QPdfDocument* document = nullptr;
};

class InvoicePdfTest : public ::testing::Test {
protected:
    // The document's first page, loaded by an independent PDF reader.
    ReadBack read(const QByteArray& bytes)
    {
        _buffer.close();
        _bytes = bytes;
        _buffer.setBuffer(&_bytes);
        _buffer.open(QIODevice::ReadOnly);
        _document.load(&_buffer);
        ReadBack back;
        back.pages = _document.pageCount();
        if (back.pages > 0) {
            back.size = _document.pagePointSize(0);
            back.text = _document.getAllText(0).text();
            // Paper is white where the page paints nothing.
            back.image = QImage(612, 792, QImage::Format_RGB32);
            back.image.fill(Qt::white);
            QPainter paper(&back.image);
            paper.drawImage(0, 0, _document.render(0, QSize(612, 792)));
        }
        back.document = &_document;
        return back;
    }

    InvoicePdf build(const InvoiceDoc& doc)
    {
        InvoicePdf pdf = buildInvoicePdf(doc, fixedNow);
        EXPECT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
        EXPECT_TRUE(pdf.bytes.startsWith("%PDF-"));
        return pdf;
    }

    // Where text starts on the page, in points; a null point when it is not there.
    QPointF placeOf(const ReadBack& back, const QString& text)
    {
        const qsizetype at = back.text.indexOf(text);
        if (at < 0)
            return {};
        return back.document->getSelectionAtIndex(0, static_cast<int>(at), static_cast<int>(text.size()))
            .boundingRectangle()
            .topLeft();
    }

    // Each text found after the one before it; a cell's text may wrap onto lines of its own.
    static void expectInOrder(const QString& page, const QStringList& expected)
    {
        const QString text = page.simplified();
        qsizetype from = 0;
        for (const QString& piece : expected) {
            const qsizetype at = text.indexOf(piece, from);
            EXPECT_GE(at, 0) << "missing or out of order: " << piece.toStdString() << "\nin:\n" << text.toStdString();
            if (at >= 0)
                from = at + piece.size();
        }
    }

    QByteArray _bytes;
    QBuffer _buffer;
    QPdfDocument _document;
};

TEST_F(InvoicePdfTest, APurchaseOrderShowsEveryBlockInOrderOnOneLetterPage)
{
    const ReadBack back = read(build(purchaseOrder()).bytes);
    EXPECT_EQ(back.pages, 1);
    EXPECT_NEAR(back.size.width(), 612, 0.5);
    EXPECT_NEAR(back.size.height(), 792, 0.5);
    expectInOrder(back.text,
                  {
                      QStringLiteral("Date: 03/14/2025 02:05 PM"),
                      QStringLiteral("Goldankauf Müller"),
                      QStringLiteral("Hauptstraße 1"),
                      QStringLiteral("PURCHASE ORDER"),
                      QStringLiteral("#1001"),
                      QStringLiteral("KÄUFER"),
                      QStringLiteral("Goldankauf Müller"),
                      QStringLiteral("VERKÄUFER / KUNDE"),
                      QStringLiteral("Zoë Ægir-Łukasz"),
                      QStringLiteral("12 Rue de l'Église"),
                      QStringLiteral("zoe@example.com"),
                      QStringLiteral("+33 1 23 45 67 89"),
                      QStringLiteral("DL#: D1234567"),
                      QStringLiteral("DOB: 01/02/1980"),
                      QStringLiteral("Metall"),
                      QStringLiteral("Feingehalt"),
                      QStringLiteral("Gewicht / Einheit"),
                      QStringLiteral("Wert"),
                      QStringLiteral("Gold"),
                      QStringLiteral("14k"),
                      QStringLiteral("3.20 g"),
                      QStringLiteral("$123.45"),
                      QStringLiteral("10 ozt"),
                      QStringLiteral("gross 24 ozt, est. sterling 2.40 ozt"),
                      QStringLiteral("GESAMT"),
                      QStringLiteral("$433.45"),
                      QStringLiteral("Der Verkäufer versichert"),
                      QStringLiteral("Items purchased came from: Erbschaft der Großmutter"),
                      QStringLiteral("Customer Signature: ____"),
                      QStringLiteral("Este documento se guarda en este equipo."),
                      QStringLiteral("Erstellt von"),
                      QStringLiteral("V1.2.3"),
                  });
    // The notice and the footer sit at the foot of the page.
    EXPECT_GT(placeOf(back, QStringLiteral("Erstellt von")).y(), 792 - 36 - 20);
    // The header band is dark navy; its title is white on it.
    EXPECT_EQ(back.image.pixelColor(40, 40), QColor(0x1a, 0x1a, 0x2e));
}

// Every face in the file is the embedded sans, in regular and bold, so the page looks the
// same on every computer and each letter of our languages has its glyph.
TEST_F(InvoicePdfTest, TheSansFaceIsEmbeddedAndPrintsEveryLetter)
{
    InvoiceDoc doc = purchaseOrder();
    for (const char* language : {"fr", "es"}) {
        doc.language = language;
        const InvoicePdf pdf = build(doc);
        const ReadBack back = read(pdf.bytes);
        EXPECT_TRUE(back.text.contains(QStringLiteral("Zoë Ægir-Łukasz"))) << language;
        EXPECT_TRUE(
            back.text.contains(QString::fromUtf8(language == std::string("fr") ? "Généré par" : "Generado por")));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doc.pdf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdf.bytes);
        file.close();
        QProcess fonts;
        fonts.start(QStringLiteral("pdffonts"), {path});
        ASSERT_TRUE(fonts.waitForFinished(30000));
        const QStringList lines = QString::fromUtf8(fonts.readAllStandardOutput()).split(QLatin1Char('\n'));
        ASSERT_GT(lines.size(), 3) << "pdffonts lists no font";
        QStringList faces;
        for (const QString& line : lines.mid(2)) {
            if (line.trimmed().isEmpty())
                continue;
            faces << line.section(QLatin1Char(' '), 0, 0);
            EXPECT_TRUE(line.contains(QStringLiteral("LiberationSans"))) << line.toStdString();
            EXPECT_TRUE(line.contains(QStringLiteral(" yes "))) << "not embedded: " << line.toStdString();
        }
        EXPECT_TRUE(faces.join(QLatin1Char(' ')).contains(QStringLiteral("Bold"))) << faces.join(' ').toStdString();
    }
}

// An invoice asks nothing of where the items came from or who sold them: those blocks stay
// out even when the record holds them.
TEST_F(InvoicePdfTest, AnInvoiceLeavesThePurchaseOrdersBlocksOut)
{
    InvoiceDoc doc = purchaseOrder();
    doc.kind = DocumentKind::invoice;
    doc.language = "en";
    doc.number.clear();
    doc.notice.clear();
    const ReadBack back = read(build(doc).bytes);
    expectInOrder(back.text,
                  {QStringLiteral("INVOICE"), QStringLiteral("SELLER"), QStringLiteral("BUYER / CUSTOMER"),
                   QStringLiteral("DL#: D1234567"), QStringLiteral("TOTAL"), QStringLiteral("Generated by")});
    for (const char* absent : {"#1001", "DOB:", "versichert", "Items purchased", "Customer Signature", "PHOTO ID"})
        EXPECT_FALSE(back.text.contains(QString::fromUtf8(absent))) << absent;
}

// When the shop prints them, the spot prices used are one line right under the table, in the
// document's language and currency; the blocks below it move down by that line only.
TEST_F(InvoicePdfTest, TheSpotPricesUsedAreOneLineUnderTheTable)
{
    const ReadBack without = read(build(purchaseOrder()).bytes);
    const QPointF disclaimerWithout = placeOf(without, QStringLiteral("Der Verkäufer versichert"));
    const QPointF footerWithout = placeOf(without, QStringLiteral("V1.2.3"));
    EXPECT_FALSE(without.text.contains(QStringLiteral("Spotpreise")));

    const SpotPricesUsed used {QDateTime(QDate(2026, 12, 16), QTime(10, 42)),
                               {{BaseMetal::Gold, 2250.81}, {BaseMetal::Silver, 28.8}, {BaseMetal::Palladium, 1012.5}}};
    const std::pair<const char*, const char*> cases[] = {
        {"en", "Spot prices used, 12/16/2026 10:42 AM: Gold €2250.81 · Silver €28.80 · Palladium €1012.50 per ozt"},
        {"de", "Verwendete Spotpreise, 12/16/2026 10:42 AM: Gold €2250.81 · Silver €28.80 · Palladium €1012.50 je ozt"},
        {"fr",
         "Cours spot utilisés, 12/16/2026 10:42 AM\u00a0: Gold €2250.81 · Silver €28.80 · Palladium €1012.50 par ozt"},
        {"es", "Precios spot usados, 12/16/2026 10:42 AM: Gold €2250.81 · Silver €28.80 · Palladium €1012.50 por ozt"},
    };
    for (const auto& [language, expected] : cases) {
        SCOPED_TRACE(language);
        InvoiceDoc doc = purchaseOrder();
        doc.language = language;
        doc.formatMoney = [](double usd) { return formatCurrency("€", usd); };
        doc.spotPrices = spotPricesLine(used, language, doc.formatMoney);
        EXPECT_EQ(doc.spotPrices, expected);
        const ReadBack back = read(build(doc).bytes);
        EXPECT_EQ(back.pages, 1);
        // The reader may break the line where it wraps; its words come right after the total.
        const QString line = qtText(doc.spotPrices).simplified();
        expectInOrder(back.text,
                      {QStringLiteral("€433.45"), line.left(line.indexOf(QLatin1Char(','))),
                       QStringLiteral("Gold €2250.81"), QStringLiteral("Palladium €1012.50"),
                       QStringLiteral("versichert")});
        const QPointF disclaimer = placeOf(back, QStringLiteral("versichert"));
        const QPointF disclaimerBefore = placeOf(without, QStringLiteral("versichert"));
        EXPECT_GT(disclaimer.y(), disclaimerBefore.y() + 10) << "the line takes its own room";
        EXPECT_LT(disclaimer.y(), disclaimerBefore.y() + 30) << "one line, not more";
        EXPECT_NEAR(placeOf(back, QStringLiteral("V1.2.3")).y(), footerWithout.y(), 0.5) << "the foot stays";

        // A second reader finds the whole line on one line of the page.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doc.pdf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(build(doc).bytes);
        file.close();
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(30000));
        // (It gives a no-break space as a plain one.)
        const QString page = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(page.contains(qtText(doc.spotPrices).replace(QChar(0xA0), QLatin1Char(' ')))) << page.toStdString();
    }
    EXPECT_FALSE(disclaimerWithout.isNull());
}

TEST_F(InvoicePdfTest, WithoutACompanyOnlyTheCustomersBoxShowsAndEmptyContactLinesStay)
{
    InvoiceDoc doc = purchaseOrder();
    doc.language = "en";
    doc.companyName.clear();
    doc.customerEmail.clear();
    doc.customerPhone.clear();
    doc.items.clear();
    doc.total = 0;
    const ReadBack back = read(build(doc).bytes);
    EXPECT_TRUE(back.text.contains(QStringLiteral("SELLER / CUSTOMER")));
    EXPECT_FALSE(back.text.contains(QStringLiteral("BUYER\n"))) << back.text.toStdString();
    // The customer's box starts at the left margin but for the gap.
    EXPECT_NEAR(placeOf(back, QStringLiteral("SELLER / CUSTOMER")).x(), 36 + 8 + 8, 2);
    // The e-mail and phone lines keep their place: the address and the licence are three
    // lines apart.
    const double address = placeOf(back, QStringLiteral("75001 Paris")).y();
    const double licence = placeOf(back, QStringLiteral("DL#:")).y();
    EXPECT_GT(licence - address, 2.5 * 9);
    // No items: the header row is followed directly by the total.
    expectInOrder(back.text, {QStringLiteral("Value"), QStringLiteral("TOTAL"), QStringLiteral("$0.00")});
}

TEST_F(InvoicePdfTest, TableRowsAlternateTheirGround)
{
    InvoiceDoc doc = purchaseOrder();
    doc.items.clear();
    for (int i = 0; i < 4; ++i)
        doc.items.push_back(line("Item" + std::to_string(i), "", 1, "g", 1));
    const ReadBack back = read(build(doc).bytes);
    const QColor grounds[] = {Qt::white, QColor(0xfa, 0xfa, 0xfa), Qt::white, QColor(0xfa, 0xfa, 0xfa)};
    for (int i = 0; i < 4; ++i) {
        const QPointF at = placeOf(back, QStringLiteral("Item%1").arg(i));
        ASSERT_FALSE(at.isNull()) << i;
        // Just left of the text, inside the cell's padding.
        EXPECT_EQ(back.image.pixelColor(qRound(at.x()) - 3, qRound(at.y()) + 4), grounds[i]) << i;
    }
    const QPointF total = placeOf(back, QStringLiteral("GESAMT"));
    EXPECT_EQ(back.image.pixelColor(qRound(total.x()) - 3, qRound(total.y()) + 4), QColor(0xf5, 0xf5, 0xf5));
}

QByteArray solidPng(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A wide signature fills its box's width and is centred in its height; the photo box
// follows 20 points after the signature's box.
TEST_F(InvoicePdfTest, PicturesAreScaledIntoTheirBoxesAndCentred)
{
    InvoiceDoc doc = purchaseOrder();
    doc.signaturePng = solidPng(400, 100, Qt::red);
    doc.photo = solidPng(100, 300, Qt::blue);
    const ReadBack back = read(build(doc).bytes);
    EXPECT_FALSE(back.text.contains(QStringLiteral("Customer Signature:")));
    const QPointF signature = placeOf(back, QStringLiteral("CUSTOMER SIGNATURE"));
    const QPointF photo = placeOf(back, QStringLiteral("PHOTO ID"));
    ASSERT_FALSE(signature.isNull());
    ASSERT_FALSE(photo.isNull());
    EXPECT_NEAR(photo.x() - signature.x(), 160 + 20, 2);
    EXPECT_NEAR(photo.y(), signature.y(), 1);
    // The signature box: 160 x 70 below its label; the picture 158 x 39.5 in its middle.
    const int left = qRound(signature.x());
    const int top = qRound(signature.y()) + 14;
    const auto isRed = [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    const auto isBlue = [](const QColor& c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; };
    EXPECT_TRUE(isRed(back.image.pixelColor(left + 80, top + 35)));
    EXPECT_TRUE(isRed(back.image.pixelColor(left + 5, top + 35)));
    EXPECT_EQ(back.image.pixelColor(left + 80, top + 8), QColor(Qt::white)) << "centred, not stretched";
    // The photo: 30 x 90 in the middle of its 120 x 90 box.
    const int photoLeft = qRound(photo.x());
    EXPECT_TRUE(isBlue(back.image.pixelColor(photoLeft + 60, top + 45)));
    EXPECT_EQ(back.image.pixelColor(photoLeft + 20, top + 45), QColor(Qt::white));

    // A photo alone: only the photo's column.
    doc.signaturePng.reset();
    const ReadBack photoOnly = read(build(doc).bytes);
    EXPECT_FALSE(photoOnly.text.contains(QStringLiteral("CUSTOMER SIGNATURE")));
    EXPECT_NEAR(placeOf(photoOnly, QStringLiteral("PHOTO ID")).x(), 36, 2);
}

TEST_F(InvoicePdfTest, BrokenPicturesAndListsTooLongGiveAnErrorAndNoBytes)
{
    InvoiceDoc broken = purchaseOrder();
    broken.photo = QByteArray("not a picture");
    InvoicePdf pdf = buildInvoicePdf(broken, fixedNow);
    EXPECT_TRUE(pdf.bytes.isEmpty());
    EXPECT_TRUE(pdf.error.contains(QStringLiteral("photo"))) << pdf.error.toStdString();

    InvoiceDoc huge = purchaseOrder();
    huge.items.assign(400, line("Silver", ".999 (Fine)", 1, "ozt", 30));
    pdf = buildInvoicePdf(huge, fixedNow);
    EXPECT_TRUE(pdf.bytes.isEmpty());
    EXPECT_TRUE(pdf.error.contains(QStringLiteral("400"))) << pdf.error.toStdString();
}

// A list longer than the page at full size is drawn smaller: still one page, every row
// there, the footer still at the foot.
TEST_F(InvoicePdfTest, ALongListStaysOnOnePageWhole)
{
    InvoiceDoc doc = purchaseOrder();
    doc.items.clear();
    for (int i = 0; i < 40; ++i)
        doc.items.push_back(line("Line" + std::to_string(i) + "x", "14k", 1.5, "g", 10));
    const ReadBack back = read(build(doc).bytes);
    EXPECT_EQ(back.pages, 1);
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(back.text.contains(QStringLiteral("Line%1x").arg(i))) << i;
    const QPointF footer = placeOf(back, QStringLiteral("Erstellt von"));
    EXPECT_GT(footer.y(), 792 - 36 - 20);
    EXPECT_LT(footer.y(), 792 - 36);
}

// Every character is on the page, inside the box it belongs to: amounts far beyond any
// day's trade stay whole in the value column (set smaller where the page is not), and words
// too long for their cell or box break rather than run over its edge and get cut. Twenty
// such lines make the page smaller; two leave it at full size.
TEST_F(InvoicePdfTest, EveryCharacterOfLongLinesIsInsideItsBox)
{
    const std::string longWord = "Goldschmiedemeisterwerkstattinventarnummernverzeichnis";
    const double column = 540 / 10.5; // the flex unit of the table's columns
    for (const int lines : {20, 2}) {
        SCOPED_TRACE(lines);
        InvoiceDoc doc = purchaseOrder();
        doc.language = "en";
        doc.customerEmail = std::string(60, 'z') + "@" + std::string(13, 'e') + ".example"; // 82 characters
        doc.companyName = "Edelmetallankaufsgesellschaftsniederlassungsverwaltung";
        doc.items.clear();
        for (int i = 0; i < lines; ++i)
            doc.items.push_back(line(longWord + std::to_string(i), "Feinsilberbarrenqualitaetsstufe", 123456789.25,
                                     "grams", i == 0 ? 199799999998002.03 : 9999999999999.99));
        doc.total = 199799999998002.03 + (lines - 1) * 9999999999999.99;
        const ReadBack back = read(build(doc).bytes);
        ASSERT_EQ(back.pages, 1);

        // Where the nth showing of a text lies on the page (it may wrap onto several lines).
        const auto box = [&back](const QString& text, int nth = 0) {
            QString squeezed;
            std::vector<int> at; // index in the page's text of each character kept
            for (int i = 0; i < back.text.size(); ++i) {
                if (!back.text[i].isSpace()) {
                    squeezed += back.text[i];
                    at.push_back(i);
                }
            }
            QString wanted = text;
            wanted.remove(QRegularExpression(QStringLiteral("\\s")));
            qsizetype found = squeezed.indexOf(wanted);
            for (int n = 0; n < nth && found >= 0; ++n)
                found = squeezed.indexOf(wanted, found + 1);
            if (found < 0)
                return QRectF();
            const int from = at[static_cast<std::size_t>(found)];
            const int to = at[static_cast<std::size_t>(found + wanted.size() - 1)];
            return back.document->getSelectionAtIndex(0, from, to - from + 1).boundingRectangle();
        };
        struct Case {
            QString text;
            int nth;
            double left, right; // the box it must stay in
            bool amount;        // never broken
        };
        std::vector<Case> cases = {
            {QString::fromStdString(doc.customerEmail), 0, 36 + 270, 576, false},
            {QString::fromStdString(doc.companyName), 0, 36, 576, false},      // the header band
            {QString::fromStdString(doc.companyName), 1, 36, 36 + 270, false}, // the business's box
            {QStringLiteral("$199799999998002.03"), 0, 36 + 8.5 * column, 576, true},
            {QString::fromStdString(dollars(doc.total)), 0, 36 + 8.5 * column, 576, true},
            {QStringLiteral("Feinsilberbarrenqualitaetsstufe"), 0, 36 + 3 * column, 36 + 5 * column, false},
        };
        for (int i = 0; i < lines; ++i)
            cases.push_back({QString::fromStdString(longWord + std::to_string(i)), 0, 36, 36 + 3 * column, false});
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text.toStdString());
            const QRectF where = box(c.text, c.nth);
            if (where.isEmpty()) {
                ADD_FAILURE() << "not on the page";
                continue;
            }
            EXPECT_GE(where.left(), c.left - 0.5);
            EXPECT_LE(where.right(), c.right + 0.5);
            EXPECT_GE(where.top(), 36 - 0.5);
            EXPECT_LE(where.bottom(), 792 - 36 + 0.5);
            if (c.amount) {
                EXPECT_TRUE(back.text.contains(c.text)) << "an amount is never broken";
            }
        }
        if (lines == 2) {
            // At full size the amounts' digits are set smaller than the weights' 10 points,
            // but not below 5 points.
            const double amountDigits = box(QStringLiteral("199799999998002")).height();
            const double weightDigits = box(QStringLiteral("123456789")).height();
            EXPECT_LT(amountDigits, 0.95 * weightDigits);
            EXPECT_GT(amountDigits, 0.5 * weightDigits);
        }
    }
}

// An amount too long to be read even at the smallest size gives an error, never a cut text.
TEST_F(InvoicePdfTest, AnAmountTooLongForItsColumnGivesAnError)
{
    InvoiceDoc doc = purchaseOrder();
    doc.formatMoney = [](double) { return "$" + std::string(60, '9') + ".00"; };
    EXPECT_FALSE(invoiceFits(doc));
    const InvoicePdf pdf = buildInvoicePdf(doc, fixedNow);
    EXPECT_TRUE(pdf.bytes.isEmpty());
    EXPECT_TRUE(pdf.error.contains(QStringLiteral("amount"))) << pdf.error.toStdString();
}

// The title's letters stand one point further apart than the face sets them (the PDF writer
// drops a font's letter spacing, so the page places them itself): measured against the same
// title drawn plainly.
TEST_F(InvoicePdfTest, TheTitleIsLetterSpaced)
{
    struct Case {
        DocumentKind kind;
        std::string number;
        QString title;
        double points;
    };
    const Case cases[] = {
        {DocumentKind::invoice, "", QStringLiteral("INVOICE"), 26},
        {DocumentKind::purchaseOrder, "1001", QStringLiteral("PURCHASE"), 22},
        {DocumentKind::pawnTicket, "77", QStringLiteral("TICKET"), 22},
    };
    // Where each character of text starts, in the first place it is found.
    const auto starts = [](QPdfDocument& document, const QString& text) {
        std::vector<double> xs;
        const qsizetype at = document.getAllText(0).text().indexOf(text);
        for (int i = 0; at >= 0 && i < text.size(); ++i)
            xs.push_back(document.getSelectionAtIndex(0, static_cast<int>(at) + i, 1).boundingRectangle().left());
        return xs;
    };
    for (const Case& c : cases) {
        InvoiceDoc doc = purchaseOrder();
        doc.kind = c.kind;
        doc.number = c.number;
        read(build(doc).bytes);
        const std::vector<double> spaced = starts(_document, c.title);

        QByteArray plainBytes;
        {
            QBuffer buffer(&plainBytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setResolution(72);
            QPainter painter(&writer);
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPointSizeF(c.points);
            font.setBold(true);
            painter.setFont(font);
            painter.drawText(QPointF(0, 100), c.title);
        }
        QBuffer plainBuffer(&plainBytes);
        plainBuffer.open(QIODevice::ReadOnly);
        QPdfDocument plain;
        plain.load(&plainBuffer);
        const std::vector<double> unspaced = starts(plain, c.title);

        ASSERT_EQ(spaced.size(), static_cast<std::size_t>(c.title.size())) << c.title.toStdString();
        ASSERT_EQ(unspaced.size(), spaced.size());
        for (std::size_t i = 1; i < spaced.size(); ++i)
            EXPECT_NEAR((spaced[i] - spaced[i - 1]) - (unspaced[i] - unspaced[i - 1]), 1.0, 0.05)
                << c.title.toStdString() << " after letter " << i - 1;
    }
}

// The check before the signature and the drawing apply one rule: the first list too long
// with room for a signature and a photo is refused by both, one line fewer is drawn, and
// without pictures it still fits.
TEST_F(InvoicePdfTest, TheFitCheckAndTheDrawingAgree)
{
    InvoiceDoc doc = purchaseOrder();
    doc.items.clear();
    const auto withLines = [&doc](std::size_t count, bool pictures) {
        InvoiceDoc copy = doc;
        copy.items.assign(count, line("Silver", ".999 (Fine)", 1, "ozt", 30));
        if (pictures) {
            copy.signaturePng = QByteArray(); // a box for them, whatever they will show
            copy.photo = QByteArray();
        }
        return copy;
    };
    std::size_t tooMany = 0;
    for (std::size_t count = 20; count < 200 && !tooMany; ++count) {
        if (!invoiceFits(withLines(count, true)))
            tooMany = count;
    }
    ASSERT_GT(tooMany, 20u) << "no list was too long";
    EXPECT_TRUE(invoiceFits(withLines(tooMany, false)));
    EXPECT_FALSE(invoiceFits(withLines(tooMany + 10, false)));

    const QByteArray picture = solidPng(40, 30, Qt::red);
    InvoiceDoc drawn = withLines(tooMany, true);
    drawn.signaturePng = picture;
    drawn.photo = picture;
    EXPECT_TRUE(buildInvoicePdf(drawn, fixedNow).bytes.isEmpty());
    drawn.items.pop_back();
    const ReadBack back = read(build(drawn).bytes);
    EXPECT_EQ(back.pages, 1);
    EXPECT_TRUE(back.text.contains(QStringLiteral("PHOTO ID")));
}

} // namespace
} // namespace orlix
