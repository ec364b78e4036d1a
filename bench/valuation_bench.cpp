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
        screen.setState([&] {
            for (const std::string& choice : metalChoices())
                screen._spotPrices[choice] = baseMetal(choice) == "Gold" ? 2650.4 : 31.27;
            screen._auctionPremium = 15;
            screen._pad = 5;
        });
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
    s.screen.setState([&] {
        s.screen._mvMetal = "Gold";
        s.screen._mvPurity = "14k";
        s.screen._mvUnit = "grams";
    });
    s.screen._mvWeightCtrl->setText(QStringLiteral("10"));
    for (auto _ : state) {
        s.screen.calcMeltValue();
        benchmark::DoNotOptimize(s.screen._mathDetails);
    }
}
BENCHMARK(calculate)->Unit(benchmark::kMicrosecond);

void addLineTo1000(benchmark::State& state)
{
    Screen s;
    s.screen.setState([&] {
        s.screen._ccMetal = "Silver";
        s.screen._ccPurity = ".925 (Sterling)";
        s.screen._ccUnit = "grams";
    });
    for (auto _ : state) {
        state.PauseTiming();
        s.screen.setState([&] {
            s.screen._comboItems.assign(1000, ComboItem {"Silver", ".925 (Sterling)", 31.1, "grams", 28.9, {}, {}});
        });
        QCoreApplication::processEvents();
        s.screen._ccWeightCtrl->setText(QStringLiteral("12.5"));
        state.ResumeTiming();
        s.screen.addComboItem();
        QCoreApplication::processEvents(); // the new row laid out and drawn
    }
}
BENCHMARK(addLineTo1000)->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
