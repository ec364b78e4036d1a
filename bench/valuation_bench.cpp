// Valuation on the real screen: Calculate with its explanation and redraw, and adding a line
// to or removing one from a combination of 1,000 or 10,000 lines. Figures to report, not
// pass/fail.
#include "screens/calculator_screen.h"
#include "services/numismatic_service.h"
#include "services/orlix_api.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

using namespace orlix;

namespace {

struct Screen {
    Screen()
    {
        screen.resize(1280, 900);
        screen.show();
        FactorMap prices;
        for (const std::string& choice : metalChoices())
            prices[choice] = baseMetal(choice) == BaseMetal::Gold ? 2650.4 : 31.27;
        screen.controller().applyPrices(prices);
        screen.controller().applySettings({{"auctionPremium", 15}, {"pad", 5}});
        QCoreApplication::processEvents();
    }
    platform::Platform platform;
    SystemClock clock;
    ApiLog apiLog {clock};
    NumismaticService numismatic {apiLog};
    CalculatorScreen screen {platform, {clock, apiLog, numismatic, std::make_shared<const OrlixApi>()}};
};

void calculate(benchmark::State& state)
{
    Screen s;
    CalculatorController& controller = s.screen.controller();
    controller.setMetal(ItemSection::Melt, "Gold");
    controller.setPurity(ItemSection::Melt, "14k");
    controller.setUnit(ItemSection::Melt, "grams");
    s.screen.findChild<QLineEdit*>(QStringLiteral("mv-weight"))->setText(QStringLiteral("10"));
    // The combination's lines are not touched by Calculate: it costs the same at 10 and 10,000.
    controller.setComboItems(
        std::vector<ComboItem>(static_cast<std::size_t>(state.range(0)),
                               ComboItem {"Silver", ".925 (Sterling)", 31.1, "grams", 28.9, {}, {}}));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        controller.calcMeltValue();
        benchmark::DoNotOptimize(controller.state().mathDetails);
    }
}
BENCHMARK(calculate)->ArgName("lines")->Arg(0)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The list lays its rows out on a zero timer, after the round of events that follows the
// change: events are handled until its scroll bar has taken the new number of lines, then
// once more to draw what that moved.
void settle(QTableView* lines, int scrollRangeBefore)
{
    for (int round = 0; round < 100 && lines->verticalScrollBar()->maximum() == scrollRangeBefore; ++round)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Outside the measured time: the list laid out and drawn at once.
void layOut(QTableView* lines)
{
    lines->doItemsLayout();
    QCoreApplication::processEvents();
}

void addLineTo1000(benchmark::State& state)
{
    Screen s;
    CalculatorController& controller = s.screen.controller();
    controller.setMetal(ItemSection::Combo, "Silver");
    controller.setPurity(ItemSection::Combo, ".925 (Sterling)");
    controller.setUnit(ItemSection::Combo, "grams");
    auto* weight = s.screen.findChild<QLineEdit*>(QStringLiteral("cc-weight"));
    auto* lines = s.screen.findChild<QTableView*>(QStringLiteral("cc-lines"));
    for (auto _ : state) {
        state.PauseTiming();
        controller.setComboItems(
            std::vector<ComboItem>(1000, ComboItem {"Silver", ".925 (Sterling)", 31.1, "grams", 28.9, {}, {}}));
        weight->setText(QStringLiteral("12.5")); // typed and drawn before Add
        layOut(lines);
        const int scrollRange = lines->verticalScrollBar()->maximum();
        state.ResumeTiming();
        controller.addComboItem();
        settle(lines, scrollRange); // the new row laid out and drawn
    }
}
BENCHMARK(addLineTo1000)->Unit(benchmark::kMicrosecond)->Iterations(20);

// The same with 10,000 lines: the list inserts one row, the other lines keep their texts.
void addLineTo10000(benchmark::State& state)
{
    Screen s;
    CalculatorController& controller = s.screen.controller();
    controller.setMetal(ItemSection::Combo, "Silver");
    auto* weight = s.screen.findChild<QLineEdit*>(QStringLiteral("cc-weight"));
    auto* lines = s.screen.findChild<QTableView*>(QStringLiteral("cc-lines"));
    controller.setComboItems(
        std::vector<ComboItem>(10000, ComboItem {"Silver", ".925 (Sterling)", 31.1, "grams", 28.9, {}, {}}));
    layOut(lines);
    for (auto _ : state) {
        state.PauseTiming();
        weight->setText(QStringLiteral("12.5")); // typed and drawn before Add
        layOut(lines);
        const int scrollRange = lines->verticalScrollBar()->maximum();
        state.ResumeTiming();
        controller.addComboItem();
        settle(lines, scrollRange); // the new row laid out and drawn
    }
}
BENCHMARK(addLineTo10000)->Unit(benchmark::kMicrosecond)->Iterations(20);

// Removing the chosen first line from 1,000 and from 10,000 lines: one row out, the rows
// below move up and keep their texts.
void removeLineFrom(benchmark::State& state)
{
    constexpr int iterations = 20;
    Screen s;
    CalculatorController& controller = s.screen.controller();
    controller.setComboItems(
        std::vector<ComboItem>(static_cast<std::size_t>(state.range(0) + iterations),
                               ComboItem {"Silver", ".925 (Sterling)", 31.1, "grams", 28.9, {}, {}}));
    auto* lines = s.screen.findChild<QTableView*>(QStringLiteral("cc-lines"));
    layOut(lines);
    for (auto _ : state) {
        state.PauseTiming();
        controller.selectComboLine(0);
        layOut(lines);
        const int scrollRange = lines->verticalScrollBar()->maximum();
        state.ResumeTiming();
        controller.removeComboItem();
        settle(lines, scrollRange); // the rows below laid out and drawn
    }
}
BENCHMARK(removeLineFrom)->ArgName("lines")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
