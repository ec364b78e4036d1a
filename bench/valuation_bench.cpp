// Valuation on the real screen: Calculate with its explanation and redraw, and adding a
// line to a combination that already holds 1,000 lines. Figures to report, not pass/fail.
#include "screens/calculator_screen.h"
#include "services/numismatic_service.h"
#include "services/orlix_api.h"

#include <QApplication>
#include <QLineEdit>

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

void addLineTo1000(benchmark::State& state)
{
    Screen s;
    CalculatorController& controller = s.screen.controller();
    controller.setMetal(ItemSection::Combo, "Silver");
    controller.setPurity(ItemSection::Combo, ".925 (Sterling)");
    controller.setUnit(ItemSection::Combo, "grams");
    auto* weight = s.screen.findChild<QLineEdit*>(QStringLiteral("cc-weight"));
    for (auto _ : state) {
        state.PauseTiming();
        controller.setComboItems(
            std::vector<ComboItem>(1000, ComboItem {"Silver", ".925 (Sterling)", 31.1, "grams", 28.9, {}, {}}));
        QCoreApplication::processEvents();
        weight->setText(QStringLiteral("12.5"));
        state.ResumeTiming();
        controller.addComboItem();
        QCoreApplication::processEvents(); // the new row laid out and drawn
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
    controller.setComboItems(
        std::vector<ComboItem>(10000, ComboItem {"Silver", ".925 (Sterling)", 31.1, "grams", 28.9, {}, {}}));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        weight->setText(QStringLiteral("12.5"));
        state.ResumeTiming();
        controller.addComboItem();
        QCoreApplication::processEvents(); // the new row laid out and drawn
    }
}
BENCHMARK(addLineTo10000)->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
