// The coin catalogue: loading the shipped file (one bulk read, the one-pass reader into
// the models, the sort) and filtering the picker's list as the user types. Figures to
// report, not pass/fail; run with --benchmark_repetitions=10 for medians.
#include "models/numismatic.h"

#include <QFile>

#include <benchmark/benchmark.h>

using namespace orlix;

namespace {

QByteArray readShipped()
{
    QFile file(QStringLiteral(":/assets/numismatic.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll(); // one bulk read
}

std::string_view view(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

NumismaticTypes loadShipped(const QByteArray& text)
{
    CatalogueRead read = readCatalogue(view(text), CatalogueShape::Bundle);
    NumismaticTypes types;
    types.reserve(read.types.size());
    for (NumismaticType& type : read.types)
        types.push_back(std::make_shared<NumismaticType>(std::move(type)));
    return sortedTypes(std::move(types));
}

// Read, parse, convert and sort: the whole load of the shipped catalogue.
void BM_LoadShippedCatalogue(benchmark::State& state)
{
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const QByteArray text = readShipped();
        NumismaticTypes types = loadShipped(text);
        benchmark::DoNotOptimize(types.data());
        bytes += text.size();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_LoadShippedCatalogue)->Unit(benchmark::kMillisecond);

// The same without the read: parse and conversion into the models only.
void BM_ReadCatalogueIntoModels(benchmark::State& state)
{
    const QByteArray text = readShipped();
    for (auto _ : state) {
        CatalogueRead read = readCatalogue(view(text), CatalogueShape::Bundle);
        benchmark::DoNotOptimize(read.types.data());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ReadCatalogueIntoModels)->Unit(benchmark::kMillisecond);

// For comparison: a JSON tree of the file, not yet converted.
void BM_JsonTreeOnly(benchmark::State& state)
{
    const QByteArray text = readShipped();
    for (auto _ : state) {
        CatalogueJson tree = CatalogueJson::parse(view(text));
        benchmark::DoNotOptimize(tree.size());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_JsonTreeOnly)->Unit(benchmark::kMillisecond);

// The picker's list for a typed search: trim, lower case, match every type.
void BM_FilterPickerList(benchmark::State& state, const char* typed)
{
    const NumismaticTypes types = loadShipped(readShipped());
    std::size_t found = 0;
    for (auto _ : state) {
        const std::vector<std::size_t> matching = filterTypes(types, searchQuery(typed));
        found = matching.size();
        benchmark::DoNotOptimize(matching.data());
    }
    state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_FilterPickerList, one_letter, "a")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FilterPickerList, four_letters, "Sove")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
