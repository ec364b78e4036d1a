// The trends view over the calculator: the price history of the controller's feed.
#include "screens/calculator_screen.h"

#include "base/i18n.h"
#include "qt_text.h"
#include "views/trends_view.h"
#include "widgets/view_layer.h"

#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace orlix {

namespace {

// What a screen reader is told of the trends view in language: names for the controls that
// show a sign or a short mark, and what the chart shows ("Gold price history, 30 days, from
// $2310.52 to $2402.10, low …, high …"), which the picture alone cannot say.
void describeTrends(TrendsView& view, const std::string& language)
{
    const auto text = [&language](const char* key, const TextArgs& args = {}) {
        return qtText(orlix::tr(language, key, args));
    };
    if (auto* close = view.findChild<QPushButton*>(QStringLiteral("trends-close")))
        close->setAccessibleName(text("close"));
    if (auto* body = view.findChild<QScrollArea*>(QStringLiteral("trends-body")))
        body->setAccessibleName(text("a11yTrends"));
    for (const int days : trendsRanges) {
        if (auto* chip = view.findChild<QPushButton*>(QStringLiteral("trends-range-") + QString::number(days)))
            chip->setAccessibleName(text("a11yRangeDays", {{"days", std::to_string(days)}}));
    }
    auto* chart = view.findChild<LineChart*>();
    if (!chart)
        return;
    chart->setAccessibleName(text("a11yTrendsChart"));
    const TrendsStats& stats = view.trends().stats();
    const auto first = std::find_if(stats.prices.begin(), stats.prices.end(), [](const auto& p) { return p; });
    const auto last = std::find_if(stats.prices.rbegin(), stats.prices.rend(), [](const auto& p) { return p; });
    const TextArgs about {{"metal", metalName(view.trends().state().metal()).toStdString()},
                          {"days", std::to_string(view.trends().state().days())}};
    if (first == stats.prices.end()) {
        chart->setAccessibleDescription(text("a11yTrendsChartEmpty", about));
        return;
    }
    TextArgs prices = about;
    prices.push_back({"from", fmtPrice(*first)});
    prices.push_back({"to", fmtPrice(*last)});
    prices.push_back({"low", fmtPrice(stats.low)});
    prices.push_back({"high", fmtPrice(stats.high)});
    chart->setAccessibleDescription(text("a11yTrendsChartDesc", prices));
}

} // namespace

void CalculatorScreen::wirePrices()
{
    _viewStack->setBuilder(View::Trends, [this]() -> QWidget* {
        auto* layer = new ViewLayer(this, nullptr);
        auto* view = new TrendsView(
            _controller->orlixApi(), clock(), [this] { _controller->setViewOpen(View::Trends, false); }, layer);
        layer->setView(view);
        const auto describe = [this, view] { describeTrends(*view, state().language); };
        describe();
        connect(&view->trends(), &TrendsController::changed, view, describe);
        connect(this, &CalculatorScreen::redrawn, view, describe); // another language
        return layer;
    });
}

} // namespace orlix
