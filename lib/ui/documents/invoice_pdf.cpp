/*
 * Lays out and renders a one-page invoice PDF. InvoicePage turns an InvoiceDoc into two lists of
 * Blocks, top blocks stacked from the head of the column and bottom blocks pinned at its foot;
 * each Block gives its height at a width, paints itself into a box and may check that its amounts
 * fit. fitOnPage finds the scale at which the column fits the Letter content area and reports when
 * it cannot. buildInvoicePdf decodes the pictures, checks the fit, then paints at that scale into
 * a PDF held in memory; invoiceFits runs the same fit without painting.
 */
#include "documents/invoice_pdf.h"

#include "base/i18n.h"
#include "base/qt_strings.h"
#include "documents/invoice_pdf_parts.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace orlix {

namespace {

using namespace pdf;

// One invoice's column of blocks, built once in the constructor and measured or painted as often
// as needed at any width.
class InvoicePage {
public:
    InvoicePage(const InvoicePage&) = delete; // its blocks refer to its page
    InvoicePage& operator=(const InvoicePage&) = delete;
    // The page wraps the device so blocks can measure text against it; doc is held by reference
    // and must outlive this object.
    InvoicePage(const InvoiceDoc& doc, const QDateTime& now, const QImage& signature, const QImage& photo,
                QPaintDevice* device)
        : _doc(doc)
        , _page(device)
        , _date(invoiceDateText(now))
        , _signature(signature)
        , _photo(photo)
    {
        // The first label names the customer's box, the second the business's.
        const auto labels = partyLabels(doc);
        _customerLabel = qtText(labels.first);
        _businessLabel = qtText(labels.second);
        // Runs last, because the blocks capture _page and read the date, labels and pictures set
        // above.
        buildBlocks();
    }

    // The column's height at width, the bottom blocks included.
    double height(double width) const
    {
        // Blocks are summed with no space between them; the column's spacing comes only from gap
        // blocks.
        double total = 0;
        for (const Block& block : _top)
            total += block.height(width);
        for (const Block& block : _bottom)
            total += block.height(width);
        return total;
    }

    // False when an amount is too wide for its cell at width, even set small.
    bool amountsWhole(double width) const
    {
        // Blocks with no check count as whole; only the item table carries one.
        for (const Block& block : _top) {
            if (block.whole && !block.whole(width))
                return false;
        }
        return true;
    }

    // Paints the column into box; the bottom blocks sit at its foot.
    void paint(QPainter& painter, const QRectF& box) const
    {
        double y = box.top();
        for (const Block& block : _top) {
            const double h = block.height(box.width());
            block.paint(painter, QRectF(box.left(), y, box.width(), h));
            y += h;
        }
        double bottom = 0;
        for (const Block& block : _bottom)
            bottom += block.height(box.width());
        // The bottom group starts where it would end flush with the box's foot, but never above
        // the end of the top blocks; for a box from 0 to 700 with top blocks ending at 500 and
        // bottom blocks 40 high it starts at 660, and with top blocks ending at 680 it starts at
        // 680.
        y = std::max(y, box.bottom() - bottom);
        for (const Block& block : _bottom) {
            const double h = block.height(box.width());
            block.paint(painter, QRectF(box.left(), y, box.width(), h));
            y += h;
        }
    }

private:
    // The push order is the order blocks appear down the page.
    void buildBlocks()
    {
        _top.push_back(headerBand());
        _top.push_back(partyBoxes());
        _top.push_back(gap(12));
        _top.push_back(itemTable());
        // Added only when the document carries spot price text.
        if (!_doc.spotPrices.empty()) {
            // The prices the document was made at, when the shop prints them.
            _top.push_back(gap(6));
            _top.push_back(textBlock({qtText(_doc.spotPrices), pageFont(9), noteGrey}));
        }
        _top.push_back(gap(14));
        // The disclaimer and the items' origin are printed only for document kinds that identify
        // the customer.
        if (documentKindInfo(_doc.kind).identifiesCustomer && !_doc.disclaimer.empty()) {
            _top.push_back(textBlock({qtText(_doc.disclaimer), pageFont(9), noteGrey}));
            _top.push_back(gap(10));
        }
        if (documentKindInfo(_doc.kind).identifiesCustomer && !_doc.itemsFrom.empty()) {
            _top.push_back(
                textBlock({QStringLiteral("Items purchased came from: ") + qtText(_doc.itemsFrom), pageFont(10)}));
            _top.push_back(gap(10));
        }
        // Pictures take the place of the blank signature line; the line is drawn only when there
        // are no pictures and the kind identifies the customer.
        if (!_signature.isNull() || !_photo.isNull()) {
            _top.push_back(divider());
            _top.push_back(gap(8));
            _top.push_back(pictures());
            _top.push_back(gap(8));
        } else if (documentKindInfo(_doc.kind).identifiesCustomer) {
            _top.push_back(gap(24));
            _top.push_back(
                textBlock({QStringLiteral("Customer Signature: ________________________________"), pageFont(11)}));
            _top.push_back(gap(8));
        }
        // The notice and footer go to the bottom list, so paint pins them at the column's foot.
        if (!_doc.notice.empty())
            _bottom.push_back(textBlock({qtText(_doc.notice), pageFont(8), noteGrey}));
        _bottom.push_back(textBlock({qtText(pdfFooter(_doc.language)), pageFont(8), footerGrey}));
    }

    // The run is copied into both lambdas while the page is captured by reference, which is why
    // InvoicePage cannot be copied.
    Block textBlock(const TextRun& run) const
    {
        const Page& page = _page;
        return {[&page, run](double width) { return page.height(run, width); },
                [&page, run](QPainter& painter, const QRectF& box) { page.paint(painter, run, box); }};
    }

    // A light grey rule one point high at any width.
    Block divider() const
    {
        return {[](double) { return 1.0; },
                [](QPainter& painter, const QRectF& box) { painter.fillRect(box, lightGrey); }};
    }

    // The dark band: date, company and address on the left, the title on the right.
    Block headerBand() const
    {
        // The date line is always present; company name and address lines are added only when set.
        std::vector<Line> left {{{QStringLiteral("Date: ") + _date, pageFont(9), lightGrey}}};
        if (!_doc.companyName.empty())
            left.push_back({{qtText(_doc.companyName), pageFont(13, true), gold}, 4});
        if (!_doc.companyAddress.empty())
            left.push_back({{qtText(_doc.companyAddress), pageFont(9), Qt::white}});
        const Page& page = _page;
        // Shared so both lambdas use one measured title; the font is 26 points without a document
        // number and 22 with one.
        const auto title = std::make_shared<SpacedText>(
            qtText(_doc.title()), pageFont(_doc.number.empty() ? 26 : 22, true), titleSpacing, page.device());
        const double titleWidth = title->width();
        // The left text gets what remains after 16 points of padding on each side, the title and
        // an 8-point gap, never under 40; for a width of 540 and a title of 200 that is 540 − 32 −
        // 200 − 8 = 300.
        const auto leftWidth = [titleWidth](double width) { return std::max(width - 32 - titleWidth - 8, 40.0); };
        return {[&page, left, title, leftWidth](double width) {
                    // The band is as tall as the taller of the left lines and the title, plus 14
                    // points above and below.
                    return std::max(linesHeight(page, left, leftWidth(width)), title->height(width - 32)) + 28;
                },
                [&page, left, title, leftWidth](QPainter& painter, const QRectF& box) {
                    painter.fillRect(box, navy);
                    const QRectF inner = box.adjusted(16, 14, -16, -14);
                    const double lw = leftWidth(box.width());
                    const double lh = linesHeight(page, left, lw);
                    // The left lines are centred vertically in the padded area.
                    paintLines(painter, page, left, QRectF(inner.left(), inner.center().y() - lh / 2, lw, lh));
                    const double th = title->height(inner.width());
                    // The title is drawn right-aligned, centred vertically on the same middle as
                    // the left lines.
                    title->paintRight(painter, QRectF(inner.left(), inner.center().y() - th / 2, inner.width(), th),
                                      Qt::white);
                }};
    }

    // The business's box (when it has a name) and the customer's box, top-aligned.
    Block partyBoxes() const
    {
        // The business box exists only when the company has a name; otherwise the list stays empty
        // and only the customer box is drawn.
        std::vector<Line> business;
        if (!_doc.companyName.empty()) {
            business = {{{_businessLabel, pageFont(8, true), labelGrey}},
                        {{qtText(_doc.companyName), pageFont(11, true)}, 2}};
            if (!_doc.companyAddress.empty())
                business.push_back({{qtText(_doc.companyAddress), pageFont(9)}});
        }
        std::vector<Line> customer {{{_customerLabel, pageFont(8, true), labelGrey}},
                                    {{qtText(_doc.customerName), pageFont(11, true)}, 2}};
        if (!_doc.customerAddress.empty())
            customer.push_back({{qtText(_doc.customerAddress), pageFont(9)}});
        // Email and phone lines are added even when their text is empty.
        customer.push_back({{qtText(_doc.customerEmail), pageFont(9)}});
        customer.push_back({{qtText(_doc.customerPhone), pageFont(9)}});
        if (!_doc.idNumber.empty())
            customer.push_back({{QStringLiteral("DL#: ") + qtText(_doc.idNumber), pageFont(9)}});
        if (documentKindInfo(_doc.kind).identifiesCustomer && !_doc.birthdate.empty())
            customer.push_back({{QStringLiteral("DOB: ") + qtText(_doc.birthdate), pageFont(9)}});
        const Page& page = _page;
        const bool twoBoxes = !business.empty();
        // Two boxes split the width less an 8-point gap; a lone box is the width less 8, so for
        // 540 that is 266 each or 532.
        const auto boxWidth = [twoBoxes](double width) { return twoBoxes ? (width - 8) / 2 : width - 8; };
        const auto boxHeight = [&page, boxWidth](const std::vector<Line>& lines, double width) {
            // 16 covers the 8-point inset on each side that paint applies to the frame.
            return linesHeight(page, lines, boxWidth(width) - 16) + 16;
        };
        return {[business, customer, boxHeight](double width) {
                    const double c = boxHeight(customer, width);
                    // The row is as tall as the taller box; each box is framed at its own height,
                    // so both share a top edge.
                    return business.empty() ? c : std::max(c, boxHeight(business, width));
                },
                [&page, business, customer, boxWidth, boxHeight](QPainter& painter, const QRectF& box) {
                    const double w = boxWidth(box.width());
                    double x = box.left();
                    const auto paintBox = [&](const std::vector<Line>& lines) {
                        const QRectF frame(x, box.top(), w, boxHeight(lines, box.width()));
                        outline(painter, frame, lightGrey);
                        paintLines(painter, page, lines, frame.adjusted(8, 8, -8, -8));
                        x += w;
                    };
                    if (!business.empty())
                        paintBox(business);
                    // The 8-point gap is added even without a business box, so a lone customer box
                    // of width − 8 ends flush with the right edge.
                    x += 8;
                    paintBox(customer);
                }};
    }

    // Five columns, a dark header row, one row per item on alternating grounds, the total.
    Block itemTable() const
    {
        // One table row: its cells in column order, the fill behind them and the space above and
        // below the text.
        struct Row {
            std::vector<TextRun> cells;
            QColor ground;
            double padding; // above and below the text
        };
        const std::string& language = _doc.language;
        const QString weightUnit =
            qtText(tr(language, "weight")) + QStringLiteral(" / ") + qtText(tr(language, "unit"));
        const auto header = [](const QString& text, Qt::Alignment align = Qt::AlignLeft) {
            return TextRun {text, pageFont(10, true), Qt::white, align};
        };
        const auto body = [](const QString& text, Qt::Alignment align = Qt::AlignLeft, bool bold = false) {
            return TextRun {text, pageFont(10, bold), Qt::black, align};
        };
        // Falls back to two decimals when the document has no money formatter; the last field
        // marks the cell as one that must print whole.
        const auto money = [this](double usd, bool bold = false) {
            return TextRun {_doc.formatMoney ? qtText(_doc.formatMoney(usd)) : QString::number(usd, 'f', 2),
                            pageFont(10, bold), Qt::black, Qt::AlignRight, true};
        };
        std::vector<Row> rows;
        // Header row of five cells; the fourth column has no heading.
        rows.push_back({{header(qtText(tr(language, "metal"))), header(qtText(tr(language, "purity"))),
                         header(weightUnit), header(QString()), header(qtText(tr(language, "value")), Qt::AlignRight)},
                        navy,
                        5});
        for (std::size_t i = 0; i < _doc.items.size(); ++i) {
            const ComboItem& item = _doc.items[i];
            // A weighted note, when the item has one, replaces the plain weight and unit.
            const std::optional<std::string> note = weightedNote(item);
            const QString weight = qtText(note ? *note : fmtWeight(item.weight) + " " + item.unit);
            rows.push_back({{body(qtText(item.metal)), body(qtText(item.purity)), body(weight), body(QString()),
                             money(item.valueUsd)},
                            i % 2 == 0 ? QColor(Qt::white) : oddRow,
                            4});
        }
        rows.push_back({{body(qtText(tr(language, "pdfTotal")), Qt::AlignLeft, true), body(QString()), body(QString()),
                         body(QString()), money(_doc.total, true)},
                        totalRow,
                        4});

        const Page& page = _page;
        // The flex values sum to 10.5, so the columns fill the width exactly; for 525 they are
        // 150, 100, 100, 75 and 100.
        const auto columns = [](double width) {
            constexpr double flex[] = {3, 2, 2, 1.5, 2};
            std::vector<double> widths;
            for (const double f : flex)
                widths.push_back(width * f / 10.5);
            return widths;
        };
        // Text is measured at the column width less 6 points each side; the row is its tallest
        // cell plus the padding above and below.
        const auto rowHeight = [&page](const Row& row, const std::vector<double>& widths) {
            double tallest = 0;
            for (std::size_t c = 0; c < row.cells.size(); ++c)
                tallest = std::max(tallest, page.height(row.cells[c], widths[c] - 12));
            return tallest + 2 * row.padding;
        };
        return {[rows, columns, rowHeight](double width) {
                    const std::vector<double> widths = columns(width);
                    double total = 0;
                    for (const Row& row : rows)
                        total += rowHeight(row, widths);
                    return total;
                },
                [&page, rows, columns, rowHeight](QPainter& painter, const QRectF& box) {
                    const std::vector<double> widths = columns(box.width());
                    double y = box.top();
                    // Collects each row boundary, starting with the table's top, for the
                    // horizontal rules.
                    std::vector<double> lines {y};
                    for (const Row& row : rows) {
                        const double h = rowHeight(row, widths);
                        painter.fillRect(QRectF(box.left(), y, box.width(), h), row.ground);
                        double x = box.left();
                        for (std::size_t c = 0; c < row.cells.size(); ++c) {
                            page.paint(painter, row.cells[c],
                                       QRectF(x + 6, y + row.padding, widths[c] - 12, h - 2 * row.padding));
                            x += widths[c];
                        }
                        y += h;
                        lines.push_back(y);
                    }
                    // Borders around and between all cells.
                    painter.setPen(QPen(lightGrey, 1));
                    for (const double at : lines)
                        painter.drawLine(QPointF(box.left(), at), QPointF(box.right(), at));
                    double x = box.left();
                    painter.drawLine(QPointF(x, box.top()), QPointF(x, y));
                    for (const double w : widths) {
                        x += w;
                        painter.drawLine(QPointF(x, box.top()), QPointF(x, y));
                    }
                },
                [&page, rows, columns](double width) {
                    const std::vector<double> widths = columns(width);
                    for (const Row& row : rows) {
                        for (std::size_t c = 0; c < row.cells.size(); ++c) {
                            if (row.cells[c].whole && !page.fits(row.cells[c], widths[c] - 12))
                                return false;
                        }
                    }
                    return true;
                }};
    }

    // The customer's signature and the photo ID, each in its framed box.
    Block pictures() const
    {
        const TextRun signatureLabel {QStringLiteral("CUSTOMER SIGNATURE"), pageFont(8, true), labelGrey};
        const TextRun photoLabel {QStringLiteral("PHOTO ID"), pageFont(8, true), labelGrey};
        const Page& page = _page;
        const QImage signature = _signature;
        const QImage photo = _photo;
        // Each label is measured at a fixed 200-point width, followed by a 4-point gap and the
        // picture's box.
        const auto columnHeight = [&page](const TextRun& label, double boxHeight) {
            return page.height(label, 200) + 4 + boxHeight;
        };
        // The block is as tall as the taller present column, with a 70-point box for the signature
        // and 90 for the photo; it is zero when neither picture is present.
        return {[signature, photo, signatureLabel, photoLabel, columnHeight](double) {
                    double h = 0;
                    if (!signature.isNull())
                        h = columnHeight(signatureLabel, 70);
                    if (!photo.isNull())
                        h = std::max(h, columnHeight(photoLabel, 90));
                    return h;
                },
                [&page, signature, photo, signatureLabel, photoLabel](QPainter& painter, const QRectF& box) {
                    double x = box.left();
                    // Label on top, frame below it, and the image fitted one point inside the
                    // frame.
                    const auto paintColumn = [&](const TextRun& label, const QImage& image, QSizeF size) {
                        const double lh = page.height(label, 200);
                        page.paint(painter, label, QRectF(x, box.top(), 200, lh));
                        const QRectF frame(QPointF(x, box.top() + lh + 4), size);
                        outline(painter, frame, lightGrey);
                        paintFitted(painter, image, frame.adjusted(1, 1, -1, -1));
                        x += size.width();
                    };
                    if (!signature.isNull()) {
                        paintColumn(signatureLabel, signature, QSizeF(160, 70));
                        // The 20-point gap follows only a signature, so a photo alone starts at
                        // the left edge.
                        x += 20;
                    }
                    if (!photo.isNull())
                        paintColumn(photoLabel, photo, QSizeF(120, 90));
                }};
    }

    const InvoiceDoc& _doc;
    Page _page;
    QString _date;
    QImage _signature;
    QImage _photo;
    QString _customerLabel;
    QString _businessLabel;
    std::vector<Block> _top;
    std::vector<Block> _bottom;
};

// How a page fits its one sheet: the scale it is drawn at, or why it cannot be.
enum class Misfit { none, tooLong, amountTooWide };
// The scale chosen for the page and, when it does not fit, which check failed.
struct PageFit {
    double scale = 1;
    Misfit misfit = Misfit::none;
};

// The one rule of fitting: a column taller than the page is drawn smaller until it fits, down
// to smallestScale; wider lines wrap less, so the scale is found again at the width it gives.
// Every amount must then be whole in its cell.
PageFit fitOnPage(const InvoicePage& page)
{
    // Starts unscaled and, up to six rounds, shrinks the scale by the ratio of room to need; with
    // 700 points of room and 875 needed the scale becomes 0.8, and the column is measured again at
    // the wider width that gives.
    double scale = 1;
    for (int round = 0; round < 6; ++round) {
        // Layout width grows as the scale falls, since the painter later shrinks everything by the
        // same scale.
        const double needed = page.height(contentWidth / scale) * scale;
        // The 0.01 allowance keeps rounding from forcing another round on a column that already
        // fits.
        if (needed <= contentHeight + 0.01)
            break;
        scale *= contentHeight / needed;
    }
    // Still too tall after the rounds, or shrunk below smallestScale, means the items cannot fit
    // on one page.
    if (page.height(contentWidth / scale) * scale > contentHeight + 0.01 || scale < smallestScale)
        return {scale, Misfit::tooLong};
    // Amounts are checked at the final layout width, after the scale is settled.
    if (!page.amountsWhole(contentWidth / scale))
        return {scale, Misfit::amountTooWide};
    return {scale, Misfit::none};
}

void setUpWriter(QPdfWriter& writer)
{
    writer.setResolution(72); // one unit is one point
    // US Letter, portrait, with the same margin on all four sides, in points.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                     QMarginsF(pageMargin, pageMargin, pageMargin, pageMargin), QPageLayout::Point));
}

// Decodes picture bytes; error names the picture when they are not an image.
QImage decodePicture(const std::optional<QByteArray>& bytes, const char* what, QString& error)
{
    // No bytes means no picture and no error.
    if (!bytes)
        return {};
    QImage image = QImage::fromData(*bytes);
    // Only the first failure is kept, so when both pictures fail the error names the signature.
    if (image.isNull() && error.isEmpty())
        error = QStringLiteral("The %1 could not be read as a picture.").arg(QString::fromLatin1(what));
    return image;
}

} // namespace

QString invoiceDateText(const QDateTime& when)
{
    // A fixed US English pattern with a 12-hour clock and AM/PM, whatever the system's locale.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(when, QStringLiteral("MM/dd/yyyy hh:mm AP"));
}

bool invoiceFits(const InvoiceDoc& doc)
{
    // Only the boxes of the pictures take room, whatever they show.
    QImage box(1, 1, QImage::Format_RGB32);
    box.fill(Qt::white);
    // The writer only serves as the device for measuring text; its output goes to a scratch buffer
    // and nothing is painted.
    QByteArray scratch;
    QBuffer buffer(&scratch);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    setUpWriter(writer);
    const InvoicePage page(doc, QDateTime::currentDateTime(), doc.signaturePng ? box : QImage(),
                           doc.photo ? box : QImage(), &writer);
    return fitOnPage(page).misfit == Misfit::none;
}

InvoicePdf buildInvoicePdf(const InvoiceDoc& doc, const QDateTime& now)
{
    InvoicePdf result;
    // Both pictures are decoded before any layout; either failing returns the error with no bytes.
    const QImage signature = decodePicture(doc.signaturePng, "signature", result.error);
    const QImage photo = decodePicture(doc.photo, "photo ID", result.error);
    if (!result.error.isEmpty())
        return result;

    // The buffer writes straight into the result's bytes.
    QBuffer buffer(&result.bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        setUpWriter(writer);
        writer.setTitle(qtText(doc.title()));
        writer.setCreator(QStringLiteral("Orlix"));

        const InvoicePage page(doc, now, signature, photo, &writer);
        const PageFit fit = fitOnPage(page);
        if (fit.misfit == Misfit::tooLong) {
            // Each failure clears the bytes, so a result with an error never carries a partial
            // PDF.
            result.bytes.clear();
            // The message names the item count, since the number of rows is what makes the column
            // too long.
            result.error = QStringLiteral("The document does not fit on one page: %1 items are too many for one "
                                          "document. Split them into two.")
                               .arg(doc.items.size());
            return result;
        }
        if (fit.misfit == Misfit::amountTooWide) {
            result.bytes.clear();
            result.error = QStringLiteral("An amount of the document is too long to be printed whole in its column.");
            return result;
        }
        const double scale = fit.scale;
        QPainter painter;
        if (!painter.begin(&writer)) {
            result.bytes.clear();
            result.error = QStringLiteral("The PDF could not be made.");
            return result;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Layout units are drawn at the fitted scale; at 0.8 and a content width of 540, the
        // column is laid out 675 units wide.
        painter.scale(scale, scale);
        page.paint(painter, QRectF(0, 0, contentWidth / scale, contentHeight / scale));
        if (!painter.end()) {
            result.bytes.clear();
            result.error = QStringLiteral("The PDF could not be made.");
            return result;
        }
    }
    buffer.close();
    // An empty output after painting ends is reported as a failure too.
    if (result.bytes.isEmpty())
        result.error = QStringLiteral("The PDF could not be made.");
    return result;
}

} // namespace orlix
