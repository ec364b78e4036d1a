// The journal of documents at 100,000 documents (a year of a busy shop): what the Documents
// view asks for when it opens and on each search (the first page and the total of what the
// filter shows), and the day's CSV. Figures to report, not pass/fail; the aim is 50 ms.
#include "services/document_journal.h"
#include "services/journal_export.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace orlix;

namespace {

constexpr int documentCount = 100000;
const QDateTime firstDay(QDate(2026, 1, 1), QTime(8, 0));

// One journal for every benchmark, filled once in one transaction of the benchmark's own: the
// journal writes each document in a transaction of its own, which is what a shop does but
// would take minutes here.
struct Journal {
    Journal()
    {
        path = folder.filePath(QStringLiteral("journal.sqlite"));
        journal = std::make_unique<SqliteJournal>(path);
        if (!journal->open().isEmpty())
            std::abort();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
            db.setDatabaseName(path);
            if (!db.open() || !db.transaction())
                std::abort();
            QSqlQuery document(db);
            document.prepare(QStringLiteral(
                "INSERT INTO documents (number, kind, created_at, language, customer_name, customer_folded, "
                "customer_address, customer_email, customer_phone, id_number, birthdate, items_from, total_usd, "
                "currency, total_text, destination, shop_number, delivery, delivered_at, file_name) VALUES "
                "(?, ?, ?, 'en', ?, ?, '1 Main St', 'c@example.com', '555-0100', ?, '01/02/1980', 'Inherited', "
                "?, 'USD', ?, 'device', '', 'kept', NULL, ?)"));
            QSqlQuery pdfs(db);
            pdfs.prepare(QStringLiteral("INSERT INTO pdfs VALUES (?, ?)"));
            QSqlQuery item(db);
            item.prepare(QStringLiteral("INSERT INTO items VALUES (?, 0, 'Gold', '14k', 10, 'grams', ?, ?, '')"));
            const QByteArray pdf(2000, 'p');
            for (int n = 0; n < documentCount; ++n) {
                // About 274 documents a day, a thousand customers' names.
                const QString name = QStringLiteral("Customer %1 Smith").arg(n % 1000);
                const double total = 100 + n % 900;
                for (const QVariant& value : QVariantList {
                         QString::number(100000 + n), n % 3 ? QStringLiteral("invoice") : QStringLiteral("pawn"),
                         firstDay.addSecs(115 * n).toMSecsSinceEpoch(), name, name.toCaseFolded(),
                         QStringLiteral("DL%1").arg(n), total, QStringLiteral("$%1.00").arg(total),
                         QStringLiteral("Invoice-%1.pdf").arg(100000 + n)})
                    document.addBindValue(value);
                if (!document.exec())
                    std::abort();
                pdfs.addBindValue(document.lastInsertId());
                pdfs.addBindValue(pdf);
                if (!pdfs.exec())
                    std::abort();
                item.addBindValue(document.lastInsertId());
                item.addBindValue(total);
                item.addBindValue(QStringLiteral("$%1.00").arg(total));
                if (!item.exec())
                    std::abort();
            }
            if (!db.commit())
                std::abort();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    }
    QTemporaryDir folder;
    QString path;
    std::unique_ptr<SqliteJournal> journal;
};

Journal& journal()
{
    static Journal shared;
    return shared;
}

// The view's question: the first page of 200 and the count and total of all it shows.
void showFiltered(benchmark::State& state, const JournalFilter& filter)
{
    DocumentJournal& j = *journal().journal;
    for (auto _ : state) {
        const auto page = j.find(filter, 0, 200);
        const auto summary = j.summarize(filter);
        if (!page.ok() || !summary.ok())
            state.SkipWithError("the journal could not be read");
        benchmark::DoNotOptimize(page.value.data());
        state.counters["shown"] = static_cast<double>(summary.value.count);
    }
}

void openView(benchmark::State& state)
{
    showFiltered(state, {});
}
BENCHMARK(openView)->Unit(benchmark::kMillisecond);

void searchCustomerName(benchmark::State& state)
{
    JournalFilter filter;
    filter.text = "customer 417 sm"; // 100 of the 100,000
    showFiltered(state, filter);
}
BENCHMARK(searchCustomerName)->Unit(benchmark::kMillisecond);

void searchNumber(benchmark::State& state)
{
    JournalFilter filter;
    filter.text = "154321";
    showFiltered(state, filter);
}
BENCHMARK(searchNumber)->Unit(benchmark::kMillisecond);

void searchDays(benchmark::State& state)
{
    JournalFilter filter;
    filter.from = QDate(2026, 3, 10);
    filter.to = QDate(2026, 3, 16); // a week: about 1,900 documents
    showFiltered(state, filter);
}
BENCHMARK(searchDays)->Unit(benchmark::kMillisecond);

void dayCsv(benchmark::State& state)
{
    DocumentJournal& j = *journal().journal;
    JournalFilter day;
    day.from = QDate(2026, 3, 10);
    day.to = day.from;
    for (auto _ : state) {
        const auto documents = documentsMatching(j, day);
        const QByteArray csv = journalCsv(documents.value);
        benchmark::DoNotOptimize(csv.data());
        state.counters["documents"] = static_cast<double>(documents.value.size());
    }
}
BENCHMARK(dayCsv)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::fputs("filling a journal of 100,000 documents…\n", stderr);
    journal();
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
