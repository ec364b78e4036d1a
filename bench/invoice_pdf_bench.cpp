// The PDF of a 20-line invoice with signature and photo ID, beside a bare page drawn with the
// same writer: Letter, the same face, a 20-row five-column table with header and total rows, and
// the same two pictures decoded and scaled into their boxes. Google Benchmark figures for each,
// then the medians of runs taken in turn and their ratio.
#include "documents/invoice_pdf.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using namespace orlix;

// Writes the image into an in-memory byte array through Qt's image writer. A quality of -1 leaves
// the format's own default, which is how the PNG is saved.
QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A signature as the pad exports it (black strokes on white) and a photo ID as the photo step
// keeps it (1600 × 1200, JPEG of quality 70).
QByteArray signaturePng()
{
    QImage image(720, 440, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 3));
    QPolygonF stroke;
    // Points every 8 px from x 40 to 672 make 80 points of a sine wave swinging 80 px around y
    // 220. The stroke stays between 140 and 300, inside the 440-high image.
    for (int x = 40; x < 680; x += 8)
        stroke << QPointF(x, 220 + 80 * std::sin(x / 37.0));
    painter.drawPolyline(stroke);
    return encoded(image, "PNG");
}

QByteArray photoJpeg()
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient ground(0, 0, 1600, 1200);
    ground.setColorAt(0, QColor(0x50, 0x48, 0x40));
    ground.setColorAt(1, QColor(0x90, 0x88, 0x70));
    painter.fillRect(image.rect(), ground);
    painter.setBrush(QColor(0xE8, 0xEE, 0xF6));
    painter.drawRoundedRect(QRectF(300, 250, 1000, 650), 40, 40);
    // Ends the painting before encoding, so the JPEG holds the finished gradient and card.
    painter.end();
    return encoded(image, "JPEG", 70);
}

InvoiceDoc twentyLines()
{
    InvoiceDoc doc;
    doc.kind = DocumentKind::purchaseOrder;
    doc.number = "1042";
    doc.companyName = "Main Street Gold";
    doc.companyAddress = "12 Main Street\nSpringfield, IL 62701";
    doc.disclaimer = "All items are bought as scrap by weight.";
    doc.customerName = "Zoë Ægir-Łukasz";
    doc.customerAddress = "4 Elm Road\nSpringfield, IL 62702";
    doc.customerEmail = "zoe@example.com";
    doc.customerPhone = "(555) 555-0100";
    doc.idNumber = "D123-4567-8901";
    doc.birthdate = "01/02/1980";
    doc.itemsFrom = "Estate";
    // Even lines are Gold 14k and odd lines Silver 925, weighing 3.25 to 22.25 grams. Values are
    // 80.25 × (i + 1), so the total is 80.25 × 210 = 16852.50.
    for (int i = 0; i < 20; ++i) {
        ComboItem item;
        item.metal = i % 2 ? "Silver" : "Gold";
        item.purity = i % 2 ? "925" : "14k";
        item.weight = 3.25 + i;
        item.unit = "grams";
        item.valueUsd = 80.25 * (i + 1);
        doc.items.push_back(item);
        doc.total += item.valueUsd;
    }
    // Two decimals after a dollar sign, so 160.5 becomes "$160.50".
    doc.formatMoney = [](double usd) { return "$" + QString::number(usd, 'f', 2).toStdString(); };
    doc.signaturePng = signaturePng();
    doc.photo = photoJpeg();
    doc.notice = "This invoice will be kept on this device only.";
    return doc;
}

// One fixed time for every build, so each run puts the same date on the page.
const QDateTime fixedNow(QDate(2026, 12, 16), QTime(9, 30));

// The same content with nothing of the document's layout: each text placed at a fixed spot.
QByteArray barePage(const InvoiceDoc& doc)
{
    const QImage signature = QImage::fromData(*doc.signaturePng);
    const QImage photo = QImage::fromData(*doc.photo);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one device unit is one point. Half-inch margins on Letter (612 pt wide)
    // leave the 540 pt width used below.
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36),
                                     QPageLayout::Point));
    QPainter painter(&writer);
    QFont regular(QStringLiteral("Liberation Sans"));
    regular.setPointSizeF(9);
    QFont bold = regular;
    bold.setBold(true);
    const double width = 540;
    painter.fillRect(QRectF(0, 0, width, 90), QColor(0x1a, 0x1a, 0x2e));
    painter.setFont(bold);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(12, 12, width - 24, 30), QString::fromStdString(doc.title()));
    painter.setPen(Qt::black);
    painter.setFont(regular);
    painter.drawText(QRectF(0, 100, 260, 60), QString::fromStdString(doc.customerName));
    painter.drawText(QRectF(280, 100, 260, 60), QString::fromStdString(doc.companyName));
    // Left edges of the five columns. Each cell is 100 wide and starts 4 in, so the last one ends
    // at 534, inside the 540 width.
    const double columns[] = {0, 200, 290, 360, 430};
    const double rowHeight = 18;
    // The table starts below the two address boxes, which end at 160. After the header, 20 rows
    // and the total row, y is 558. The pictures then sit at 596, and the 90-high photo box ends at
    // 686, within the 720 of printable height.
    double y = 180;
    const QStringList header {QStringLiteral("Item"), QStringLiteral("Purity"), QStringLiteral("Weight"),
                              QStringLiteral("Unit"), QStringLiteral("Value")};
    painter.fillRect(QRectF(0, y, width, rowHeight), QColor(0xee, 0xee, 0xee));
    painter.setFont(bold);
    for (int c = 0; c < 5; ++c)
        painter.drawText(QRectF(columns[c] + 4, y, 100, rowHeight), Qt::AlignVCenter, header[c]);
    painter.setFont(regular);
    for (std::size_t r = 0; r < doc.items.size(); ++r) {
        y += rowHeight;
        const ComboItem& item = doc.items[r];
        // Odd rows get a faint grey so that rows alternate, as a striped table would.
        painter.fillRect(QRectF(0, y, width, rowHeight), r % 2 ? QColor(0xfa, 0xfa, 0xfa) : QColor(Qt::white));
        const QString cells[] = {QString::fromStdString(item.metal), QString::fromStdString(item.purity),
                                 QString::fromStdString(fmtWeight(item.weight)), QString::fromStdString(item.unit),
                                 QString::fromStdString(doc.formatMoney(item.valueUsd))};
        for (int c = 0; c < 5; ++c)
            painter.drawText(QRectF(columns[c] + 4, y, 100, rowHeight), Qt::AlignVCenter, cells[c]);
    }
    y += rowHeight;
    painter.fillRect(QRectF(0, y, width, rowHeight), QColor(0xf5, 0xf5, 0xf5));
    painter.setFont(bold);
    painter.drawText(QRectF(columns[4] + 4, y, 100, rowHeight), Qt::AlignVCenter,
                     QString::fromStdString(doc.formatMoney(doc.total)));
    y += rowHeight + 20;
    // Scales the image to the largest size that fits the box at its own aspect ratio, then centres
    // it. The 1600 × 1200 photo fills its 120 × 90 box exactly. The 720 × 440 signature becomes
    // about 114.5 × 70, starting near x 22.7 in its 160-wide box.
    const auto fitted = [](const QImage& image, const QRectF& box) {
        const QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        return QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    };
    const QRectF signatureBox(0, y, 160, 70);
    const QRectF photoBox(180, y, 120, 90);
    painter.drawRect(signatureBox);
    painter.drawRect(photoBox);
    painter.drawImage(fitted(signature, signatureBox), signature);
    painter.drawImage(fitted(photo, photoBox), photo);
    painter.end();
    return bytes;
}

const InvoiceDoc& sample()
{
    // Built once on the first call, so the pictures are drawn and encoded outside every timed
    // loop. Both benchmarks and the side-by-side report share this one document.
    static const InvoiceDoc doc = twentyLines();
    return doc;
}

void BM_InvoicePdf(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(buildInvoicePdf(sample(), fixedNow));
}
BENCHMARK(BM_InvoicePdf)->Unit(benchmark::kMillisecond);

void BM_BarePdfPage(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(barePage(sample()));
}
BENCHMARK(BM_BarePdfPage)->Unit(benchmark::kMillisecond);

// Takes a copy so sorting leaves the caller's order alone. With 41 values it returns index 20, the
// true middle; with an even count it would return the upper of the two middle values.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class Make> double millisecondsOf(Make make)
{
    QElapsedTimer timer;
    timer.start();
    // The timed span covers building the result and also destroying it, since the temporary dies
    // at the end of this statement, before the clock is read.
    benchmark::DoNotOptimize(make());
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// In turn, so that both see the same machine: the ratio is the figure to watch.
void reportSideBySide()
{
    std::vector<double> document, bare;
    std::size_t documentSize = 0, bareSize = 0;
    // Forty-one rounds, each taking the two in turn, so drift in the machine falls on both. The
    // odd count makes each median a measured run.
    for (int round = 0; round < 41; ++round) {
        document.push_back(millisecondsOf([&] { return buildInvoicePdf(sample(), fixedNow); }));
        bare.push_back(millisecondsOf([&] { return barePage(sample()); }));
    }
    // The sizes come from one more build of each, outside the timings.
    documentSize = static_cast<std::size_t>(buildInvoicePdf(sample(), fixedNow).bytes.size());
    bareSize = static_cast<std::size_t>(barePage(sample()).size());
    const double made = median(document), plain = median(bare);
    std::printf("\nmedian of %zu runs taken in turn:\n", document.size());
    std::printf("  invoice PDF, 20 lines, signature and photo  %7.2f ms  (%zu bytes)\n", made, documentSize);
    std::printf("  bare page, same table and two pictures      %7.2f ms  (%zu bytes)\n", plain, bareSize);
    // Above 1 the invoice is slower than the bare page; for example, 12 ms against 4 ms prints
    // 3.00 x.
    std::printf("  ratio                                       %7.2f x\n", made / plain);
}

} // namespace

int main(int argc, char** argv)
{
    // Draws without a display unless the environment names a platform. A QGuiApplication is still
    // needed for fonts and the PDF writer.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // One build before any timing; if the sample cannot be made, the program returns 1 and reports
    // no figures.
    const InvoicePdf check = buildInvoicePdf(sample(), fixedNow);
    if (!check.error.isEmpty()) {
        std::fprintf(stderr, "the sample document could not be made: %s\n", qPrintable(check.error));
        return 1;
    }
    // Initialize takes the benchmark's own flags out of argc and argv. The side-by-side report
    // after it runs whichever benchmarks were selected.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    reportSideBySide();
    return 0;
}
