// Prices: the trends view's statistics, chart paint and whole update for 360 records,
// and unwrapping and reading a 100 kB feed answer. Figures to report, not pass/fail.
#include "price_history.h"
#include "services/orlix_api.h"
#include "theme.h"
#include "views/trends_view.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace orlix;

namespace {

std::vector<AnswerJson> records(int days)
{
    std::vector<AnswerJson> list;
    for (const fixtures::DayPrices& day : fixtures::history(QDate::currentDate(), days))
        list.push_back(fixtures::historyRecord(day));
    return list;
}

// The view as the calculator shows it, holding 360 days of records.
struct LoadedView {
    LoadedView()
    {
        OrlixApiConfig config;
        config.baseUrl = QStringLiteral("https://127.0.0.1:1");
        view = std::make_unique<TrendsView>(std::make_shared<const OrlixApi>(config), clock, [] {});
        view->setViewVisible(false); // drops the fetch the view started: the bench feeds it
        AnswerJson answer = {{"status", "ok"}, {"records", records(360)}};
        view->trends().takeAnswer(TrendsReply {200, answer});
        view->resize(600, 700);
        view->show();
        QApplication::processEvents(); // lays the view out once, outside the measured loop
        plot = view->findChild<ChartPainter*>(QStringLiteral("trends-plot"));
    }
    SystemClock clock;
    std::unique_ptr<TrendsView> view;
    ChartPainter* plot = nullptr;
};

LoadedView& loaded()
{
    static LoadedView instance;
    return instance;
}

void BM_TrendsStatistics360(benchmark::State& state)
{
    const std::vector<AnswerJson> list = records(360);
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state)
        benchmark::DoNotOptimize(computeTrendsStats(list, BaseMetal::Gold, 360, now));
}
BENCHMARK(BM_TrendsStatistics360)->Unit(benchmark::kMicrosecond);

// The chart's repaint, against drawing its line straight (1.5 px wide, as every repaint did
// before the cache) and against a 1 px antialiased polyline through the same points.
enum class ChartDraw { Repaint, Straight, Polyline1px };

void chartPaint(benchmark::State& state, ChartDraw draw)
{
    LoadedView& view = loaded();
    const int days = static_cast<int>(state.range(0));
    view.view->trends().chooseDays(days);
    const QSize size = view.plot->size();
    const ChartLine& line = view.plot->line();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        switch (draw) {
        case ChartDraw::Repaint: view.plot->paintChart(painter, size); break;
        case ChartDraw::Straight: view.plot->drawLine(painter); break;
        case ChartDraw::Polyline1px:
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(view.plot->colour(), 1));
            painter.drawPolyline(line.points.data(), static_cast<int>(line.points.size()));
            break;
        }
    }
    state.SetLabel(QStringLiteral("%1x%2, %3 points%4")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(line.points.size())
                       .arg(line.dots ? QStringLiteral(" with dots") : QString())
                       .toStdString());
}

void BM_ChartPaint(benchmark::State& state)
{
    chartPaint(state, ChartDraw::Repaint);
}
BENCHMARK(BM_ChartPaint)->Arg(360)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_ChartLineStraight(benchmark::State& state)
{
    chartPaint(state, ChartDraw::Straight);
}
BENCHMARK(BM_ChartLineStraight)->Arg(360)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_ChartPolyline1px(benchmark::State& state)
{
    chartPaint(state, ChartDraw::Polyline1px);
}
BENCHMARK(BM_ChartPolyline1px)->Arg(360)->Arg(30)->Unit(benchmark::kMicrosecond);

// A tap on a metal tab: statistics, every text and the chart, then the whole view drawn.
void BM_TrendsViewUpdate(benchmark::State& state)
{
    LoadedView& view = loaded();
    view.view->trends().chooseDays(360);
    QImage image(view.view->size(), QImage::Format_ARGB32_Premultiplied);
    int turn = 0;
    for (auto _ : state) {
        view.view->trends().chooseMetal(baseMetals[static_cast<std::size_t>(turn++) % baseMetals.size()]);
        view.view->render(&image);
    }
}
BENCHMARK(BM_TrendsViewUpdate)->Unit(benchmark::kMicrosecond);

// About 100 kB: today's answer with a long currency table, wrapped in an HTML page with
// a line break after every member.
std::string feedAnswer100k()
{
    AnswerJson answer = {
        {"status", "ok"},
        {"enddate", "2024-03-07"},
        {"metals", {{"gold", 2345.67}, {"silver", 27.12}, {"platinum", 951.3}, {"palladium", 1012.8}}}};
    AnswerJson currencies = AnswerJson::object();
    for (int i = 0; currencies.dump().size() < 98000; ++i)
        currencies["C" + std::to_string(i)] = 1.0 / (1.0 + i * 0.37);
    answer["currencies"] = currencies;
    answer["timestamps"] = {{"metal", 1709827500}};
    std::string json = answer.dump();
    std::string body = "<!DOCTYPE html>\r\n<html>\r\n";
    for (const char c : json) {
        body += c;
        if (c == ',')
            body += "\r\n";
    }
    return body + "\r\n</html>\r\n";
}

void BM_UnwrapAndReadFeed100k(benchmark::State& state)
{
    const std::string body = feedAnswer100k();
    for (auto _ : state) {
        const AnswerJson answer = unwrapJson(body);
        benchmark::DoNotOptimize(parseEndDate(answer["enddate"]));
        benchmark::DoNotOptimize(readFeedAnswer(answer));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
    state.SetLabel(std::to_string(body.size() / 1024) + " kB");
}
BENCHMARK(BM_UnwrapAndReadFeed100k)->Unit(benchmark::kMicrosecond);

// The JSON library alone on the same text, for comparison.
void BM_PlainParse100k(benchmark::State& state)
{
    std::string text;
    for (const char c : feedAnswer100k()) {
        if (c != '\r' && c != '\n')
            text += c;
    }
    text = text.substr(text.find("<html>") + 6);
    text = text.substr(0, text.find("</html>"));
    for (auto _ : state)
        benchmark::DoNotOptimize(AnswerJson::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlainParse100k)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    theme::apply(app); // the look the application runs with
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
