// The invoice workflow without widgets: a whole document from the form to its delivery,
// numbered by the sample shop website over HTTPS on 127.0.0.1 or by the local counter; a shop
// that cannot be reached is asked about, retried with the same key, or left for e-mail or
// this device. The document is "drawn" by a recording writer, so the test sees the record.

#include "base/conversions.h"
#include "controllers/invoice_workflow.h"
#include "sample_server_process.h"
#include "shop/orlix_shop_client.h"
#include "support/recording_secret_store.h"
#include "support/sample_shop_state.h"
#include "support/settable_clock.h"
#include "support/wait.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace orlix {
namespace {

using testing::RecordingSecretStore;
using testing::SampleServerProcess;
using Step = InvoiceWorkflow::Step;

// Upper bound for every asynchronous wait in these tests: a step that is not reached within 30 s
// fails the test instead of hanging it.
constexpr int waitMs = 30000;

// Each test gets a fresh temporary folder for the preferences file and the journal, a sample
// server process started with a shop code, a recording secret store, a settable clock and a
// renderer that records what it draws. One shop client is shared by pair() and every workflow the
// test opens, so a pairing saved through it is the pairing those workflows see.
class InvoiceWorkflowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT inside SetUp stops the test body from running when the folder or the server is
        // not usable.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(server.started());
    }

    // Each call builds a new Preferences over the same file, so a value written through one copy
    // (as the counter tests do) is read by the workflow's own copy.
    Preferences preferences() const { return Preferences(dir.filePath(QStringLiteral("Orlix.conf"))); }

    OrlixShopClient* shop()
    {
        if (!client) {
            ShopClientConfig config;
            config.secretStore = &secrets;
            config.preferences = preferences();
            config.clock = &clock;
            config.caCertificates = SampleServerProcess::testAuthority();
            client = std::make_unique<OrlixShopClient>(config);
        }
        return client.get();
    }

    // A scenario name picks a server behaviour through the base URL; an empty one gives the
    // default behaviour, where the shop accepts documents.
    void pair(const QString& scenario = QString())
    {
        bool paired = false;
        // The grouped code has the same digits as the code the server was started with.
        shop()->pair(server.baseUrl(scenario).toStdString(), "123 456 789",
                     [&paired](const ShopOutcome<ShopPairing>& outcome) {
                         // Any outcome other than a ShopPairing leaves paired false, so the wait
                         // times out and the test fails with "pairing failed".
                         paired = std::holds_alternative<ShopPairing>(outcome);
                     });
        ASSERT_TRUE(ORLIX_WAIT_FOR(paired, waitMs)) << "pairing failed";
    }

    // A workflow for one document of kind, with a filled form; started and its settings read.
    std::unique_ptr<InvoiceWorkflow> open(DocumentKind kind = DocumentKind::invoice, const std::string& language = "en",
                                          std::optional<SpotPricesUsed> spotPrices = std::nullopt)
    {
        InvoiceInputs inputs;
        inputs.spotPrices = std::move(spotPrices);
        inputs.kind = kind;
        inputs.language = language;
        // A single item priced 345.5, with the total equal to it, so every document carries one
        // line.
        inputs.items = {ComboItem {"Gold", "14k", 10.0, "grams", 345.5, {}, {}}};
        inputs.total = 345.5;
        inputs.companyName = "Main Street Gold";
        inputs.formatMoney = [](double usd) { return formatCurrency("$", usd); }; // as the calculator, in any locale
        InvoiceWorkflowServices services;
        services.preferences = preferences();
        // The client is reached through a callback, so it is only created when a workflow asks for
        // it.
        services.shopClient = [this] { return shop(); };
        // Each drawn document is recorded, and its PDF bytes are "%PDF-" followed by the title.
        // For example, the title "INVOICE  #1001" gives "%PDF-INVOICE  #1001", and a delivery's
        // PDF can be compared against that. The empty QString is the render error, and empty means
        // success.
        services.render = [this](const InvoiceDoc& doc) {
            drawn.push_back(doc);
            return RenderedDocument {QByteArray("%PDF-") + QByteArray::fromStdString(doc.title()), QString()};
        };
        // fits and the journal pointer are taken when open() runs, so a test must set them before
        // it calls open(). The fixture keeps ownership of the journal.
        services.fits = fits;
        services.journal = journal.get();
        services.clock = &clock;
        auto workflow = std::make_unique<InvoiceWorkflow>(std::move(inputs), std::move(services));
        // The spy is connected before start() so that an emission made during start() is not
        // missed.
        QSignalSpy loaded(workflow.get(), &InvoiceWorkflow::formChanged);
        workflow->start();
        EXPECT_TRUE(ORLIX_WAIT_FOR(loaded.count() > 0, waitMs)) << "the settings were never read";
        // The form is filled only after the settings have loaded. The e-mail has spaces at both
        // ends to show that the workflow trims it. The birth date and the items-from field are
        // filled so that purchase orders and pawn tickets also pass the form check.
        InvoiceForm& form = workflow->editForm();
        form.name = "Zoë Ægir";
        form.email = " zoe@example.com ";
        form.phone = "555-0100";
        form.birthdate = "01/02/1980";
        form.itemsFrom = "Inherited";
        return workflow;
    }

    // The shop's attempts to create a document, by the hash of their bodies.
    std::pair<int, std::set<std::string>> invoiceAttempts()
    {
        // Only requests whose route contains "invoices" are counted. The set keeps distinct body
        // hashes, so a retry with an identical body raises the count but not the set size: two
        // tries of one body give {2, {h}}.
        int attempts = 0;
        std::set<std::string> hashes;
        const auto state = testing::sampleShopState(server, waitMs);
        for (const auto& attempt : state["attempts"]) {
            if (attempt["route"].get<std::string>().find("invoices") != std::string::npos) {
                hashes.insert(attempt["hash"].get<std::string>());
                ++attempts;
            }
        }
        return {attempts, hashes};
    }

    // Members are destroyed in reverse order, so the journal and the client go before the clock,
    // the secret store, the server and the folder they rely on.
    QTemporaryDir dir;
    // The server's shop code is the one that pair() sends.
    SampleServerProcess server {{QStringLiteral("--shop-code"), QStringLiteral("123456789")}};
    RecordingSecretStore secrets;
    testing::SettableClock clock;
    std::unique_ptr<OrlixShopClient> client;
    std::vector<InvoiceDoc> drawn;
    std::function<bool(const InvoiceDoc&)> fits; // none: the fit is not checked
    std::unique_ptr<SqliteJournal> journal;      // none: documents are not kept
};

// Unpaired, documents go by e-mail and the local counter numbers them.
TEST_F(InvoiceWorkflowTest, WithoutAShopTheDocumentIsNumberedHereAndEMailed)
{
    // Two openings in one test show that the local counter moves on: the first document gets 1001
    // and the next 1002.
    for (const std::string expected : {"1001", "1002"}) {
        auto workflow = open();
        // Unpaired, the destination is e-mail, and the notice names both the customer and the
        // company.
        EXPECT_EQ(workflow->destination(), InvoiceDestination::email);
        EXPECT_EQ(workflow->notice(), "This invoice will be e-mailed to you and to Main Street Gold.");
        QSignalSpy delivered(workflow.get(), &InvoiceWorkflow::deliver);
        QSignalSpy finished(workflow.get(), &InvoiceWorkflow::finished);
        // On a valid form, next() moves to Busy at once. Numbering, drawing and the deliver signal
        // follow asynchronously.
        workflow->next();
        EXPECT_EQ(workflow->step(), Step::Busy);
        ASSERT_TRUE(ORLIX_WAIT_FOR(delivered.count() == 1, waitMs));
        // The delivery is the first argument of the first deliver emission.
        const auto delivery = delivered.at(0).at(0).value<DocumentDelivery>();
        EXPECT_EQ(delivery.number, expected);
        EXPECT_TRUE(delivery.email);
        EXPECT_EQ(delivery.recipients, QStringList {QStringLiteral("zoe@example.com")});
        EXPECT_EQ(delivery.fileName.toStdString(), "Invoice-" + expected + ".pdf");
        EXPECT_EQ(delivery.pdf, QByteArray::fromStdString("%PDF-INVOICE  #" + expected));
        // An empty error reports that the hand-over worked. finished is emitted synchronously,
        // with an empty reason, which is why it is checked without waiting.
        workflow->delivered(QString());
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.at(0).at(0).toString(), QString());
        EXPECT_TRUE(workflow->isFinished());
        workflow->next(); // one document per opening
        EXPECT_EQ(delivered.count(), 1);
    }
    // Each opening drew exactly one document, and the e-mail printed on it is the trimmed one.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].customerEmail, "zoe@example.com");
    EXPECT_EQ(drawn[0].kind, DocumentKind::invoice);
}

// Each document made lands in the journal with what its page shows, its PDF and where it went.
TEST_F(InvoiceWorkflowTest, EveryDocumentMadeIsKeptInTheJournalWithHowItWent)
{
    // The journal must exist before open(), because the services take its pointer then.
    journal = std::make_unique<SqliteJournal>(dir.filePath(QStringLiteral("journal.sqlite")));
    // Unpaired and e-mailed, numbered here.
    auto mailed = open();
    QSignalSpy mailedDelivery(mailed.get(), &InvoiceWorkflow::deliver);
    mailed->next();
    ASSERT_TRUE(ORLIX_WAIT_FOR(mailedDelivery.count() == 1, waitMs));
    // The entry can already be found while deliver is being handled, before delivered() is called.
    auto found = journal->find({}, 0, 10, true);
    ASSERT_EQ(found.value.size(), 1u) << found.error.toStdString();
    EXPECT_EQ(found.value[0].delivery, JournalDelivery::pending); // written before it is handed over
    mailed->delivered(QString());
    // Paired: the shop numbers it and it is shown.
    pair();
    auto posted = open(DocumentKind::pawnTicket);
    QSignalSpy postedDelivery(posted.get(), &InvoiceWorkflow::deliver);
    posted->next();
    ASSERT_TRUE(ORLIX_WAIT_FOR(postedDelivery.count() == 1, waitMs));
    // A non-empty error from delivered() is recorded in the journal as a failed delivery.
    posted->delivered(QStringLiteral("no printer"));

    found = journal->find({}, 0, 10, true);
    ASSERT_EQ(found.value.size(), 2u);
    // In this listing the later document comes first, so the pawn ticket is at index 0 and the
    // invoice at index 1.
    const JournalDocument& pawn = found.value[0];
    const JournalDocument& invoice = found.value[1];
    EXPECT_EQ(invoice.number, "1001");
    EXPECT_EQ(invoice.kind, DocumentKind::invoice);
    EXPECT_EQ(invoice.createdAt, clock.now()); // the time as the workflow's clock gives it
    EXPECT_EQ(invoice.customerName, "Zoë Ægir");
    EXPECT_EQ(invoice.customerEmail, "zoe@example.com"); // trimmed, as printed
    EXPECT_EQ(invoice.birthdate, "01/02/1980");
    const std::string money = formatCurrency("$", 345.5); // as the test's formatter writes it
    EXPECT_EQ(invoice.items, (std::vector<JournalItem> {{"Gold", "14k", 10.0, "grams", 345.5, money, ""}}));
    EXPECT_EQ(invoice.totalText, money);
    EXPECT_EQ(invoice.destination, InvoiceDestination::email);
    EXPECT_EQ(invoice.delivery, JournalDelivery::emailed);
    // A locally numbered document has no shop number. The shop-numbered pawn ticket's number
    // equals its shop number.
    EXPECT_EQ(invoice.shopNumber, "");
    // The journal keeps exactly the bytes that were handed over for delivery.
    EXPECT_EQ(journal->pdf(invoice.id).value, mailedDelivery.at(0).at(0).value<DocumentDelivery>().pdf);
    EXPECT_EQ(pawn.kind, DocumentKind::pawnTicket);
    EXPECT_EQ(pawn.destination, InvoiceDestination::orlixShop);
    EXPECT_EQ(pawn.shopNumber, pawn.number);
    EXPECT_EQ(pawn.fileName, "Pawn-Ticket-" + pawn.number + ".pdf");
    EXPECT_EQ(pawn.delivery, JournalDelivery::failed);
    EXPECT_EQ(journal->pdf(pawn.id).value, postedDelivery.at(0).at(0).value<DocumentDelivery>().pdf);
}

// A journal that cannot be written makes nothing: the alert says why in the buyer's
// language, the form keeps everything, and the number is never given to another document.
TEST_F(InvoiceWorkflowTest, AJournalThatCannotBeWrittenKeepsTheForm)
{
    // A plain file named "blocker" stands where the journal's folder would have to be, so opening
    // blocker/journal.sqlite cannot succeed.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    journal = std::make_unique<SqliteJournal>(dir.filePath(QStringLiteral("blocker/journal.sqlite")));
    // German is chosen so the alert's language is checked against the buyer's language and not the
    // default one.
    auto workflow = open(DocumentKind::invoice, "de");
    QSignalSpy alerts(workflow.get(), &InvoiceWorkflow::alert);
    QSignalSpy delivered(workflow.get(), &InvoiceWorkflow::deliver);
    QSignalSpy finished(workflow.get(), &InvoiceWorkflow::finished);
    workflow->next();
    ASSERT_TRUE(ORLIX_WAIT_FOR(alerts.count() == 1, waitMs));
    // The alert's arguments are a title, a message and an optional form field. The message also
    // carries the failing path.
    EXPECT_EQ(alerts.at(0).at(0).toString(), QStringLiteral("Dokumentenjournal"));
    const QString message = alerts.at(0).at(1).toString();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Das Dokument (Rechnung) konnte nicht ins Dokumentenjournal")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("blocker"))) << message.toStdString();
    // After the failure the workflow is back at Form, with everything that was typed.
    EXPECT_EQ(workflow->step(), Step::Form);
    EXPECT_FALSE(workflow->isFinished());
    EXPECT_EQ(workflow->form().name, "Zoë Ægir");
    EXPECT_EQ(delivered.count(), 0);
    EXPECT_EQ(finished.count(), 0);

    // A writable journal in the same folder, for a second workflow.
    journal = std::make_unique<SqliteJournal>(dir.filePath(QStringLiteral("journal.sqlite")));
    auto again = open();
    QSignalSpy next(again.get(), &InvoiceWorkflow::deliver);
    again->next();
    ASSERT_TRUE(ORLIX_WAIT_FOR(next.count() == 1, waitMs));
    // 1001 went to the failed attempt and is not reused, so the next document gets 1002, in both
    // the delivery and the journal.
    EXPECT_EQ(next.at(0).at(0).value<DocumentDelivery>().number, "1002");
    EXPECT_EQ(journal->find({}, 0, 10).value.at(0).number, "1002");
}

// The form's first fault is named with its field, and nothing is numbered or drawn.
TEST_F(InvoiceWorkflowTest, AFormAlertNamesItsFieldAndMakesNothing)
{
    // Each case gives a kind, whether the document becomes a purchase order, one change that
    // spoils the form, and the field and message expected. An empty message means the change must
    // raise no alert.
    struct Case {
        DocumentKind kind;
        bool purchaseOrder;
        std::function<void(InvoiceForm&)> spoil;
        FormField field;
        QString message;
    };
    // The second case clears the birth date on a plain invoice, which needs none, so that document
    // goes through. Its field entry is never compared.
    const Case cases[] = {
        {DocumentKind::invoice, false, [](InvoiceForm& f) { f.email = "zoe@"; }, FormField::email,
         QStringLiteral("Please enter a valid email address.")},
        {DocumentKind::invoice, false, [](InvoiceForm& f) { f.birthdate.clear(); }, FormField::name, QString()},
        {DocumentKind::invoice, true, [](InvoiceForm& f) { f.birthdate = " "; }, FormField::birthdate,
         QStringLiteral("Customer Birthdate is required for a Purchase Order.")},
        {DocumentKind::pawnTicket, false, [](InvoiceForm& f) { f.itemsFrom.clear(); }, FormField::itemsFrom,
         QStringLiteral("Items Purchased Came From is required for a Pawn Ticket.")},
    };
    for (const Case& c : cases) {
        auto workflow = open(c.kind);
        // The purchase-order switch comes before the spoiling change, because the kind decides
        // which fields are required.
        workflow->setPurchaseOrder(c.purchaseOrder);
        c.spoil(workflow->editForm());
        QSignalSpy alerts(workflow.get(), &InvoiceWorkflow::alert);
        QSignalSpy delivered(workflow.get(), &InvoiceWorkflow::deliver);
        // The form check runs synchronously inside next(), so the alerts are counted without
        // waiting.
        workflow->next();
        if (c.message.isEmpty()) { // an invoice asks no birth date
            EXPECT_EQ(alerts.count(), 0);
            ASSERT_TRUE(ORLIX_WAIT_FOR(delivered.count() == 1, waitMs));
            continue;
        }
        ASSERT_EQ(alerts.count(), 1) << c.message.toStdString();
        EXPECT_EQ(alerts.at(0).at(1).toString(), c.message);
        // The third alert argument names the field that fails first.
        EXPECT_EQ(alerts.at(0).at(2).value<std::optional<FormField>>(), c.field);
        EXPECT_EQ(workflow->step(), Step::Form);
    }
    // Only the invoice without a birth date was drawn. The three refused forms drew nothing.
    EXPECT_EQ(drawn.size(), 1u);
}

TEST_F(InvoiceWorkflowTest, SignatureAndPhotoGoIntoThePurchaseOrder)
{
    // A purchase order that collects a signature passes through Form, Signature and Photo before
    // it is numbered and drawn.
    auto workflow = open();
    workflow->setPurchaseOrder(true);
    EXPECT_EQ(workflow->kind(), DocumentKind::purchaseOrder);
    workflow->editForm().collectSignature = true;
    QSignalSpy missing(workflow.get(), &InvoiceWorkflow::signatureMissing);
    QSignalSpy delivered(workflow.get(), &InvoiceWorkflow::deliver);
    workflow->next();
    ASSERT_EQ(workflow->step(), Step::Signature);
    // An empty signature is refused with signatureMissing, and the workflow stays at Signature.
    workflow->signatureDone(QByteArray());
    EXPECT_EQ(missing.count(), 1);
    EXPECT_EQ(workflow->step(), Step::Signature);
    // Before anything is signed, back() returns to the form and reports true.
    EXPECT_TRUE(workflow->back());
    EXPECT_EQ(workflow->step(), Step::Form);
    workflow->next();
    // A non-empty signature moves on to Photo.
    workflow->signatureDone("PNG");
    ASSERT_EQ(workflow->step(), Step::Photo);
    EXPECT_FALSE(workflow->back()); // no way back once signed
    // The photo completes the steps. The document is then numbered locally (1001) and drawn with
    // both images.
    workflow->photoDone(QByteArray("JPEG"));
    ASSERT_TRUE(ORLIX_WAIT_FOR(delivered.count() == 1, waitMs));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].kind, DocumentKind::purchaseOrder);
    EXPECT_EQ(drawn[0].signaturePng, QByteArray("PNG"));
    EXPECT_EQ(drawn[0].photo, QByteArray("JPEG"));
    EXPECT_EQ(delivered.at(0).at(0).value<DocumentDelivery>().fileName, QStringLiteral("Purchase-Order-1001.pdf"));
}

TEST_F(InvoiceWorkflowTest, ThePairedShopNumbersTheDocument)
{
    // Once paired, the shop is the destination and the shop gives the number.
    pair();
    auto workflow = open(DocumentKind::pawnTicket);
    EXPECT_EQ(workflow->destination(), InvoiceDestination::orlixShop);
    QSignalSpy status(workflow.get(), &InvoiceWorkflow::statusChanged);
    QSignalSpy delivered(workflow.get(), &InvoiceWorkflow::deliver);
    workflow->next();
    ASSERT_TRUE(ORLIX_WAIT_FOR(delivered.count() == 1, waitMs));
    // statusChanged reported the save in progress. On a failure, the last status text is printed.
    EXPECT_TRUE(status.contains({QStringLiteral("Saving in Sample Gold & Pawn…")}))
        << status.last().at(0).toString().toStdString();
    EXPECT_EQ(delivered.at(0).at(0).value<DocumentDelivery>().fileName, QStringLiteral("Pawn-Ticket-1001.pdf"));
    const auto state = testing::sampleShopState(server, waitMs);
    ASSERT_EQ(state["documents"].size(), 1u) << state.dump();
    const auto& payload = state["documents"][0]["payload"];
    // The stored payload carries the workflow's idem value, the kind as "pawn" and the birth date
    // as typed.
    EXPECT_EQ(payload["idem"], workflow->idem());
    EXPECT_EQ(payload["doc"], "pawn");
    EXPECT_EQ(payload["customer"]["dob"], "01/02/1980");
}

// The spot prices go with the document (printed and sent) only when the shop prints them.
TEST_F(InvoiceWorkflowTest, TheSpotPricesUsedGoToTheShopOnlyWhenPrinted)
{
    pair();
    // The offset is given in seconds (-5 × 3600 is UTC−5), with a gold price and a silver price.
    const SpotPricesUsed used {QDateTime(QDate(2026, 12, 16), QTime(10, 42), QTimeZone(-5 * 3600)),
                               {{BaseMetal::Gold, 2250.814}, {BaseMetal::Silver, 28.8}}};
    // One round with prices and one without. The server's state keeps growing, so each round looks
    // only at the last stored document.
    for (const bool printed : {true, false}) {
        SCOPED_TRACE(printed);
        auto workflow = open(DocumentKind::invoice, "de", printed ? std::optional(used) : std::nullopt);
        QSignalSpy delivered(workflow.get(), &InvoiceWorkflow::deliver);
        workflow->next();
        ASSERT_TRUE(ORLIX_WAIT_FOR(delivered.count() == 1, waitMs));
        ASSERT_FALSE(drawn.empty());
        const auto stored = testing::sampleShopState(server, waitMs)["documents"].back();
        if (!printed) {
            EXPECT_EQ(drawn.back().spotPrices, "");
            // Without prices, the shop stores null and the payload has no spot_prices key at all.
            EXPECT_TRUE(stored["spot_prices"].is_null()) << stored.dump();
            EXPECT_FALSE(stored["payload"].contains("spot_prices"));
            continue;
        }
        // The printed line rounds to two places, so 2250.814 becomes 2250.81 and 28.8 becomes
        // 28.80. Its lead-in follows the buyer's language.
        EXPECT_EQ(drawn.back().spotPrices,
                  "Verwendete Spotpreise, 12/16/2026 10:42 AM: Gold $2250.81 · Silver $28.80 je ozt");
        // The shop receives the time in ISO form with its offset, the unit and currency, and gold
        // already rounded to 2250.81.
        EXPECT_EQ(stored["spot_prices"].dump(),
                  R"({"at":"2026-12-16T10:42:00-05:00","unit":"ozt","currency":"USD","gold":2250.81,"silver":28.8})");
    }
}

// The shop refuses every attempt: the buyer is asked, a retry carries the same body (and so
// the same key), and "E-mail instead" numbers the document here; an e-mail that cannot be
// sent is shown instead, never lost.
TEST_F(InvoiceWorkflowTest, AShopFailureIsRetriedWithTheSameKeyThenEMailed)
{
    // This scenario makes the server refuse every document attempt, so every try ends in
    // shopFailed.
    pair(QStringLiteral("shop-skew-always"));
    auto workflow = open();
    QSignalSpy asked(workflow.get(), &InvoiceWorkflow::shopFailed);
    QSignalSpy delivered(workflow.get(), &InvoiceWorkflow::deliver);
    QSignalSpy finished(workflow.get(), &InvoiceWorkflow::finished);
    workflow->next();
    ASSERT_TRUE(ORLIX_WAIT_FOR(asked.count() == 1, waitMs));
    // The arguments of shopFailed are a title and a message that names the document kind and the
    // shop.
    EXPECT_EQ(asked.at(0).at(0).toString(), QStringLiteral("OrlixShop not reached"));
    EXPECT_TRUE(asked.at(0).at(1).toString().startsWith(
        QStringLiteral("The invoice could not be saved in Sample Gold & Pawn:\n")));
    // Answering with the shop as destination retries. The retry fails again, so the buyer is asked
    // a second time.
    workflow->answerShopFailure(InvoiceDestination::orlixShop);
    ASSERT_TRUE(ORLIX_WAIT_FOR(asked.count() == 2, waitMs));
    const auto [attempts, hashes] = invoiceAttempts();
    EXPECT_GE(attempts, 2);
    // Every attempt sent the same bytes, so the shop sees the same key on each retry.
    EXPECT_EQ(hashes.size(), 1u) << "a retry sent another body";

    // Choosing e-mail leaves the shop and numbers the document here, starting at 1001.
    workflow->answerShopFailure(InvoiceDestination::email);
    workflow->answerShopFailure(InvoiceDestination::device); // a second answer is ignored
    ASSERT_TRUE(ORLIX_WAIT_FOR(delivered.count() == 1, waitMs));
    auto delivery = delivered.at(0).at(0).value<DocumentDelivery>();
    EXPECT_TRUE(delivery.email);
    EXPECT_EQ(delivery.number, "1001");
    EXPECT_EQ(delivery.subject, QStringLiteral("Invoice #1001 - Main Street Gold"));
    EXPECT_EQ(delivery.recipients, QStringList {QStringLiteral("zoe@example.com")});
    // A failed e-mail does not finish the workflow. A second deliver follows with the same number,
    // e-mail off and keep on, so the document is shown instead.
    workflow->delivered(QStringLiteral("No mail program."));
    ASSERT_EQ(delivered.count(), 2);
    delivery = delivered.at(1).at(0).value<DocumentDelivery>();
    EXPECT_FALSE(delivery.email);
    EXPECT_TRUE(delivery.keep) << "not sent: kept on this device and shown";
    EXPECT_EQ(delivery.number, "1001");
    EXPECT_EQ(finished.count(), 0);
    // Only once the kept copy is handed over does finished arrive, and the shop stored nothing.
    workflow->delivered(QString());
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(testing::sampleShopState(server, waitMs)["documents"].size(), 0u);
}

// A secret store that is locked (or whose prompt was cancelled) is said to be locked, in the
// user's language, and the pairing stays.
TEST_F(InvoiceWorkflowTest, ALockedSecretStoreIsSaidSoAndThePairingStays)
{
    pair();
    const std::optional<ShopPairing> paired = shop()->loadPairing();
    ASSERT_TRUE(paired.has_value());
    // The store is locked after pairing, so the workflow cannot read what it needs to sign its
    // requests.
    secrets.locked = true;
    const std::pair<const char*, const char*> cases[] = {
        {"de", "Der Schlüsselbund dieses Computers ist gesperrt"},
        {"fr", "Le trousseau de cet ordinateur est verrouillé"},
        {"en", "The secret store of this computer is locked"},
    };
    for (const auto& [language, expected] : cases) {
        SCOPED_TRACE(language);
        auto workflow = open(DocumentKind::invoice, language);
        QSignalSpy asked(workflow.get(), &InvoiceWorkflow::shopFailed);
        workflow->next();
        ASSERT_TRUE(ORLIX_WAIT_FOR(asked.count() == 1, waitMs));
        const QString message = asked.at(0).at(1).toString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(expected))) << message.toStdString();
        // The message must not present a locked store as a missing pairing.
        EXPECT_FALSE(message.contains(QStringLiteral("not paired"))) << message.toStdString();
        // The pairing is unchanged after each failed attempt.
        EXPECT_EQ(shop()->loadPairing(), paired);
    }
    // No request at all reached the server while the store was locked.
    EXPECT_EQ(testing::sampleShopState(server, waitMs)["attempts"].size(), 0u) << "nothing unsigned went out";
}

TEST_F(InvoiceWorkflowTest, WithTheShopDownTheDocumentIsKeptOnThisDevice)
{
    pair();
    std::optional<ShopPairing> down = shop()->loadPairing();
    ASSERT_TRUE(down.has_value());
    // Site and root are rewritten to a local port where nothing listens, so every request fails to
    // connect.
    down->site = "https://127.0.0.1:9";
    down->root = "https://127.0.0.1:9/wp-json/"; // nothing listens there
    // savePairing returns an empty string when it succeeds.
    ASSERT_EQ(shop()->savePairing(down), QString());
    auto workflow = open();
    QSignalSpy asked(workflow.get(), &InvoiceWorkflow::shopFailed);
    QSignalSpy delivered(workflow.get(), &InvoiceWorkflow::deliver);
    workflow->next();
    ASSERT_TRUE(ORLIX_WAIT_FOR(asked.count() == 1, waitMs));
    // Choosing this device keeps the document locally, numbered by the local counter.
    workflow->answerShopFailure(InvoiceDestination::device);
    ASSERT_TRUE(ORLIX_WAIT_FOR(delivered.count() == 1, waitMs));
    const auto delivery = delivered.at(0).at(0).value<DocumentDelivery>();
    EXPECT_FALSE(delivery.email);
    EXPECT_TRUE(delivery.keep);
    // With no settings stored, the folder is the one that default InvoiceSettings give.
    EXPECT_EQ(delivery.keepFolder, keepFolder(InvoiceSettings {}));
    EXPECT_EQ(delivery.number, "1001");
}

// A counter that cannot give a number (here a damaged one) makes nothing: the alert names
// the setting and the form stays as typed, ready to be tried again.
TEST_F(InvoiceWorkflowTest, WithoutANumberTheFormIsKept)
{
    // A second Preferences over the workflow's file, used to write the counter directly.
    Preferences store = preferences();
    // The stored text is damaged, so the counter cannot give a number. writeText returns an empty
    // error when it succeeds.
    ASSERT_EQ(store.writeText(QStringLiteral("BKLInvoiceCounter"), QStringLiteral("1O05")), QString());
    auto workflow = open();
    QSignalSpy alerts(workflow.get(), &InvoiceWorkflow::alert);
    QSignalSpy delivered(workflow.get(), &InvoiceWorkflow::deliver);
    QSignalSpy finished(workflow.get(), &InvoiceWorkflow::finished);
    workflow->next();
    ASSERT_TRUE(ORLIX_WAIT_FOR(alerts.count() == 1, waitMs));
    // The alert names the counter's setting, so the damaged value can be found.
    EXPECT_TRUE(alerts.at(0).at(1).toString().contains(QStringLiteral("BKLInvoiceCounter")));
    EXPECT_EQ(workflow->step(), Step::Form);
    EXPECT_FALSE(workflow->isFinished());
    EXPECT_EQ(workflow->form().name, "Zoë Ægir");
    EXPECT_EQ(finished.count(), 0);
    // No document was drawn, and the form is still as typed.
    EXPECT_TRUE(drawn.empty());

    // After the stored value is corrected, next() on the same workflow goes through. With 1005
    // stored, the document is numbered 1005.
    ASSERT_EQ(store.writeText(QStringLiteral("BKLInvoiceCounter"), QStringLiteral("1005")), QString());
    workflow->next();
    ASSERT_TRUE(ORLIX_WAIT_FOR(delivered.count() == 1, waitMs));
    EXPECT_EQ(delivered.at(0).at(0).value<DocumentDelivery>().number, "1005");
}

// A document that will not fit its page is found at the form, before the customer signs and
// before a number is used: the alert says so in the buyer's language, and everything typed
// stays for another try. The check sees the document as it will be drawn, with room for the
// number and, when they are collected, the signature and the photo.
TEST_F(InvoiceWorkflowTest, ADocumentTooLongForItsPageIsRefusedAtTheForm)
{
    bool roomy = false;
    std::vector<InvoiceDoc> checked;
    // Records every document the workflow checks and answers with roomy, so each case first
    // refuses and then accepts.
    fits = [&](const InvoiceDoc& doc) {
        checked.push_back(doc);
        return roomy;
    };
    // Each case gives a language, whether a signature is collected, the expected alert title and
    // the start of its message.
    const struct {
        const char* language;
        bool collectSignature;
        QString title;
        QString begins;
    } cases[] = {
        {"en", true, QStringLiteral("Too Many Items"),
         QStringLiteral("The invoice does not fit on one page with 1 items.")},
        {"de", false, QStringLiteral("Zu viele Positionen"),
         QStringLiteral("Das Dokument (Rechnung) passt mit 1 Positionen nicht auf eine Seite.")},
        {"fr", true, QStringLiteral("Trop d'articles"),
         QStringLiteral("Le document (facture) ne tient pas sur une page avec 1 articles.")},
        {"es", false, QStringLiteral("Demasiados artículos"),
         QStringLiteral("El documento (factura) no cabe en una página con 1 artículos.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        roomy = false;
        checked.clear();
        auto workflow = open(DocumentKind::invoice, c.language);
        workflow->editForm().collectSignature = c.collectSignature;
        // The counter is read before next() so the test can later show that the refused check used
        // no number.
        const std::optional<qint64> counter = preferences().readNumber(QStringLiteral("BKLInvoiceCounter")).value;
        QSignalSpy alerts(workflow.get(), &InvoiceWorkflow::alert);
        QSignalSpy delivered(workflow.get(), &InvoiceWorkflow::deliver);
        workflow->next();
        // The fit check runs synchronously inside next(), before any number is taken.
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.at(0).at(0).toString(), c.title);
        EXPECT_TRUE(alerts.at(0).at(1).toString().startsWith(c.begins)) << alerts.at(0).at(1).toString().toStdString();
        // A fit alert names no form field.
        EXPECT_FALSE(alerts.at(0).at(2).value<std::optional<FormField>>().has_value());
        EXPECT_EQ(workflow->step(), Step::Form);
        EXPECT_FALSE(workflow->isFinished());
        EXPECT_EQ(workflow->form().name, "Zoë Ægir");
        // The e-mail is still untrimmed, exactly as typed.
        EXPECT_EQ(workflow->form().email, " zoe@example.com ");
        EXPECT_EQ(workflow->form().collectSignature, c.collectSignature);
        EXPECT_TRUE(drawn.empty());
        EXPECT_EQ(preferences().readNumber(QStringLiteral("BKLInvoiceCounter")).value, counter) << "no number was used";

        // The document was checked once. It already carries a number, although the counter did not
        // move, and it has signature and photo entries exactly when they are collected, so the
        // check sees the page as it will be drawn.
        ASSERT_EQ(checked.size(), 1u);
        const InvoiceDoc& doc = checked[0];
        EXPECT_FALSE(doc.number.empty());
        EXPECT_EQ(doc.signaturePng.has_value(), c.collectSignature);
        EXPECT_EQ(doc.photo.has_value(), c.collectSignature);
        EXPECT_EQ(doc.notice, workflow->notice());
        EXPECT_EQ(doc.customerName, "Zoë Ægir");
        EXPECT_EQ(doc.items.size(), 1u);

        // Once it fits (here: the list was shortened), the same form goes on.
        roomy = true;
        // The same workflow tries again with no new alert. A signature case stops at Signature;
        // otherwise the document is delivered.
        workflow->next();
        EXPECT_EQ(alerts.count(), 1);
        if (c.collectSignature) {
            EXPECT_EQ(workflow->step(), Step::Signature);
        } else {
            ASSERT_TRUE(ORLIX_WAIT_FOR(delivered.count() == 1, waitMs));
            EXPECT_EQ(drawn.size(), 1u);
            // drawn is cleared so that the next case's drawn.empty() check starts from nothing.
            drawn.clear();
        }
    }
}

// A document that cannot be drawn ends the workflow with the reason.
TEST_F(InvoiceWorkflowTest, ADocumentThatCannotBeDrawnSaysWhy)
{
    // A minimal workflow: default inputs, no shop client, clock or journal, only preferences and a
    // renderer that always fails with a reason.
    InvoiceInputs inputs;
    InvoiceWorkflowServices services;
    services.preferences = preferences();
    services.render = [](const InvoiceDoc&) { return RenderedDocument {QByteArray(), QStringLiteral("Too long.")}; };
    InvoiceWorkflow workflow(inputs, services);
    // The form is filled enough to pass the check for an invoice, so next() reaches rendering.
    workflow.editForm() = {"Ada", "", "ada@example.com", "555", "", "", "", false, false};
    QSignalSpy finished(&workflow, &InvoiceWorkflow::finished);
    workflow.next();
    ASSERT_TRUE(ORLIX_WAIT_FOR(finished.count() == 1, waitMs));
    // finished carries the renderer's error text as its reason.
    EXPECT_EQ(finished.at(0).at(0).toString(), QStringLiteral("Too long."));
}

} // namespace
} // namespace orlix
