// The invoice view with a paired shop website (the sample shop over HTTPS on 127.0.0.1):
// the document is posted there and numbered by it; a shop that cannot be reached asks what
// to do, retries with the same idempotency key, and loses nothing when e-mail is chosen.
#include "recording_platform.h"
#include "sample_server_process.h"
#include "screens/calculator_screen.h"
#include "shop/orlix_shop_client.h"
#include "support/recording_secret_store.h"
#include "support/sample_shop_state.h"
#include "support/screen_fixture.h"
#include "support/wait.h"
#include "theme.h"
#include "ui/ui_support.h"
#include "views/invoice_view.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace orlix {
namespace {

using namespace orlix::testing;

constexpr int waitMs = 30000;

class InvoiceShopTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(server.started());
        qputenv("TMPDIR", dir.path().toLocal8Bit());
        platform.printPreview = &preview;
        platform.launcher = &launcher;
        platform.secretStore = &secrets;
        shop.caCertificates = SampleServerProcess::testAuthority();
        ASSERT_NO_FATAL_FAILURE(makeScreen());
        addGoldLine();
        ASSERT_NO_FATAL_FAILURE(showScreen());
    }
    void TearDown() override
    {
        qunsetenv("TMPDIR");
        ScreenFixture::TearDown();
    }

    void pair(const QString& scenario = QString())
    {
        bool paired = false;
        shopClient().pair(server.baseUrl(scenario).toStdString(), "123 456 789",
                          [&paired](const ShopOutcome<ShopPairing>& outcome) {
                              paired = std::holds_alternative<ShopPairing>(outcome);
                          });
        ASSERT_TRUE(ORLIX_WAIT_FOR(paired, waitMs)) << "pairing failed";
    }

    InvoiceView* openAndFill()
    {
        QTest::mouseClick(find<QPushButton>(screen, "cc-invoice"), Qt::LeftButton);
        auto* view = screen->findChild<InvoiceView*>();
        EXPECT_NE(view, nullptr);
        if (!view)
            return nullptr;
        EXPECT_TRUE(ORLIX_WAIT_FOR(view->destination() == InvoiceDestination::orlixShop, waitMs));
        EXPECT_EQ(view->notice(), QStringLiteral("This invoice will be saved in Main Street Gold's records."));
        find<QLineEdit>(view, "invoice-name")->setText(QStringLiteral("Zoë Ægir"));
        find<QLineEdit>(view, "invoice-email")->setText(QStringLiteral("zoe@example.com"));
        find<QLineEdit>(view, "invoice-phone")->setText(QStringLiteral("555-0100"));
        return view;
    }

    nlohmann::ordered_json shopState() const { return sampleShopState(server, waitMs); }

    bool viewOpen() const { return screen->findChild<InvoiceView*>() != nullptr; }
    // The test's own client of the shop, on the screen's store and secrets.
    OrlixShopClient& shopClient()
    {
        if (!client)
            client = std::make_unique<OrlixShopClient>(controller().shopClientConfig());
        return *client;
    }

    SampleServerProcess server {{QStringLiteral("--shop-code"), QStringLiteral("123456789")}};
    RecordingPreview preview;
    RecordingLauncher launcher;
    RecordingSecretStore secrets;
    std::unique_ptr<OrlixShopClient> client;
};

TEST_F(InvoiceShopTest, ThePairedShopKeepsAndNumbersTheDocument)
{
    pair();
    InvoiceView* view = openAndFill();
    ASSERT_NE(view, nullptr);
    const std::string idem = view->idem();
    EXPECT_EQ(idem.size(), 32u);
    QTest::mouseClick(find<QPushButton>(view, "invoice-generate"), Qt::LeftButton);
    EXPECT_NE(screen->findChild<QObject*>(QStringLiteral("invoice-shop-client")), nullptr);
    ASSERT_TRUE(ORLIX_WAIT_FOR(!viewOpen(), waitMs));
    EXPECT_EQ(preview.count, 1);
    EXPECT_EQ(preview.job, QStringLiteral("Invoice-1001.pdf"));
    const auto state = shopState();
    ASSERT_EQ(state["documents"].size(), 1u) << state.dump();
    const std::string payload = state["documents"][0]["payload"].dump();
    EXPECT_NE(payload.find("\"idem\":\"" + idem + "\""), std::string::npos) << payload;
    EXPECT_NE(payload.find("Zoë Ægir"), std::string::npos) << payload;
    EXPECT_FALSE(launcher.draft.has_value());
    // The opening's shop client went with its view: nothing of it (a clock offset, a
    // connection) reaches the next document.
    EXPECT_TRUE(ORLIX_WAIT_FOR(!screen->findChild<QObject*>(QStringLiteral("invoice-shop-client")), waitMs));
}

// Every attempt carries the same body, so the same key; e-mail then numbers the document
// on this computer and opens the draft.
TEST_F(InvoiceShopTest, AShopThatCannotBeReachedAsksAndRetriesWithTheSameKey)
{
    pair(QStringLiteral("shop-skew-always"));
    InvoiceView* view = openAndFill();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(find<QPushButton>(view, "invoice-generate"), Qt::LeftButton);
    ASSERT_TRUE(ORLIX_WAIT_FOR(screen->openDialog() != nullptr, waitMs));
    EXPECT_EQ(screen->openDialog()->title(), QStringLiteral("OrlixShop not reached"));
    EXPECT_TRUE(screen->openDialog()->message().startsWith(
        QStringLiteral("The invoice could not be saved in Sample Gold & Pawn:\n")))
        << screen->openDialog()->message().toStdString();
    QPointer<DialogLayer> first = screen->openDialog();
    first->press(0); // Try again
    // The same question again once the retry has failed too.
    ASSERT_TRUE(
        ORLIX_WAIT_FOR(first.isNull() && screen->openDialog() != nullptr && screen->openDialog()->isVisible(), waitMs));
    std::set<std::string> hashes;
    int attempts = 0;
    const auto state = shopState();
    for (const auto& attempt : state["attempts"]) {
        if (attempt["route"].get<std::string>().find("invoices") != std::string::npos) {
            hashes.insert(attempt["hash"].get<std::string>());
            ++attempts;
        }
    }
    EXPECT_GE(attempts, 2) << state.dump();
    EXPECT_EQ(hashes.size(), 1u) << "a retry sent another body";

    screen->openDialog()->press(1); // E-mail instead
    ASSERT_TRUE(ORLIX_WAIT_FOR(!viewOpen(), waitMs));
    ASSERT_TRUE(launcher.draft.has_value());
    EXPECT_EQ(launcher.draft->subject, QStringLiteral("Invoice #1001 - Main Street Gold"));
    EXPECT_TRUE(launcher.attachmentWhenOpened.startsWith("%PDF-"));
    EXPECT_EQ(shopState()["documents"].size(), 0u);
}

// The shop's site down altogether: "Keep on this device" numbers the document here and shows
// it for printing; nothing is e-mailed.
TEST_F(InvoiceShopTest, WithTheShopDownTheDocumentIsKeptOnThisDevice)
{
    pair();
    std::optional<ShopPairing> down = shopClient().loadPairing();
    ASSERT_TRUE(down.has_value());
    down->site = "https://127.0.0.1:9";
    down->root = "https://127.0.0.1:9/wp-json/"; // nothing listens there
    ASSERT_EQ(shopClient().savePairing(down), QString());
    InvoiceView* view = openAndFill();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(find<QPushButton>(view, "invoice-generate"), Qt::LeftButton);
    ASSERT_TRUE(ORLIX_WAIT_FOR(screen->openDialog() != nullptr, waitMs));
    EXPECT_EQ(screen->openDialog()->title(), QStringLiteral("OrlixShop not reached"));
    screen->openDialog()->press(2); // Keep on this device
    ASSERT_TRUE(ORLIX_WAIT_FOR(!viewOpen(), waitMs));
    EXPECT_EQ(preview.count, 1);
    EXPECT_EQ(preview.job, QStringLiteral("Invoice-1001.pdf"));
    EXPECT_TRUE(preview.shown.startsWith("%PDF-"));
    EXPECT_FALSE(launcher.draft.has_value());
    EXPECT_EQ(screen->openDialog(), nullptr);
}

} // namespace
} // namespace orlix
