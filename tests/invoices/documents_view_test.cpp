// The Documents view over a real journal, driven as a clerk does: the list newest first a
// page at a time, the search, the total of what is shown, and a chosen document shown again,
// saved as a file and exported.
#include "recording_platform.h"
#include "services/journal_export.h"
#include "support/wait.h"
#include "views/documents_view.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace orlix {
namespace {

// Answers every save with the path the test set.
struct SavingChooser : platform::FileChooser {
    void openFile(QWidget*, const QString&, const QStringList&, Chosen done) override { done(std::nullopt); }
    void saveFile(QWidget*, const QString&, const QString& suggested, const QStringList&, Chosen done) override
    {
        suggestions << suggested;
        done(answer);
    }
    std::optional<QString> answer;
    QStringList suggestions;
};

// The first test expects the rows to stay below this count after two pages and to reach it on the
// third, so 2 * pageSize must be less than 450 and 3 * pageSize at least 450.
constexpr int documentCount = 450; // more than two pages

class DocumentsViewTest : public ::testing::Test {
protected:
    // The journal is written once for the whole suite. The tests only filter, read and export it,
    // so every test sees the same 450 rows.
    static void SetUpTestSuite()
    {
        // The folder is held by a raw pointer and deleted in TearDownTestSuite; deleting the
        // QTemporaryDir removes the journal file with it.
        folder = new QTemporaryDir;
        // This journal is local and is closed at the end of this function, before any test opens
        // the same file.
        SqliteJournal journal(folder->filePath(QStringLiteral("journal.sqlite")));
        const QDateTime start(QDate(2026, 11, 1), QTime(9, 0));
        for (int n = 0; n < documentCount; ++n) {
            JournalDocument document;
            document.number = std::to_string(1000 + n);
            // Every third document, where n % 3 == 0, is a pawn ticket: 150 pawn tickets and 300
            // invoices. Document 1012 (n = 12) is the newest pawn ticket of the first day.
            document.kind = n % 3 == 0 ? DocumentKind::pawnTicket : DocumentKind::invoice;
            // The first day runs from n = 0 at 9:00 to n = 14 at 23:00. That is 15 documents, the
            // newest numbered 1014, as the date search case expects.
            document.createdAt = start.addSecs(3600 * n); // an hour apart: about 19 days
            // Document 1007 alone has a non-ASCII name, so the lowercase search "ægir" has exactly
            // one match.
            document.customerName = n == 7 ? "Zoë Ægir" : "Customer " + std::to_string(n);
            document.idNumber = "DL" + std::to_string(n);
            document.customerEmail = "c" + std::to_string(n) + "@example.com";
            document.items = {{"Gold", "14k", 1, "grams", 10, "$10.00", ""}};
            // Every document totals 10 USD, so any shown set sums to 10 × rows; for all 450 that
            // is $4500.00.
            document.totalUsd = 10;
            document.totalText = "$10.00";
            document.fileName = "Invoice-" + document.number + ".pdf";
            // Each PDF ends with its n, so document 1300 (n = 300) holds "%PDF-300".
            document.pdf = "%PDF-" + QByteArray::number(n);
            // An empty string means the add worked. A failed assert here returns from
            // SetUpTestSuite and leaves the journal short.
            ASSERT_EQ(journal.add(document), QString());
        }
    }
    static void TearDownTestSuite() { delete folder; }

    void SetUp() override
    {
        // The plug-ins are set before the view is built, because the view is given &platform. The
        // view is declared after them, so it is destroyed first.
        platform.printPreview = &preview;
        platform.fileChooser = &chooser;
        journal = std::make_unique<SqliteJournal>(folder->filePath(QStringLiteral("journal.sqlite")));
        DocumentsView::Setup setup;
        setup.journal = journal.get();
        setup.platform = &platform;
        // The view's language is German, which is why every expected label below is in German.
        setup.language = "de";
        setup.money = [](double usd) { return QStringLiteral("$%1").arg(usd, 0, 'f', 2); };
        setup.onClose = [this] { ++closed; };
        view = std::make_unique<DocumentsView>(std::move(setup));
        view->resize(700, 500);
        view->show();
        // The wait lets the scrolls and key clicks below reach a window that is actually on
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // Widgets are found by object name. A renamed widget makes find return null, and the test then
    // dereferences null.
    template <typename T> T* find(const char* name) const { return view->findChild<T*>(QString::fromLatin1(name)); }
    QString summary() const { return find<QLabel>("docs-summary")->text(); }
    // Reads the display text. Column 1 holds the document number and column 2 its kind.
    QString cell(int row, int column) const { return view->model().data(view->model().index(row, column)).toString(); }

    static QTemporaryDir* folder;
    std::unique_ptr<SqliteJournal> journal;
    testing::RecordingPreview preview;
    SavingChooser chooser;
    platform::Platform platform;
    std::unique_ptr<DocumentsView> view;
    int closed = 0;
};

QTemporaryDir* DocumentsViewTest::folder = nullptr;

TEST_F(DocumentsViewTest, TheListIsNewestFirstAPageAtATimeWithTheTotalOfAll)
{
    auto* list = find<QTableView>("docs-list");
    EXPECT_EQ(view->model().rowCount(), DocumentListModel::pageSize);
    // Newest first: n = 449 gives 1449. Since 449 % 3 == 2, it is an invoice, shown as "Rechnung".
    EXPECT_EQ(cell(0, 1), QStringLiteral("1449"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("Rechnung"));
    // The summary counts all 450 documents while only one page is loaded.
    EXPECT_EQ(summary(), QStringLiteral("Angezeigte Dokumente: 450, Summe $4500.00"));
    // Scrolling to the end reads the next page, and then the last.
    list->scrollToBottom();
    ASSERT_EVENTUALLY(view->model().rowCount() == 2 * DocumentListModel::pageSize);
    list->scrollToBottom();
    ASSERT_EVENTUALLY(view->model().rowCount() == documentCount);
    EXPECT_EQ(cell(documentCount - 1, 1), QStringLiteral("1000"));
    // canFetchMore on the root index turns false once the oldest document, 1000, is loaded.
    EXPECT_FALSE(view->model().canFetchMore({}));
}

TEST_F(DocumentsViewTest, TheSearchNarrowsTheListAndItsTotal)
{
    auto* search = find<QLineEdit>("docs-search");
    const struct {
        const char* text;
        const char* from;
        const char* to;
        int kind; // the picker's row: 0 all, 3 pawn tickets
        int rows;
        const char* first;
    } cases[] = {
        {"ægir", "", "", 0, 1, "1007"},
        {"1300", "", "", 0, 1, "1300"},
        {"DL12", "", "", 0, 1, "1012"},
        {"", "2026-11-01", "2026-11-01", 0, 15, "1014"}, // 9:00 to 23:00
        {"", "2026-11-01", "2026-11-01", 3, 5, "1012"},
        {"nobody", "", "", 0, 0, ""},
    };
    // Each case sets all four filters, so no case inherits the text, days or kind of the case
    // before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        search->clear();
        QTest::keyClicks(search, QString::fromUtf8(c.text));
        find<QLineEdit>("docs-from")->setText(QString::fromLatin1(c.from));
        find<QLineEdit>("docs-to")->setText(QString::fromLatin1(c.to));
        find<QComboBox>("docs-kind")->setCurrentIndex(c.kind);
        // The count is read at once, without waiting, so the filters must take effect before the
        // setters return.
        ASSERT_EQ(view->model().rowCount(), c.rows);
        if (c.rows > 0) {
            EXPECT_EQ(cell(0, 1), QString::fromLatin1(c.first));
        }
        // For example, 15 rows give "Summe $150.00", and "nobody" gives 0 rows and "$0.00".
        EXPECT_EQ(summary(), QStringLiteral("Angezeigte Dokumente: %1, Summe $%2.00").arg(c.rows).arg(10 * c.rows));
    }
    // A day that does not read is said, and the list stays.
    find<QLineEdit>("docs-from")->setText(QStringLiteral("1.11.2026"));
    EXPECT_EQ(find<QLabel>("docs-status")->text(),
              QStringLiteral("Schreiben Sie die Tage als JJJJ-MM-TT, z. B. 2026-12-15."));
    EXPECT_FALSE(find<QLabel>("docs-status")->isHidden());
}

TEST_F(DocumentsViewTest, AChosenDocumentIsShownSavedAndExportedAgain)
{
    // Searching for 1300 leaves one row. Its n is 300, and 300 % 3 == 0 makes it a pawn ticket,
    // hence "1300,pawn," in the export.
    QTest::keyClicks(find<QLineEdit>("docs-search"), QStringLiteral("1300"));
    auto* list = find<QTableView>("docs-list");
    // Enter on the chosen document shows it again in the print preview.
    list->setFocus();
    list->setCurrentIndex(view->model().index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(preview.count, 1);
    EXPECT_EQ(preview.shown, QByteArray("%PDF-300"));
    EXPECT_EQ(preview.job, QStringLiteral("Invoice-1300.pdf"));
    // The show button on the same row opens the preview a second time.
    find<QPushButton>("docs-show")->click();
    EXPECT_EQ(preview.count, 2);

    QTemporaryDir out;
    chooser.answer = out.filePath(QStringLiteral("again.pdf"));
    find<QPushButton>("docs-save")->click();
    // The suggested save name ends with the document's fileName.
    EXPECT_TRUE(chooser.suggestions.last().endsWith(QStringLiteral("/Invoice-1300.pdf")));
    EXPECT_EQ(testing::readAll(*chooser.answer), QByteArray("%PDF-300"));
    EXPECT_TRUE(find<QLabel>("docs-status")->text().startsWith(QStringLiteral("Gespeichert als ")));

    // The export holds what the search shows.
    chooser.answer = out.filePath(QStringLiteral("shown.csv"));
    find<QPushButton>("docs-export")->click();
    const QString csv = QString::fromUtf8(testing::readAll(*chooser.answer));
    // Two line ends, one for the header and one for the single shown document, prove that only the
    // filtered row is exported.
    EXPECT_EQ(csv.count(QStringLiteral("\r\n")), 2) << csv.toStdString(); // the header and one item
    EXPECT_TRUE(csv.contains(QStringLiteral("\r\n1300,pawn,"))) << csv.toStdString();

    find<QPushButton>("documents-close")->click();
    // onClose has run exactly once.
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace orlix
