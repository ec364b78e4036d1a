// The day's report: the journal's documents as CSV, one row per item, safe to open in a
// spreadsheet; the command line's request for it; and the program writing it without a window.
#include "services/journal_export.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace orlix {
namespace {

// The first row of every export, with the column names in the order each row's fields follow. Like
// each row, it ends with CRLF, and an export of no documents is this row alone.
const QString header = QStringLiteral(
    "number,kind,created_at,customer_name,customer_address,customer_email,customer_phone,id_number,birthdate,"
    "items_from,total_usd,currency,total,destination,shop_number,delivery,delivered_at,item,metal,purity,weight,"
    "unit,value_usd,value,weighted\r\n");

// Builds a purchase order whose fields each test a CSV rule: quotes, a line break and commas that
// force quoting, letters outside ASCII kept as UTF-8, and values opening with =, +, - or @ that a
// spreadsheet would read as formulas.
JournalDocument document(const std::string& number, const QDateTime& at)
{
    JournalDocument d;
    d.number = number;
    d.kind = DocumentKind::purchaseOrder;
    d.createdAt = at;
    d.customerName = "Zoë \"Zee\" Ægir";
    d.customerAddress = "1 Main St\nSpringfield, IL";
    d.customerEmail = "zoe@example.com";
    d.customerPhone = "+1 555 0100";
    d.idNumber = "=HYPERLINK(\"http://x\")";
    d.birthdate = "01/02/1980";
    // Comes out as '@home, unquoted, because it holds nothing else that needs quoting.
    d.itemsFrom = "@home";
    // Each item is metal, purity, weight, unit, dollar value, shown value and the weighted text,
    // and the row's item column numbers them from 1. The dollar value gets two decimals (345.125
    // becomes 345.13, 50 becomes 50.00), while the weight keeps its own digits (10.5).
    d.items = {{"Gold", "14k", 10.5, "grams", 345.125, "€345,13", ""},
               {"Silver - Weighted", "Sterling", 2.4, "ozt", 50, "€50,00", R"({"style":"flatware"})"}};
    d.totalUsd = 395.125;
    d.currency = "EUR";
    // Starts with a minus and holds a comma, so it is written as "'-€395,13": first the
    // apostrophe, then the quotes.
    d.totalText = "-€395,13";
    d.destination = InvoiceDestination::device;
    d.delivery = JournalDelivery::kept;
    d.deliveredAt = at.addSecs(5);
    d.fileName = "Purchase-Order-" + number + ".pdf";
    return d;
}

TEST(JournalCsv, OneRowPerItemQuotedAndSafeInASpreadsheet)
{
    // A time one hour east of UTC, turned into local time, so the expected texts below hold in
    // whatever zone the test machine uses.
    const QDateTime at(QDate(2026, 12, 15), QTime(10, 30), QTimeZone(3600));
    // A second document, an invoice with no items. It still gets one row, with its eight item
    // columns empty.
    JournalDocument empty = document("1002", at.toLocalTime());
    empty.items.clear();
    empty.kind = DocumentKind::invoice;
    const QString csv = QString::fromUtf8(journalCsv({document("1001", at.toLocalTime()), empty}));
    // Times are written as ISO text with the numeric offset of local time. For example, a machine
    // one hour east of UTC gives 2026-12-15T10:30:00+01:00.
    const QString created = at.toLocalTime().toOffsetFromUtc(at.toLocalTime().offsetFromUtc()).toString(Qt::ISODate);
    // The delivery time is written with the creation time's offset.
    const QString delivered =
        at.addSecs(5).toLocalTime().toOffsetFromUtc(at.toLocalTime().offsetFromUtc()).toString(Qt::ISODate);
    // The columns from kind to delivered_at, repeated on every row of a document. shop_number is
    // empty for a document kept on the device, and the phone gets an apostrophe just as the @ and
    // = fields do.
    const QString fields =
        QStringLiteral("purchase_order,%1,\"Zoë \"\"Zee\"\" Ægir\",\"1 Main St\nSpringfield, IL\","
                       "zoe@example.com,'+1 555 0100,\"'=HYPERLINK(\"\"http://x\"\")\",01/02/1980,'@home,"
                       "395.13,EUR,\"'-€395,13\",device,,kept,%2,")
            .arg(created, delivered);
    // One row per item, each repeating the document's columns, then the itemless invoice with
    // seven commas for its eight empty item columns.
    EXPECT_EQ(
        csv,
        header + QStringLiteral("1001,") + fields + QStringLiteral("1,Gold,14k,10.5,grams,345.13,\"€345,13\",\r\n") +
            QStringLiteral("1001,") + fields +
            QStringLiteral(
                "2,Silver - Weighted,Sterling,2.4,ozt,50.00,\"€50,00\",\"{\"\"style\"\":\"\"flatware\"\"}\"\r\n") +
            QStringLiteral("1002,") +
            QString(fields).replace(QStringLiteral("purchase_order"), QStringLiteral("invoice")) +
            QStringLiteral(",,,,,,,\r\n"));
    EXPECT_EQ(journalCsv({}), header.toUtf8());
}

// Each case gives the arguments, whether a request results, the refusal text and the output path.
// Arguments without the export option, such as the platform ones, give neither a request nor a
// refusal.
TEST(DayExport, TheCommandLineAsksForADayInCsv)
{
    const struct {
        std::vector<std::string> arguments;
        bool asked;
        const char* refusal;
        const char* out;
    } cases[] = {
        {{}, false, "", ""},
        {{"-platform", "offscreen"}, false, "", ""},
        {{"--export-day", "2026-12-15", "--format", "csv"}, true, "", ""},
        {{"--out", "/tmp/day.csv", "--export-day", "2026-12-15"}, true, "", "/tmp/day.csv"},
        {{"--export-day", "2026-12-32"}, false, "\"2026-12-32\" is not a day written as YYYY-MM-DD", ""},
        {{"--export-day", "15.12.2026"}, false, "\"15.12.2026\" is not a day written as YYYY-MM-DD", ""},
        {{"--export-day", "2026-12-15", "--format", "xls"}, false, "the format \"xls\" is not known; \"csv\" is", ""},
        {{"--export-day"}, false, "the option \"--export-day\" needs a value", ""},
        {{"--out", "day.csv"}, false, "--format and --out go with --export-day", ""},
    };
    for (const auto& c : cases) {
        const DayExportRequest request = dayExportFromArguments(c.arguments);
        // Names the case by its refusal, which is empty for the accepted cases.
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(request.request.has_value(), c.asked);
        EXPECT_EQ(request.refusal.toStdString(), c.refusal);
        // Every accepted case asks for 15 December 2026. The output path is empty unless --out was
        // given, whatever order the options come in.
        if (request.request) {
            EXPECT_EQ(request.request->day, QDate(2026, 12, 15));
            EXPECT_EQ(request.request->out.toStdString(), c.out);
        }
    }
}

// A temporary folder holding a journal with documents from three days around the day asked for.
class DayExportFromJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The journal sits at <data>/Brackenlow/Orlix/journal.sqlite, so the host program test can
        // point XDG_DATA_HOME at dir/data and find it.
        SqliteJournal journal(journalPath());
        // The day before, two documents of the day (written out of order) and the day after.
        for (const auto& [number, day, hour] : {std::tuple {"0999", 14, 23}, std::tuple {"1001", 15, 17},
                                                std::tuple {"1000", 15, 0}, std::tuple {"1002", 16, 0}}) {
            // Times are local. 23:00 on the 14th and midnight on the 16th lie just outside the
            // day, and midnight on the 15th lies just inside it.
            JournalDocument entry = document(number, QDateTime(QDate(2026, 12, day), QTime(hour, 0)));
            // add answers an empty text once the document is stored.
            ASSERT_EQ(journal.add(entry), QString());
        }
    }
    QString journalPath() const { return dir.filePath(QStringLiteral("data/Brackenlow/Orlix/journal.sqlite")); }
    // The day's two documents as the export must give them, oldest first: 1000 before 1001, even
    // though 1001 was written first.
    QString expectedDay() const
    {
        return QString::fromUtf8(journalCsv({document("1000", QDateTime(QDate(2026, 12, 15), QTime(0, 0))),
                                             document("1001", QDateTime(QDate(2026, 12, 15), QTime(17, 0)))}));
    }

    QTemporaryDir dir;
};

TEST_F(DayExportFromJournal, TheDaysDocumentsOldestFirstToAPrivateFile)
{
    SqliteJournal journal(journalPath());
    const QString out = dir.filePath(QStringLiteral("day.csv"));
    QByteArray standardOutput;
    // Given a path, writeDayExport writes the CSV there, leaves standard output alone and answers
    // an empty text.
    ASSERT_EQ(writeDayExport(journal, {QDate(2026, 12, 15), "csv", out}, standardOutput), QString());
    EXPECT_TRUE(standardOutput.isEmpty());
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), expectedDay());
    struct stat status { };
    ASSERT_EQ(stat(QFile::encodeName(out).constData(), &status), 0);
    // Only the owner may read and write the file. The mask keeps the permission bits and drops the
    // file type bits.
    EXPECT_EQ(status.st_mode & 0777u, 0600u);

    // With no path the CSV goes to standard output, which was empty before, so it must hold
    // exactly one day.
    ASSERT_EQ(writeDayExport(journal, {QDate(2026, 12, 15), "csv", {}}, standardOutput), QString());
    EXPECT_EQ(QString::fromUtf8(standardOutput), expectedDay());
    const QString unwritable = dir.filePath(QStringLiteral("missing/day.csv"));
    // A folder that does not exist makes the export fail with a message that starts with the path
    // in the platform's separators.
    EXPECT_TRUE(writeDayExport(journal, {QDate(2026, 12, 15), "csv", unwritable}, standardOutput)
                    .startsWith(QDir::toNativeSeparators(unwritable)));
}

#ifdef ORLIX_HOST_PROGRAM
// The program as a scheduled job runs it: no display, the user's data folder, the CSV on its
// standard output; a journal that is not there is said so, with a failing exit code.
TEST_F(DayExportFromJournal, TheProgramWritesTheDayWithoutAWindow)
{
    // Starts the program with the given data folder and no display variables, waits up to a
    // minute, and answers its exit code, or -1 if it crashed.
    const auto run = [this](const QString& dataHome, const QStringList& arguments, QByteArray& out, QByteArray& err) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Without QT_QPA_PLATFORM the environment gives no platform hint, so the program must
        // manage without a window on its own.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ORLIX_HOST_PROGRAM), arguments);
        EXPECT_TRUE(program.waitForFinished(60000));
        out = program.readAllStandardOutput();
        err = program.readAllStandardError();
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    };
    QByteArray out;
    QByteArray err;
    // With the journal present, the exit code is 0 and the day's CSV is all that reaches standard
    // output.
    EXPECT_EQ(run(dir.filePath(QStringLiteral("data")), {QStringLiteral("--export-day"), QStringLiteral("2026-12-15")},
                  out, err),
              0)
        << err.toStdString();
    EXPECT_EQ(QString::fromUtf8(out), expectedDay());

    // A data folder with no journal gives exit code 1 and nothing on standard output, and looking
    // for the journal must not create it.
    EXPECT_EQ(run(dir.filePath(QStringLiteral("nowhere")),
                  {QStringLiteral("--export-day"), QStringLiteral("2026-12-15"), QStringLiteral("--format"),
                   QStringLiteral("csv")},
                  out, err),
              1);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(err.startsWith("There is no journal of documents at ")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("nowhere/Brackenlow/Orlix/journal.sqlite"))));

    // A day written in another form is refused with exit code 2 and the parser's refusal on
    // standard error.
    EXPECT_EQ(run(dir.filePath(QStringLiteral("data")), {QStringLiteral("--export-day"), QStringLiteral("12/15/2026")},
                  out, err),
              2);
    EXPECT_EQ(err, "\"12/15/2026\" is not a day written as YYYY-MM-DD\n");
}
#endif

} // namespace
} // namespace orlix
