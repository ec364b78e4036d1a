// The journal of documents on the calculator: the header's Documents button opens the view
// where a journal is kept, and the setup view's retention counts old documents before it
// removes them.
#include "support/screen_fixture.h"
#include "support/wait.h"
#include "ui_support.h"
#include "views/documents_view.h"
#include "views/setup_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orlix;
using namespace orlix::testing;

namespace {

class JournalScreenTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        // Each test gets its own journal file inside dir, so dir must be usable before the journal
        // is opened there.
        ASSERT_TRUE(dir.isValid());
        // The fixture owns this journal. A test hands it to the screen by assigning kept.get() to
        // journal before openScreen; the first test never does this.
        kept = std::make_unique<SqliteJournal>(dir.filePath(QStringLiteral("journal.sqlite")));
        // Made 40, 20 and 5 days ago.
        for (const int days : {40, 20, 5}) {
            JournalDocument document;
            // The document numbers come from the ages: 1040, 1020 and 1005. Each seeded document
            // therefore has its own number.
            document.number = std::to_string(1000 + days);
            document.customerName = "Customer";
            // Ages are measured from the screen services' own clock. With 40, 20 and 5 days, a
            // 10-day retention catches two documents and a 30-day retention catches one.
            document.createdAt = services.clock.now().addDays(-days);
            // add reports a failure as message text, so any message stops the setup here.
            ASSERT_EQ(kept->add(document), QString());
        }
    }
    void TearDown() override
    {
        // journal holds a raw pointer into kept, so the fixture is torn down before the journal it
        // points to is released.
        ScreenFixture::TearDown();
        kept.reset();
    }
    // summarize with an empty filter counts every document in the journal. It shows whether a
    // press removed anything.
    qint64 documents() const { return kept->summarize({}).value.count; }

    std::unique_ptr<SqliteJournal> kept;
};

TEST_F(JournalScreenTest, WithoutAJournalThereIsNoDocumentsButtonNorRetention)
{
    openScreen();
    auto* button = screen->findChild<QPushButton*>(QStringLiteral("header-documents"));
    ASSERT_NE(button, nullptr);
    // The button is still built but hidden, while the retention field below is not created at all.
    EXPECT_TRUE(button->isHidden());
    auto* setup = openFromHeader<SetupView>("header-setup");
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->findChild<QLineEdit*>(QStringLiteral("setup-keep-docs")), nullptr);
}

TEST_F(JournalScreenTest, TheHeaderOpensTheDocumentsAndEscapeClosesThem)
{
    journal = kept.get();
    openScreen();
    auto* view = openFromHeader<DocumentsView>("header-documents");
    ASSERT_NE(view, nullptr);
    // One row for each of the three seeded documents.
    EXPECT_EQ(view->model().rowCount(), 3);
    EXPECT_TRUE(state().isOpen(CalculatorView::Documents));
    auto* search = view->findChild<QLineEdit*>(QStringLiteral("docs-search"));
    ASSERT_NE(search, nullptr);
    QTest::keyClick(search, Qt::Key_Escape);
    // The view closes asynchronously, so the test waits for it to disappear before it checks the
    // state flag.
    ASSERT_EVENTUALLY(screen->findChild<DocumentsView*>() == nullptr);
    EXPECT_FALSE(state().isOpen(CalculatorView::Documents));
}

TEST_F(JournalScreenTest, OldDocumentsAreCountedFirstAndRemovedOnTheSecondPress)
{
    journal = kept.get();
    openScreen();
    auto* setup = openFromHeader<SetupView>("header-setup");
    ASSERT_NE(setup, nullptr);
    auto* days = setup->findChild<QLineEdit*>(QStringLiteral("setup-keep-docs"));
    auto* remove = setup->findChild<QPushButton*>(QStringLiteral("setup-remove-old"));
    auto* status = setup->findChild<QLabel*>(QStringLiteral("setup-remove-status"));
    ASSERT_TRUE(days && remove && status);
    // Zero days means documents are kept for good, so the first press only reports and removes
    // nothing.
    EXPECT_EQ(days->text(), QStringLiteral("0"));
    remove->click(); // kept for good: nothing to count
    EXPECT_EQ(status->text(), QStringLiteral("Documents are kept for good: enter a number of days first."));

    // Selecting first makes the typed text replace the 0; otherwise the field would read 010.
    days->selectAll();
    QTest::keyClicks(days, QStringLiteral("10"));
    remove->click();
    // The 40- and 20-day documents are older than 10 days; the 5-day one is not.
    EXPECT_EQ(status->text(),
              QStringLiteral("Documents older than 10 days: 2. Press the button again to remove "
                             "them for good."));
    EXPECT_EQ(remove->text(), QStringLiteral("Remove now (2)"));
    EXPECT_EQ(documents(), 3); // counting removes nothing
    // Another number of days asks for a new count.
    days->selectAll();
    QTest::keyClicks(days, QStringLiteral("30"));
    // Editing the days drops the armed count of 2, so a second press cannot remove using the old
    // number of days.
    EXPECT_EQ(remove->text(), QStringLiteral("Remove older documents…"));
    remove->click();
    EXPECT_EQ(remove->text(), QStringLiteral("Remove now (1)"));
    // The second press with the same days removes what was counted: only the 40-day document.
    remove->click();
    EXPECT_EQ(status->text(), QStringLiteral("Documents removed from the journal: 1."));
    EXPECT_EQ(documents(), 2);

    QTest::mouseClick(setup->findChild<QPushButton*>(QStringLiteral("setup-exit")), Qt::LeftButton);
    ASSERT_EVENTUALLY(screen->findChild<SetupView*>() == nullptr);
    // The entered 30 days reaches the state once setup is left through its exit button.
    EXPECT_EQ(state().keepDocumentsDays, 30);
}

} // namespace
