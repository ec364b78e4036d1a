// Every result readable at the sizes the shops run: the math view as tall as the window
// allows up to 600, the combination's columns wide enough for the longest built-in lines,
// the price labels of the trends chart apart, and Refresh Prices busy while it works.
#include "models/weighted.h"
#include "screens/calculator_screen.h"
#include "support/screen_services.h"
#include "support/wait.h"
#include "theme.h"
#include "ui_support.h"
#include "views/trends_chart.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace orlix;
using namespace orlix::testing;

namespace {

class ReadableLayoutTest : public ::testing::Test {
protected:
    void open(QSize size)
    {
        theme::apply(*qApp);
        window = std::make_unique<QWidget>(); // a new window for each size
        window->resize(size);
        screen = new CalculatorScreen(platform, services.forScreen(), window.get());
        screen->resize(size);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        screen->controller().applyPrices(
            {{"Gold", 2650.4}, {"Silver", 31.27}, {"Platinum", 948.1}, {"Palladium", 1012.55}});
    }

    ScreenServices services;
    platform::Platform platform;
    std::unique_ptr<QWidget> window;
    CalculatorScreen* screen = nullptr;
};

TEST_F(ReadableLayoutTest, MathViewTakesTheHeightItNeedsUpToSixHundredWithinTheWindow)
{
    struct Case {
        int windowHeight;
        bool scrolls; // the watch's explanation does not fit
    };
    for (const Case c : {Case {720, false}, Case {700, false}, Case {420, true}}) {
        SCOPED_TRACE(c.windowHeight);
        open({1280, c.windowHeight});
        CalculatorController& controller = screen->controller();
        controller.applySettings({{"auctionPremium", "10"}});
        controller.setMetal(ItemSection::Melt, "Gold - Watch");
        controller.setFieldText(CalculatorField::MvWeight, "42.5");
        controller.calcMeltValue();
        ASSERT_TRUE(controller.state().mathDetails.has_value());
        controller.setViewOpen(CalculatorView::Math, true);
        ASSERT_EVENTUALLY(screen->viewLayer(CalculatorView::Math) != nullptr);
        QWidget* view = find<QWidget>(screen, "math-view");
        auto* scroll = find<QScrollArea>(screen, "math-scroll");
        QTest::qWait(0);
        EXPECT_LE(view->height(), 600);
        EXPECT_LE(view->geometry().bottom(), screen->height()) << "inside the window";
        EXPECT_GE(view->geometry().top(), 0);
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), c.scrolls);
        if (!c.scrolls) {
            // The result shows without scrolling.
            QWidget* result = find<QWidget>(screen, "math-result");
            const QRect inView(result->mapTo(scroll->viewport(), QPoint(0, 0)), result->size());
            EXPECT_TRUE(scroll->viewport()->rect().contains(inView));
        }
        controller.setViewOpen(CalculatorView::Math, false);
        ASSERT_EVENTUALLY(screen->viewLayer(CalculatorView::Math) == nullptr);
    }
}

TEST_F(ReadableLayoutTest, CombinationColumnsShowTheLongestBuiltInLinesWhole)
{
    open({1280, 720});
    // The longest weighted label there is, as a shell of many pieces, beside the longest purity.
    const WeightedStyle* longest = &weightedStyles().front();
    for (const WeightedStyle& style : weightedStyles()) {
        if (weightedComboLabel(style, 12, true, 0.15).size() > weightedComboLabel(*longest, 12, true, 0.15).size())
            longest = &style;
    }
    const std::string label = weightedComboLabel(*longest, 12, true, 0.15);
    screen->controller().setComboItems(
        {ComboItem {label, ".925 (Sterling)", 204.75, "grams", 12345.67, std::string("Silver"),
                    WeightedLine {longest->key, 0.15, 12, true, 1365}},
         ComboItem {"Gold - Watch", "18k", 42.5, "dwt", 2345.67, {}, {}}});
    QTest::qWait(0);
    auto* lines = find<QTableView>(screen, "cc-lines");
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < 2; ++row) {
            const QString text = lines->model()->index(row, column).data().toString();
            const int needed = lines->fontMetrics().horizontalAdvance(text) + 8; // the cell's own margins
            EXPECT_LE(needed, lines->columnWidth(column)) << text.toStdString();
        }
        EXPECT_LE(lines->horizontalHeader()->sectionSizeHint(column), lines->columnWidth(column));
    }
    EXPECT_FALSE(lines->verticalScrollBar()->isVisible()) << "two lines show without scrolling";
    // The weighted line tells the weight that was weighed.
    const QString tip = lines->model()->index(0, 0).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.startsWith(QString::fromStdString(label))) << tip.toStdString();
    EXPECT_TRUE(tip.endsWith(QStringLiteral("Shell weight: 1365 grams"))) << tip.toStdString();
    EXPECT_EQ(lines->model()->index(1, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("Gold - Watch"));
}

TEST_F(ReadableLayoutTest, RefreshPricesIsBusyUntilTheAnswerIsApplied)
{
    open({1280, 720});
    auto* refresh = find<QPushButton>(screen, "refresh-prices");
    const QString idle = refresh->text();
    QTest::mouseClick(refresh, Qt::LeftButton); // the feed of a test build is a closed local port
    EXPECT_TRUE(refresh->property("busy").toBool());
    EXPECT_NE(refresh->text(), idle);
    QTest::mouseClick(refresh, Qt::LeftButton); // a second one overlaps
    ASSERT_EVENTUALLY(!refresh->property("busy").toBool());
    EXPECT_EQ(refresh->text(), idle);
}

// The rows of a picture that hold dark ink (text; not the light or blue frames around it, nor
// what is left transparent).
int inkRows(const QImage& image)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) > 200 && qGray(pixel) < 90) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// The print preview's zoom, a combo box one types into, shows its text whole under the
// application's sheet, with the keyboard or without: as tall as the same text on a label.
TEST(PrintPreviewZoom, ShowsItsTextWhole)
{
    theme::apply(*qApp);
    QWidget window;
    window.resize(1000, 700);
    auto* label = new QLabel(&window);
    window.show();
    auto* preview = new QPrintPreviewDialog(&window);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    QLineEdit* zoom = nullptr;
    for (QComboBox* box : preview->findChildren<QComboBox*>()) {
        if (box->isEditable())
            zoom = box->lineEdit();
    }
    ASSERT_NE(zoom, nullptr);
    ASSERT_EVENTUALLY(!zoom->text().isEmpty());
    label->setFont(zoom->font());
    label->setText(zoom->text());
    label->adjustSize();
    const int whole = inkRows(label->grab().toImage());
    ASSERT_GT(whole, 5);
    for (const bool focused : {false, true}) {
        if (focused) {
            preview->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
            zoom->setFocus();
            ASSERT_EVENTUALLY(zoom->hasFocus());
        }
        EXPECT_EQ(inkRows(zoom->grab().toImage()), whole) << "focused: " << focused;
    }
    preview->reject();
}

TEST(ChartLabels, ShowEnoughDecimalsToDiffer)
{
    struct Case {
        double high;
        double low;
        std::array<const char*, 3> labels;
    };
    const Case cases[] = {
        {2712.4, 2580.1, {"$2712", "$2646", "$2580"}},
        {29.41, 28.2, {"$29.4", "$28.8", "$28.2"}},
        {28.47, 28.41, {"$28.47", "$28.44", "$28.41"}},
        {1, 0, {"$1.0", "$0.5", "$0.0"}},
    };
    for (const Case& c : cases) {
        const std::array<QString, 3> shown = chartLabels(c.high, c.low);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(shown[i], QString::fromLatin1(c.labels[i])) << c.high << " / " << c.low;
    }
}

} // namespace
