#pragma once
// The drawing parts of the one-page document: the page's measures and colours, runs of text
// set in the page's fonts (amounts kept whole by setting them smaller, words too wide for
// their cell broken rather than cut, the title's letters placed one by one), and blocks of
// lines. Used by invoice_pdf.cpp alone.

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace orlix::pdf {

// The page in points: US Letter less a half-inch margin on every side.
constexpr double pageMargin = 36;
constexpr double contentWidth = 612 - 2 * pageMargin;
constexpr double contentHeight = 792 - 2 * pageMargin;
// A list longer than the page is drawn smaller, down to this share of its size.
constexpr double smallestScale = 0.5;
// An amount wider than its cell is set smaller, down to this size; smaller still would be
// hard to read, and an amount is never cut or broken.
constexpr double smallestAmountPoints = 5;
// The title's letters stand this far apart beyond their advance.
constexpr double titleSpacing = 1;

inline const QColor navy(0x1a, 0x1a, 0x2e);
inline const QColor lightGrey(0xe0, 0xe0, 0xe0);
inline const QColor gold(0xe0, 0xc0, 0x68);
inline const QColor labelGrey(0x75, 0x75, 0x75);
inline const QColor noteGrey(0x61, 0x61, 0x61);
inline const QColor footerGrey(0x9e, 0x9e, 0x9e);
inline const QColor oddRow(0xfa, 0xfa, 0xfa);
inline const QColor totalRow(0xf5, 0xf5, 0xf5);

inline QFont pageFont(double points, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::Helvetica);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// One run of text: wraps within its width, left-aligned unless told. An amount is whole:
// kept on one line, and set smaller where it is wider than its width.
struct TextRun {
    QString text;
    QFont font;
    QColor colour = Qt::black;
    Qt::Alignment align = Qt::AlignLeft;
    bool whole = false;
};

// Lays out and paints on one device, in points. Every character of a run is on the page:
// a word wider than its width breaks where it must, rather than being cut at the edge.
class Page {
public:
    explicit Page(QPaintDevice* device)
        : _device(device)
    {
    }

    double height(const TextRun& run, double width) const
    {
        const Setting set = setting(run, width);
        const QFontMetricsF metrics(set.font, _device);
        if (run.text.isEmpty())
            return metrics.height(); // an empty line keeps its place
        return metrics.boundingRect(QRectF(0, 0, width, 1e6), set.flags, run.text).height() + set.drop;
    }

    // False for an amount that is wider than width even at the smallest size.
    bool fits(const TextRun& run, double width) const { return setting(run, width).fits; }

    void paint(QPainter& painter, const TextRun& run, const QRectF& box) const
    {
        const Setting set = setting(run, box.width());
        painter.setFont(set.font);
        painter.setPen(run.colour);
        painter.drawText(box.adjusted(0, set.drop, 0, 0), set.flags, run.text);
    }

    QPaintDevice* device() const { return _device; }

private:
    // How a run is set in a width: its font and flags; drop lowers a smaller amount onto the
    // baseline of its row.
    struct Setting {
        QFont font;
        int flags;
        double drop = 0;
        bool fits = true;
    };

    double lineWidth(const QFont& font, const QString& text) const
    {
        return QFontMetricsF(font, _device).boundingRect(QRectF(0, 0, 1e6, 1e6), 0, text).width();
    }

    Setting setting(const TextRun& run, double width) const
    {
        Setting set {run.font, static_cast<int>(run.align | Qt::AlignTop)};
        if (run.whole) {
            // Made smaller in steps, as the width of the text is not quite proportional to its size.
            for (double wide = lineWidth(set.font, run.text); wide > width; wide = lineWidth(set.font, run.text)) {
                const double size = set.font.pointSizeF();
                if (size <= smallestAmountPoints) {
                    set.fits = false;
                    break;
                }
                set.font.setPointSizeF(std::max(smallestAmountPoints, std::min(size - 0.05, size * width / wide)));
            }
            set.drop = QFontMetricsF(run.font, _device).ascent() - QFontMetricsF(set.font, _device).ascent();
            return set;
        }
        set.flags |= Qt::TextWordWrap;
        // Qt leaves a word wider than the line whole, and the painter cuts it at the edge:
        // such a text breaks anywhere instead.
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        const QFontMetricsF metrics(set.font, _device);
        for (const QString& word : run.text.split(blanks, Qt::SkipEmptyParts)) {
            if (metrics.horizontalAdvance(word) > width) {
                set.flags |= Qt::TextWrapAnywhere;
                break;
            }
        }
        return set;
    }

    QPaintDevice* _device;
};

// A line of text whose letters stand `spacing` further apart than their advance. Qt's PDF
// writer drops a font's letter spacing, so the glyphs are laid out without it and each is
// placed itself; lines break at word boundaries, or anywhere in a word too wide.
class SpacedText {
public:
    SpacedText(QString text, QFont font, double spacing, QPaintDevice* device)
        : _text(std::move(text))
        , _font(std::move(font))
        , _spacing(spacing)
        , _device(device)
    {
    }

    double width() const
    {
        double widest = 0;
        for (const Line& line : lines(1e6))
            widest = std::max(widest, line.width);
        return widest;
    }

    double height(double width) const
    {
        double total = 0;
        for (const Line& line : lines(width))
            total += line.height;
        return total;
    }

    // Each line right-aligned in box, from its top.
    void paintRight(QPainter& painter, const QRectF& box, const QColor& colour) const
    {
        painter.setPen(colour);
        for (const Line& line : lines(box.width())) {
            for (const QGlyphRun& run : line.runs)
                painter.drawGlyphRun(QPointF(box.right() - line.width, box.top()), run);
        }
    }

private:
    struct Line {
        std::vector<QGlyphRun> runs; // positions from the layout's origin, spacing included
        double width = 0;
        double height = 0;
    };

    std::vector<Line> lines(double width) const
    {
        QTextLayout layout(_text, _font, _device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        std::vector<Line> result;
        // The spacing widens each line beyond what the layout measured: lay out again, narrower,
        // until every line fits with it.
        double available = width;
        for (int round = 0; round < 4; ++round) {
            result.clear();
            double y = 0;
            double overflow = 0;
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(std::max(available, 1.0));
                line.setPosition(QPointF(0, y));
                y += line.height();
                Line spaced;
                spaced.height = line.height();
                int glyphs = 0;
                for (QGlyphRun run : line.glyphRuns()) {
                    QList<QPointF> positions = run.positions();
                    for (QPointF& at : positions)
                        at.rx() += _spacing * glyphs++;
                    run.setPositions(positions);
                    spaced.runs.push_back(run);
                }
                spaced.width = line.naturalTextWidth() + _spacing * std::max(glyphs - 1, 0);
                overflow = std::max(overflow, spaced.width - width);
                result.push_back(std::move(spaced));
            }
            layout.endLayout();
            if (overflow <= 0.01)
                break;
            available -= overflow;
        }
        return result;
    }

    QString _text;
    QFont _font;
    double _spacing;
    QPaintDevice* _device;
};

// A piece of the page's column: how tall it is at a width, and how it paints into a box;
// whole, when given, says whether its amounts can be printed whole at a width.
struct Block {
    std::function<double(double width)> height;
    std::function<void(QPainter&, const QRectF&)> paint;
    std::function<bool(double width)> whole = {};
};

inline Block gap(double points)
{
    return {[points](double) { return points; }, [](QPainter&, const QRectF&) {}};
}

// Runs stacked, each after its own gap above.
struct Line {
    TextRun run;
    double gapAbove = 0;
};

inline double linesHeight(const Page& page, const std::vector<Line>& lines, double width)
{
    double total = 0;
    for (const Line& line : lines)
        total += line.gapAbove + page.height(line.run, width);
    return total;
}

inline void paintLines(QPainter& painter, const Page& page, const std::vector<Line>& lines, const QRectF& box)
{
    double y = box.top();
    for (const Line& line : lines) {
        y += line.gapAbove;
        const double h = page.height(line.run, box.width());
        page.paint(painter, line.run, QRectF(box.left(), y, box.width(), h));
        y += h;
    }
}

inline void outline(QPainter& painter, const QRectF& box, const QColor& colour)
{
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
}

// A picture scaled to fit inside box, its proportions kept, centred.
inline void paintFitted(QPainter& painter, const QImage& image, const QRectF& box)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return;
    const double scale = std::min(box.width() / image.width(), box.height() / image.height());
    const QSizeF size(image.width() * scale, image.height() * scale);
    const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                        size.height());
    painter.drawImage(target, image);
}

} // namespace orlix::pdf
