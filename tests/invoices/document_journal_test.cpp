// The journal of documents in a real SQLite file: documents written and read back and
// searched, a writer killed at random moments, a full disk, a file of a newer schema, and
// the removal of old documents.
#include "services/document_journal.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace orlix {
namespace {

// A fixed moment shared by the tests; offsets from it in seconds or days give each document a
// distinct, predictable creation time.
const QDateTime tuesday(QDate(2026, 12, 15), QTime(10, 30));

// A document whose every field says which one it is, so that a mixed-up read shows.
JournalDocument sampleDocument(int n, const QDateTime& at = tuesday, int pdfBytes = 2000)
{
    JournalDocument document;
    // The number is 1000 + n, so a read document's n is its number minus 1000 (n = 7 gives
    // "1007"); the killed-writer test rebuilds the expected document this way.
    document.number = std::to_string(1000 + n);
    // Odd n gives purchase orders and even n gives invoices, which is why the kind filter expects
    // only the odd numbers 1009, 1007, …, 1001.
    document.kind = n % 2 ? DocumentKind::purchaseOrder : DocumentKind::invoice;
    document.createdAt = at;
    document.language = "de";
    document.customerName = "Zoë Ægir " + std::to_string(n);
    document.customerAddress = "1 Main St\nSpringfield";
    document.customerEmail = "zoe@example.com";
    document.customerPhone = "555-0100";
    document.idNumber = "DL" + std::to_string(n);
    document.birthdate = "01/02/1980";
    document.itemsFrom = "Inherited";
    document.items = {
        {"Gold", "14k", 10.5, "grams", 345.5 + n, "345,50 €", ""},
        {"Silver - Weighted", "Sterling", 2.4, "ozt", 50, "50,00 €", R"({"style":"flatware","share":0.1,"pieces":3})"}};
    document.totalUsd = 395.5 + n;
    document.currency = "EUR";
    document.totalText = "395,50 €";
    document.destination = InvoiceDestination::email;
    // Empty unless n is a multiple of 3 (n = 3 gives "S-3", n = 4 gives ""), so both empty and
    // filled shop numbers are stored.
    document.shopNumber = n % 3 ? "" : "S-" + std::to_string(n);
    document.fileName = "Invoice-" + document.number + ".pdf";
    // The PDF is "%PDF-", then n, then pdfBytes copies of a letter chosen by n % 26; for n = 2 and
    // 2000 bytes that is "%PDF-2" followed by 2000 'c'.
    document.pdf = QByteArray("%PDF-") + QByteArray::number(n) + QByteArray(pdfBytes, char('a' + n % 26));
    return document;
}

// The PRAGMA's answer on a connection of the test's own.
QString pragma(const QString& path, const QString& statement)
{
    QString answer;
    {
        // A connection under its own name, apart from any the journal opens, so the test reads the
        // file as an outside reader would.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test-check"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            // Only the first column of the first row is kept; if opening or the statement fails,
            // the answer stays empty, so comparisons with "ok" or "1" fail. Setting user_version
            // also goes through here, with the answer ignored.
            if (query.exec(statement) && query.next())
                answer = query.value(0).toString();
        }
        db.close();
    }
    // Runs only after the inner block has destroyed db and query; Qt warns if a connection is
    // removed while objects still use it.
    QSqlDatabase::removeDatabase(QStringLiteral("test-check"));
    return answer;
}

unsigned mode(const QString& path)
{
    struct stat status { };
    // Keeps only the permission bits, and gives 0 when stat fails, so a missing file never matches
    // 0600.
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 0777u : 0u;
}

class DocumentJournalTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // The folder "data" does not exist at first, so the mode checks on it test a folder the
    // journal made itself.
    QString path() const { return dir.filePath(QStringLiteral("data/journal.sqlite")); }

    QTemporaryDir dir;
};

TEST_F(DocumentJournalTest, DocumentsAreWrittenPrivatelyAndReadBackWhole)
{
    {
        // The journal is closed when this block ends, so the checks below read through a fresh
        // opening of the file.
        SqliteJournal journal(path());
        for (int n = 0; n < 3; ++n) {
            JournalDocument document = sampleDocument(n, tuesday.addSecs(60 * n));
            // add answers an empty string on success and a message otherwise, and sets the
            // document's id.
            ASSERT_EQ(journal.add(document), QString());
            EXPECT_GT(document.id, 0);
        }
        // Id 2 is the second document added (n = 1), which lands at index 1 in the newest-first
        // list below.
        ASSERT_EQ(journal.setDelivery(2, InvoiceDestination::device, JournalDelivery::kept, tuesday.addSecs(600)),
                  QString());
    }
    // Read by a second opening of the file.
    SqliteJournal journal(path());
    const auto found = journal.find({}, 0, 10, true);
    ASSERT_TRUE(found.ok()) << found.error.toStdString();
    ASSERT_EQ(found.value.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Newest first: index 0 holds n = 2, created 120 s after the others' base time.
        const int n = 2 - static_cast<int>(i); // newest first
        const JournalDocument expected = sampleDocument(n, tuesday.addSecs(60 * n));
        const JournalDocument& read = found.value[i];
        SCOPED_TRACE(n);
        EXPECT_EQ(read.number, expected.number);
        EXPECT_EQ(read.kind, expected.kind);
        EXPECT_EQ(read.createdAt, expected.createdAt);
        EXPECT_EQ(read.language, expected.language);
        EXPECT_EQ(read.customerName, expected.customerName);
        EXPECT_EQ(read.customerAddress, expected.customerAddress);
        EXPECT_EQ(read.customerEmail, expected.customerEmail);
        EXPECT_EQ(read.customerPhone, expected.customerPhone);
        EXPECT_EQ(read.idNumber, expected.idNumber);
        EXPECT_EQ(read.birthdate, expected.birthdate);
        EXPECT_EQ(read.itemsFrom, expected.itemsFrom);
        EXPECT_EQ(read.items, expected.items);
        EXPECT_DOUBLE_EQ(read.totalUsd, expected.totalUsd);
        EXPECT_EQ(read.currency, expected.currency);
        EXPECT_EQ(read.totalText, expected.totalText);
        EXPECT_EQ(read.shopNumber, expected.shopNumber);
        EXPECT_EQ(read.fileName, expected.fileName);
        // The PDF is fetched by id on its own and compared byte for byte.
        EXPECT_EQ(journal.pdf(read.id).value, expected.pdf);
    }
    EXPECT_EQ(found.value[1].destination, InvoiceDestination::device);
    EXPECT_EQ(found.value[1].delivery, JournalDelivery::kept);
    EXPECT_EQ(found.value[1].deliveredAt, tuesday.addSecs(600));
    EXPECT_EQ(found.value[0].delivery, JournalDelivery::pending);
    EXPECT_FALSE(found.value[0].deliveredAt.isValid());
    // No document has id 99, so the answer reports an error.
    EXPECT_FALSE(journal.pdf(99).ok());

    EXPECT_EQ(mode(path()), 0600u);
    EXPECT_EQ(mode(path() + QStringLiteral("-wal")), 0600u);
    EXPECT_EQ(mode(QFileInfo(path()).absolutePath()), 0700u);
    // user_version holds the schema number; a newer one is refused in another test.
    EXPECT_EQ(pragma(path(), QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    EXPECT_EQ(pragma(path(), QStringLiteral("PRAGMA user_version")), QStringLiteral("1"));
}

TEST_F(DocumentJournalTest, SearchesByNameNumberIdDaysAndKindAndTotalsWhatItShows)
{
    SqliteJournal journal(path());
    // Ten documents, one a day from 10 December on.
    for (int n = 0; n < 10; ++n) {
        // Each document lies at 23:59 of day 10 + n, so a range counts its last day only if the
        // whole of that day is included.
        JournalDocument document = sampleDocument(n, QDateTime(QDate(2026, 12, 10 + n), QTime(23, 59)));
        ASSERT_EQ(journal.add(document), QString());
    }
    JournalFilter kindFilter;
    kindFilter.kind = DocumentKind::purchaseOrder;
    JournalFilter days;
    days.from = QDate(2026, 12, 12);
    days.to = QDate(2026, 12, 14);
    JournalFilter oddDays = days;
    oddDays.kind = DocumentKind::purchaseOrder;
    const struct {
        const char* what;
        JournalFilter filter;
        std::vector<std::string> numbers;
    } cases[] = {
        {"everything", {}, {"1009", "1008", "1007", "1006", "1005", "1004", "1003", "1002", "1001", "1000"}},
        {"a part of the name, any case", {"ægir 7", {}, {}, {}}, {"1007"}},
        {"a name's part matches many",
         {"ZOË", {}, {}, {}},
         {"1009", "1008", "1007", "1006", "1005", "1004", "1003", "1002", "1001", "1000"}},
        {"the number", {"1004", {}, {}, {}}, {"1004"}},
        {"the ID number", {"DL3", {}, {}, {}}, {"1003"}},
        {"wildcards are letters", {"%", {}, {}, {}}, {}},
        {"a range of days, both included", days, {"1004", "1003", "1002"}},
        {"a kind", kindFilter, {"1009", "1007", "1005", "1003", "1001"}},
        {"days and kind", oddDays, {"1003"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = journal.find(c.filter, 0, 100);
        ASSERT_TRUE(found.ok());
        std::vector<std::string> numbers;
        double total = 0;
        for (const JournalDocument& document : found.value) {
            numbers.push_back(document.number);
            total += document.totalUsd;
        }
        EXPECT_EQ(numbers, c.numbers);
        // The summary for the same filter must agree with the listing in both count and the sum of
        // totalUsd.
        const auto summary = journal.summarize(c.filter);
        EXPECT_EQ(summary.value.count, static_cast<qint64>(c.numbers.size()));
        EXPECT_DOUBLE_EQ(summary.value.totalUsd, total);
    }
    // Pages follow on from each other.
    const auto second = journal.find({}, 3, 3);
    ASSERT_EQ(second.value.size(), 3u);
    EXPECT_EQ(second.value.front().number, "1006");
    EXPECT_EQ(second.value.back().number, "1004");
}

TEST_F(DocumentJournalTest, AnEmptyFileIsSetUpAndANewerSchemaIsRefusedInWords)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    {
        QFile empty(path());
        // A zero-byte file, which the journal must set up as a new journal.
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    {
        SqliteJournal journal(path());
        EXPECT_EQ(journal.open(), QString());
        JournalDocument document = sampleDocument(1);
        EXPECT_EQ(journal.add(document), QString());
    }
    EXPECT_EQ(pragma(path(), QStringLiteral("PRAGMA user_version")), QStringLiteral("1"));

    // A later Orlix's journal is neither read nor changed.
    pragma(path(), QStringLiteral("PRAGMA user_version=7"));
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are kept to prove that the refused opening and the refused add change nothing.
    const QByteArray before = file.readAll();
    file.close();
    SqliteJournal journal(path());
    const QString error = journal.open();
    EXPECT_TRUE(error.contains(QStringLiteral("newer Orlix"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("schema 7"))) << error.toStdString();
    JournalDocument document = sampleDocument(2);
    EXPECT_FALSE(journal.add(document).isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(DocumentJournalTest, AFileThatIsNoJournalOrAFolderThatCannotBeMadeIsAnErrorInWords)
{
    const QString notADatabase = dir.filePath(QStringLiteral("notes.sqlite"));
    QFile file(notADatabase);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Data that is not a database, and a path beneath it that cannot be a folder; each error must
    // name the folder in native separators.
    file.write(QByteArray(4096, 'x'));
    file.close();
    const QString underAFile = notADatabase + QStringLiteral("/journal.sqlite");
    for (const QString& where : {notADatabase, underAFile}) {
        SCOPED_TRACE(where.toStdString());
        SqliteJournal journal(where);
        const QString error = journal.open();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(QFileInfo(where).absolutePath()))) << error.toStdString();
        JournalDocument document = sampleDocument(1);
        EXPECT_FALSE(journal.add(document).isEmpty());
    }
}

// A writer killed at a random moment leaves a consistent file: every document it reported
// as written is there whole, and the one it was writing is there whole or not at all.
TEST_F(DocumentJournalTest, AWriterKilledAtRandomMomentsLeavesEveryWrittenDocumentWhole)
{
    // Carries over between rounds: the count of whole documents found after the last kill, so the
    // next writer goes on numbering without a gap.
    int written = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        // The child adds documents forever and reports each n through the pipe only after add
        // succeeded; on a failure it ends with 3 or 4, which the WIFSIGNALED check catches.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(reports[0]);
            SqliteJournal journal(path());
            for (int n = written;; ++n) {
                // PDF sizes vary with n % 13, from 20000 up to 20000 + 997 × 12 = 31964 bytes.
                JournalDocument document = sampleDocument(n, tuesday, 20000 + 997 * (n % 13));
                if (!journal.add(document).isEmpty())
                    _exit(3);
                if (write(reports[1], &n, sizeof n) != sizeof n)
                    _exit(4);
            }
        }
        close(reports[1]);
        // Killed after a random count of documents, in the middle of the next one.
        const int killAfter = written + 1 + static_cast<int>(QRandomGenerator::global()->bounded(30));
        int last = -1;
        // Waits until document killAfter − 1 is reported; with 0 … written − 1 from earlier
        // rounds, at least killAfter documents are committed.
        while (last + 1 < killAfter) {
            int n = 0;
            // A short read means the child ended or closed its end before reaching killAfter.
            ASSERT_EQ(read(reports[0], &n, sizeof n), static_cast<ssize_t>(sizeof n)) << "the writer stopped";
            last = n;
        }
        // The moment itself is random: up to a few documents' time later (a fault's moment,
        // not a wait for a result).
        std::this_thread::sleep_for(std::chrono::microseconds(QRandomGenerator::global()->bounded(20000)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(reports[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        // Checked on an outside connection before the journal reopens the file.
        EXPECT_EQ(pragma(path(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        SqliteJournal journal(path());
        const auto found = journal.find({}, 0, 100000, true);
        ASSERT_TRUE(found.ok()) << found.error.toStdString();
        std::set<int> numbers;
        for (const JournalDocument& document : found.value) {
            const int n = std::stoi(document.number) - 1000;
            const JournalDocument expected = sampleDocument(n, tuesday, 20000 + 997 * (n % 13));
            EXPECT_EQ(document.customerName, expected.customerName);
            EXPECT_EQ(document.items, expected.items);
            EXPECT_EQ(journal.pdf(document.id).value, expected.pdf);
            numbers.insert(n);
        }
        // Those reported, and any the writer finished before the kill, without a gap.
        ASSERT_GE(numbers.size(), static_cast<std::size_t>(killAfter));
        EXPECT_EQ(*numbers.begin(), 0);
        // With a set, smallest 0 and largest size − 1 mean exactly 0 … size − 1: twelve numbers
        // give 0 to 11.
        EXPECT_EQ(*numbers.rbegin(), static_cast<int>(numbers.size()) - 1);
        written = static_cast<int>(numbers.size());
    }
}

TEST_F(DocumentJournalTest, AFullDiskFailsTheWriteInWordsAndLosesNothingWritten)
{
    SqliteJournal journal(path());
    JournalDocument first = sampleDocument(1);
    ASSERT_EQ(journal.add(first), QString());
    // The limit allows the WAL file to grow by nothing, then by 64 KiB; the document's 1 MiB PDF
    // fits in neither.
    for (const rlim_t room : {rlim_t(0), rlim_t(64 * 1024)}) {
        SCOPED_TRACE(room);
        QString error;
        {
            // The limit lasts only inside this block, so the later add has room again.
            const testing::FileSizeLimit limit(QFileInfo(path() + QStringLiteral("-wal")).size() + room);
            JournalDocument large = sampleDocument(2, tuesday, 1 << 20);
            error = journal.add(large);
        }
        EXPECT_TRUE(error.startsWith(QStringLiteral("The journal cannot be written"))) << error.toStdString();
    }
    // Room again: the journal goes on, with the first document and without the one refused.
    JournalDocument third = sampleDocument(3);
    ASSERT_EQ(journal.add(third), QString());
    const auto found = journal.find({}, 0, 10, true);
    // Only 1001 and 1003; the refused 1002 left nothing behind.
    ASSERT_EQ(found.value.size(), 2u);
    EXPECT_EQ(found.value[0].number, "1003");
    EXPECT_EQ(found.value[1].number, "1001");
    EXPECT_EQ(found.value[1].items, first.items);
    EXPECT_EQ(pragma(path(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

TEST_F(DocumentJournalTest, OldDocumentsAreCountedThenRemovedWithTheirItems)
{
    SqliteJournal journal(path());
    for (int n = 0; n < 5; ++n) {
        JournalDocument document = sampleDocument(n, tuesday.addDays(n));
        ASSERT_EQ(journal.add(document), QString());
    }
    // Documents at days +0, +1 and +2 are older than the cut; the one at +3 is not, so 1003 is the
    // oldest left.
    const QDateTime cut = tuesday.addDays(3);
    EXPECT_EQ(journal.countOlderThan(cut).value, 3);
    EXPECT_EQ(journal.find({}, 0, 10).value.size(), 5u); // counting removes nothing
    EXPECT_EQ(journal.removeOlderThan(cut).value, 3);
    const auto left = journal.find({}, 0, 10, true);
    ASSERT_EQ(left.value.size(), 2u);
    EXPECT_EQ(left.value[1].number, "1003");
    EXPECT_EQ(left.value[1].items.size(), 2u);
    // Two documents left with two items each give 4 rows: the removed documents' items went with
    // them.
    EXPECT_EQ(pragma(path(), QStringLiteral("SELECT COUNT(*) FROM items")), QStringLiteral("4"));
    EXPECT_EQ(journal.countOlderThan(cut).value, 0);
}

} // namespace
} // namespace orlix
