// The shop client against the sample shop website over HTTPS on 127.0.0.1: the shop checks
// every signature, ts and nonce itself, and keeps what was posted for the test to read back.
// The secret store here is the in-memory recording one; shop_vault_test uses the real one.

#include "sample_server_process.h"
#include "shop/orlix_shop_client.h"
#include "shop/shop_lines.h"
#include "support/file_size_limit.h"
#include "support/recording_secret_store.h"
#include "support/sample_shop_state.h"
#include "support/settable_clock.h"
#include "support/wait.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace orlix {
namespace {

using testing::RecordingSecretStore;
using testing::SampleServerProcess;

// The code the sample shop is started with. Pairing passes it as "123-456 789", so the client must
// drop the separators.
const QString shopCode = QStringLiteral("123456789");
// A generous wait, since every call crosses HTTPS to a separate server process.
constexpr int waitMs = 30000;

// Starts the call with a reply that stores its outcome, then spins the event loop until one
// arrives or waitMs passes. On a timeout it records a test failure and returns an empty optional.
template <class T> std::optional<ShopOutcome<T>> await(std::function<void(OrlixShopClient::Reply<T>)> call)
{
    std::optional<ShopOutcome<T>> outcome;
    call([&outcome](const ShopOutcome<T>& result) { outcome = result; });
    EXPECT_TRUE(ORLIX_WAIT_FOR(outcome.has_value(), waitMs)) << "the client never answered";
    return outcome;
}

// The exception an outcome holds; null both for a success and for no outcome at all, so checks on
// it need the outcome present.
template <class T> const OrlixShopException* failure(const std::optional<ShopOutcome<T>>& outcome)
{
    return outcome ? std::get_if<OrlixShopException>(&*outcome) : nullptr;
}

// What the sample shop keeps, read back over HTTPS.
nlohmann::ordered_json shopState(const SampleServerProcess& server)
{
    return testing::sampleShopState(server, waitMs);
}

class ShopClient : public ::testing::Test {
protected:
    // Each test needs the temporary folder for its preferences and a running sample shop.
    void SetUp() override
    {
        ASSERT_TRUE(_dir.isValid());
        ASSERT_TRUE(_server.started());
    }

    // Every client made here shares the same secret store, preferences file and clock, so what one
    // client stores is seen by the next. It trusts the sample server's test authority.
    std::unique_ptr<OrlixShopClient> client()
    {
        ShopClientConfig config;
        config.secretStore = &store;
        config.preferences = Preferences(prefsPath());
        config.clock = &clock;
        config.caCertificates = SampleServerProcess::testAuthority();
        return std::make_unique<OrlixShopClient>(config);
    }
    QString prefsPath() const { return _dir.filePath(QStringLiteral("prefs.conf")); }
    // Empty while the preferences file does not exist yet.
    QByteArray prefsFile() const
    {
        QFile file(prefsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A scenario name makes the sample shop behave in that scenario's way at the URL it gives.
    std::string site(const QString& scenario = QString()) const { return _server.baseUrl(scenario).toStdString(); }
    // Empty when the secret store holds no seed.
    QByteArray storedSeed() const
    {
        const auto it = store.entries.find(QString::fromLatin1(shopSeedKey));
        return it == store.entries.end() ? QByteArray() : it->second;
    }
    // On a failed pairing the test is marked failed but gets an empty pairing back, so it can go
    // on to report more.
    ShopPairing pairWith(OrlixShopClient& shop, const QString& scenario = QString())
    {
        const auto outcome =
            await<ShopPairing>([&](auto done) { shop.pair(site(scenario), "123-456 789", std::move(done)); });
        if (const auto* error = failure(outcome))
            ADD_FAILURE() << "pairing failed: " << error->text();
        return outcome && !failure(outcome) ? std::get<ShopPairing>(*outcome) : ShopPairing {};
    }
    // One gold line and matching total. The idem passed in decides whether the shop treats a post
    // as a document it already has.
    static AnswerJson invoiceBody(const std::string& idem)
    {
        AnswerJson body = AnswerJson::object();
        body["idem"] = idem;
        body["doc"] = "invoice";
        body["customer"] = AnswerJson {{"name", "Ada"}, {"address", ""}, {"email", ""}, {"phone", ""}};
        body["items"] = AnswerJson::array({toShopLine(ComboItem {"Gold", "14k", 12.0, "grams", 345.5, {}, {}})});
        body["total"] = 345.5;
        body["currency"] = "USD";
        return body;
    }

    RecordingSecretStore store;
    orlix::testing::SettableClock clock;
    SampleServerProcess _server {{QStringLiteral("--shop-code"), shopCode}};

private:
    QTemporaryDir _dir;
};

TEST_F(ShopClient, PairsAndPostsDocumentsTheShopVerifies)
{
    // The shop prints its code grouped in threes.
    EXPECT_TRUE(_server.output().contains(QStringLiteral("shop pairing code: 123 456 789")));
    auto shop = client();
    const ShopPairing pairing = pairWith(*shop);
    EXPECT_EQ(pairing.site, site());
    EXPECT_EQ(pairing.root, site() + "/wp-json/");
    EXPECT_EQ(pairing.keyId, "dev-1");
    EXPECT_EQ(pairing.shopName, "Sample Gold & Pawn");
    EXPECT_EQ(shop->loadPairing(), pairing);

    // The seed is in the secret store only, as 43 characters of base64url; the shop holds
    // the public key made from it.
    const QByteArray seed = storedSeed();
    // 32 seed bytes in base64url without padding take 43 characters.
    ASSERT_EQ(seed.size(), 43);
    const auto state = shopState(_server);
    // The shop holds the public key derived from this seed, while neither the preferences file nor
    // the server's output holds the seed.
    EXPECT_EQ(state["devices"][0]["public_key"], b64url(publicKeyOf(*fromB64url(seed.toStdString()))));
    EXPECT_FALSE(prefsFile().contains(seed));
    EXPECT_FALSE(_server.output().toUtf8().contains(seed));

    const auto hello = await<std::optional<ShopPairing>>([&](auto done) { shop->hello(std::move(done)); });
    ASSERT_FALSE(failure(hello));
    EXPECT_EQ(std::get<std::optional<ShopPairing>>(*hello), pairing);

    // The same idem is the same document; another is the next number.
    AnswerJson body = invoiceBody("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    body["photo"] = std::string(1000, 'Q');
    const std::string numbers[] = {"1001", "1001", "1002"};
    const std::string idems[] = {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                                 "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"};
    // The idems a, a and b give the numbers 1001, 1001 and 1002: the repeat gets its number back,
    // so three requests answered 200 but only two documents exist.
    for (int i = 0; i < 3; ++i) {
        body["idem"] = idems[i];
        const auto made = await<ShopInvoiceResult>([&](auto done) { shop->createInvoice(body, std::move(done)); });
        ASSERT_FALSE(failure(made)) << failure(made)->text();
        EXPECT_EQ(std::get<ShopInvoiceResult>(*made).number, numbers[i]);
    }
    const auto documents = shopState(_server)["documents"];
    ASSERT_EQ(documents.size(), 2u);
    // Putting back the first idem rebuilds the first document's request, whose payload text must
    // equal what the shop stored, key for key in order.
    body["idem"] = idems[0];
    // The shop verified the signature over the text it received, and that text is the
    // payload, key for key in order.
    EXPECT_EQ(documents[0]["payload"].dump(), payloadText(invoiceRequest(body)));
    EXPECT_EQ(documents[0]["mode"], "header");
    EXPECT_EQ(_server.count(QStringLiteral("route=app/invoices/create -> 200")), 3);
}

// A hello or a new document whose answer holds a value of the wrong type is refused, and the
// document gets no number from it.
TEST_F(ShopClient, AnswersWithValuesOfTheWrongTypeAreRefused)
{
    auto shop = client();
    ShopPairing pairing = pairWith(*shop);
    // The pairing is pointed at a shop that answers with values of the wrong type and saved, so
    // hello and createInvoice use that root.
    pairing.root = site(QStringLiteral("shop-bad-types")) + "/wp-json/";
    ASSERT_EQ(shop->savePairing(pairing), QString());

    const auto hello = await<std::optional<ShopPairing>>([&](auto done) { shop->hello(std::move(done)); });
    ASSERT_TRUE(failure(hello));
    EXPECT_EQ(failure(hello)->code(), "bad_answer");
    EXPECT_EQ(failure(hello)->message(), "The shop's answer holds a shop name of the wrong type.");

    const auto made = await<ShopInvoiceResult>(
        [&](auto done) { shop->createInvoice(invoiceBody("cccccccccccccccccccccccccccccccc"), std::move(done)); });
    ASSERT_TRUE(failure(made));
    EXPECT_EQ(failure(made)->code(), "bad_answer");
    EXPECT_EQ(failure(made)->message(), "The shop's answer holds a \"id\" of the wrong type.");
    EXPECT_EQ(_server.count(QStringLiteral("route=app/invoices/create -> 200")), 1) << "the shop did answer";
}

// One pairing attempt: the scenario and code sent, what should come of it, and how many pairing
// requests the shop should see.
struct PairCase {
    const char* scenario;
    const char* code;
    const char* root;        // expected root after the site, or null for a failure
    const char* failureCode; // expected failure
    int status;
    const char* message; // the start of the failure message; "*" for the no-shop message
    int requests;        // pairing requests the shop saw
};

TEST_F(ShopClient, PairingRulesPerAnswer)
{
    const PairCase cases[] = {
        {"", "123456789", "/wp-json/", nullptr, 0, nullptr, 1},
        {"shop-wpjson-404", "123456789", "/?rest_route=/", nullptr, 0, nullptr, 2},
        {"shop-own-root", "123456789", "/api/", nullptr, 0, nullptr, 1},
        {"shop-own-root-http", "123456789", "/wp-json/", nullptr, 0, nullptr, 1},
        {"shop-404", "123456789", nullptr, "rest_no_route", 404, "*", 2},
        {"shop-403", "123456789", nullptr, "bos_pairing_off", 403, "Pairing is switched off on this shop.", 1},
        {"", "987654321", nullptr, "bos_bad_code", 403, "The pairing code is wrong or has expired.", 1},
        {"shop-not-json", "123456789", nullptr, "http_200", 200, "*", 2},
        {"shop-redirect", "123456789", nullptr, "http_302", 302, "*", 2},
        {"shop-huge", "123456789", nullptr, "offline", 0, "The shop could not be reached (", 1},
        {"shop-bad-types", "123456789", nullptr, "bad_answer", 0, "The shop's answer holds a url", 1},
        {"", "12345678", nullptr, "bad_code", 0, "The pairing code has 9 digits.", 0},
        // A key id goes into a header: only a plain token is taken.
        {"shop-key-crlf", "123456789", nullptr, "bad_answer", 0, "The shop's answer holds a key id", 1},
        {"shop-key-semicolon", "123456789", nullptr, "bad_answer", 0, "The shop's answer holds a key id", 1},
        {"shop-key-empty", "123456789", nullptr, "bad_answer", 0, "The shop's answer holds a key id", 1},
        {"shop-key-long", "123456789", nullptr, "bad_answer", 0, "The shop's answer holds a key id", 1},
        {"shop-key-max", "123456789", "/wp-json/", nullptr, 0, nullptr, 1},
    };
    // An earlier pairing and seed are put in place before each case, so every failure can be
    // checked to leave them as they were.
    const ShopPairing earlier {"https://old.test", "https://old.test/wp-json/", "old-key", "Old"};
    for (const PairCase& c : cases) {
        const QString scenario = QString::fromLatin1(c.scenario);
        SCOPED_TRACE(std::string(c.scenario) + " " + c.code);
        auto shop = client();
        // Clearing the store first means the only seed present is the earlier one.
        store.entries.clear();
        store.entries[QString::fromLatin1(shopSeedKey)] = "earlier-seed";
        ASSERT_EQ(shop->savePairing(earlier), QString());
        const int before = _server.count(QStringLiteral("route=device/pair"));

        const auto outcome =
            await<ShopPairing>([&](auto done) { shop->pair(site(scenario), c.code, std::move(done)); });
        ASSERT_TRUE(outcome.has_value());
        // Cases that make two requests are those where the client tried a second root after the
        // first answer; a code of the wrong length is refused before any request.
        EXPECT_EQ(_server.count(QStringLiteral("route=device/pair")) - before, c.requests);
        if (c.root) {
            ASSERT_FALSE(failure(outcome)) << failure(outcome)->text();
            const std::string expectedRoot =
                std::string(c.root) == "/api/" ? site(scenario) + "/api/" : site(scenario) + c.root;
            EXPECT_EQ(std::get<ShopPairing>(*outcome).root, expectedRoot);
            EXPECT_EQ(shop->loadPairing(), std::get<ShopPairing>(*outcome));
            EXPECT_EQ(storedSeed().size(), 43);
            // A key id of 128 characters, all from the plain-token set, is still accepted.
            if (scenario == QLatin1String("shop-key-max")) {
                EXPECT_EQ(std::get<ShopPairing>(*outcome).keyId, "Az09._~-" + std::string(120, 'k'));
            }
            continue;
        }
        const auto* error = failure(outcome);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), c.failureCode);
        EXPECT_EQ(error->status(), c.status);
        // "*" stands for the general message that no shop answered at the site.
        if (std::string(c.message) == "*")
            EXPECT_EQ(error->message(),
                      "No OrlixShop answered at " + site(scenario) +
                          ". Check the address, and that the shop has BKL-ORLIXSHOP 1.19 or later.");
        else
            EXPECT_EQ(error->message().rfind(c.message, 0), 0u) << error->message();
        // A failed pairing leaves the earlier one and its seed alone.
        EXPECT_EQ(shop->loadPairing(), earlier);
        EXPECT_EQ(storedSeed(), "earlier-seed");
    }
}

TEST_F(ShopClient, CorrectsItsClockOnceAndKeepsTheOffset)
{
    // The test clock runs two hours ahead. The first post is refused as stale, the client takes
    // the shop's time as a −7200 s offset and posts again, and the second document uses that
    // offset at once: three attempts, one 401.
    clock.advance(std::chrono::hours(2));
    auto shop = client();
    pairWith(*shop);
    for (const char* idem : {"11111111111111111111111111111111", "22222222222222222222222222222222"}) {
        const auto made =
            await<ShopInvoiceResult>([&](auto done) { shop->createInvoice(invoiceBody(idem), std::move(done)); });
        ASSERT_FALSE(failure(made)) << failure(made)->text();
    }
    EXPECT_NEAR(static_cast<double>(shop->clockOffset()), -7200.0, 5.0);
    const auto attempts = shopState(_server)["attempts"];
    ASSERT_EQ(attempts.size(), 3u);
    const double now = static_cast<double>(QDateTime::currentSecsSinceEpoch());
    EXPECT_NEAR(std::stod(attempts[0]["ts"].get<std::string>()), now + 7200.0, 60.0);
    EXPECT_NEAR(std::stod(attempts[1]["ts"].get<std::string>()), now, 60.0);
    EXPECT_NEAR(std::stod(attempts[2]["ts"].get<std::string>()), now, 60.0);
    // Only the very first attempt was stale; the second document went through at once.
    EXPECT_EQ(_server.count(QStringLiteral("route=app/invoices/create -> 401")), 1);
    EXPECT_EQ(_server.count(QStringLiteral("route=app/invoices/create -> 200")), 2);
    // Another client starts again from its own clock.
    EXPECT_EQ(client()->clockOffset(), 0);
}

// One case of switching signing modes: the scenario, the failure expected (null for success), and
// how many posts the shop should see.
struct ModeCase {
    const char* scenario;
    const char* failureCode; // null: success
    int attempts;
};

TEST_F(ShopClient, SwitchesToTheEnvelopeOnceAndGivesUpAfterThreeAttempts)
{
    // A shop that once refuses the header gets a second post as an envelope. One that always
    // refuses it fails with its own code after two posts. A clock skew that never clears ends
    // after three posts as "offline".
    const ModeCase cases[] = {
        {"shop-no-header", nullptr, 2},
        {"shop-no-header-always", "drs_device_no_header", 2},
        {"shop-skew-always", "offline", 3},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.scenario);
        auto shop = client();
        pairWith(*shop, QString::fromLatin1(c.scenario));
        const int before = _server.count(QStringLiteral("route=app/invoices/create"));
        const auto made = await<ShopInvoiceResult>(
            [&](auto done) { shop->createInvoice(invoiceBody("cccccccccccccccccccccccccccccccc"), std::move(done)); });
        ASSERT_TRUE(made.has_value());
        EXPECT_EQ(_server.count(QStringLiteral("route=app/invoices/create")) - before, c.attempts);
        // Every attempt signs anew: its own nonce, over the same body hash.
        const auto attempts = shopState(_server)["attempts"];
        std::set<std::string> nonces;
        // The last attempts the shop recorded belong to this case; each must have its own nonce
        // and the same body hash.
        for (std::size_t i = attempts.size() - static_cast<std::size_t>(c.attempts); i < attempts.size(); ++i) {
            nonces.insert(attempts[i]["nonce"].get<std::string>());
            EXPECT_EQ(attempts[i]["hash"], attempts.back()["hash"]);
        }
        EXPECT_EQ(nonces.size(), static_cast<std::size_t>(c.attempts));
        if (!c.failureCode) {
            ASSERT_FALSE(failure(made)) << failure(made)->text();
            EXPECT_EQ(shopState(_server)["documents"].back()["mode"], "envelope");
            // The attempt before the accepted envelope used the header.
            EXPECT_EQ(attempts[attempts.size() - 2]["mode"], "header");
            continue;
        }
        ASSERT_TRUE(failure(made));
        EXPECT_EQ(failure(made)->code(), c.failureCode);
        if (std::string(c.failureCode) == "offline")
            EXPECT_EQ(failure(made)->message(), "The shop did not accept the request.");
        else
            EXPECT_EQ(failure(made)->status(), 401);
    }
}

TEST_F(ShopClient, TheShopRefusesAReusedNonceAndATamperedBody)
{
    auto shop = client();
    const ShopPairing pairing = pairWith(*shop);
    // The seed is read back so the test can sign a request itself and send that exact signed
    // request more than once.
    const QByteArray seed = *fromB64url(storedSeed().toStdString());
    const std::string payload = payloadText(AnswerJson::object());
    const std::string ts = std::to_string(QDateTime::currentSecsSinceEpoch());
    const std::string nonce = "0123456789abcdef01234567";
    const std::string sig =
        b64url(signText(seed, canonicalText("device/hello", pairing.keyId, ts, nonce, bodyHash(payload))));
    const QUrl url(QString::fromStdString(endpoint(pairing.root, "device/hello")));
    const OrlixShopClient::Headers headers {
        {deviceHeader, QByteArray::fromStdString(deviceValue(pairing.keyId, ts, nonce, sig))}};
    const std::pair<std::string, const char*> sends[] = {
        {payload, nullptr},                                        // as signed
        {payload, "drs_nonce_replay"},                             // the same nonce again
        {payloadText(AnswerJson {{"x", 1}}), "drs_bad_signature"}, // another body under that signature
    };
    // The first send is taken and the second is refused as a replay. The third also reuses the
    // nonce, yet is expected to be refused for its signature, since its body no longer matches.
    for (const auto& [body, refusal] : sends) {
        const auto answer = await<OrlixShopClient::Answer>(
            [&](auto done) { shop->post(url, QByteArray::fromStdString(body), headers, std::move(done)); });
        // The post itself succeeds each time; a refusal shows only in the status and the answer's
        // code.
        ASSERT_FALSE(failure(answer));
        const auto& got = std::get<OrlixShopClient::Answer>(*answer);
        const AnswerJson json = decodeAnswer(got.text);
        if (!refusal) {
            EXPECT_EQ(got.status, 200);
            continue;
        }
        EXPECT_EQ(got.status, 401);
        EXPECT_EQ(json.value("code", std::string()), refusal);
    }
}

TEST_F(ShopClient, UnpairForgetsThePairingEvenWithTheSiteGone)
{
    {
        auto shop = client();
        pairWith(*shop);
        bool done = false;
        // Unpairing reports no outcome, only that it finished.
        shop->unpair([&done] { done = true; });
        ASSERT_TRUE(ORLIX_WAIT_FOR(done, waitMs));
        EXPECT_TRUE(shopState(_server)["devices"].empty()); // the shop was told
        EXPECT_FALSE(shop->loadPairing().has_value());
        EXPECT_TRUE(storedSeed().isEmpty());
        const auto made = await<ShopInvoiceResult>([&](auto reply) {
            shop->createInvoice(invoiceBody("dddddddddddddddddddddddddddddddd"), std::move(reply));
        });
        ASSERT_TRUE(failure(made));
        EXPECT_EQ(failure(made)->code(), "not_paired");
        EXPECT_EQ(failure(made)->message(), "This app is not paired with a OrlixShop.");
    }
    // A site that no longer answers at all.
    auto shop = client();
    ShopPairing gone = pairWith(*shop);
    // A root where nothing is expected to answer, so unpairing cannot reach the shop.
    gone.root = "https://127.0.0.1:9/wp-json/";
    ASSERT_EQ(shop->savePairing(gone), QString());
    bool done = false;
    shop->unpair([&done] { done = true; });
    ASSERT_TRUE(ORLIX_WAIT_FOR(done, waitMs));
    EXPECT_FALSE(shop->loadPairing().has_value());
    EXPECT_TRUE(storedSeed().isEmpty());
    // The pairing key leaves the preferences file as well as the loaded pairing.
    EXPECT_FALSE(prefsFile().contains(shopPairingKey));
}

// The shop stored the document, then the connection broke before its answer: no copy of a
// signed request reaches the shop twice with one nonce, and asking again (a new nonce, the
// same idem) gives back the number the shop gave the document.
TEST_F(ShopClient, ADroppedConnectionNeverSendsANonceTwiceAndFindsTheStoredDocument)
{
    // In both scenarios the shop stores the document and then drops the connection. The second
    // also answers a later post as a replay.
    const std::pair<const char*, const char*> cases[] = {
        {"shop-reset-after-store", "ffffffffffffffffffffffffffffff01"},
        {"shop-reset-then-replay", "ffffffffffffffffffffffffffffff02"}, // a replay answer after the drop
    };
    for (const auto& [scenario, idem] : cases) {
        SCOPED_TRACE(scenario);
        auto shop = client();
        pairWith(*shop, QString::fromLatin1(scenario));
        const std::size_t documentsBefore = shopState(_server)["documents"].size();
        const auto made =
            await<ShopInvoiceResult>([&](auto done) { shop->createInvoice(invoiceBody(idem), std::move(done)); });
        ASSERT_TRUE(made.has_value());
        ASSERT_FALSE(failure(made)) << failure(made)->text();
        const auto state = shopState(_server);
        ASSERT_EQ(state["documents"].size(), documentsBefore + 1) << "one document, stored once";
        // The number the client reports is compared with the stored number written out as JSON.
        EXPECT_EQ(std::get<ShopInvoiceResult>(*made).number, state["documents"].back()["number"].dump());
        // Across every attempt the shop ever saw, each nonce must occur once: a retry is signed
        // anew, never resent.
        std::multiset<std::string> nonces;
        for (const auto& attempt : state["attempts"])
            nonces.insert(attempt["nonce"].get<std::string>());
        for (const std::string& nonce : nonces)
            EXPECT_EQ(nonces.count(nonce), 1u) << "nonce " << nonce << " reached the shop more than once";
        EXPECT_EQ(_server.count(QStringLiteral("route=app/invoices/create -> closed")),
                  std::string(scenario) == "shop-reset-after-store" ? 1 : 2);
    }
}

// A signed request succeeds only on an answer that is a JSON object.
TEST_F(ShopClient, AnAnswerThatIsNoJsonObjectIsNoDocument)
{
    auto shop = client();
    ShopPairing pairing = pairWith(*shop);
    // Both an answer that is no JSON and one that is a JSON array must fail the same way.
    for (const char* scenario : {"shop-not-json", "shop-array"}) {
        SCOPED_TRACE(scenario);
        pairing.root = site(QString::fromLatin1(scenario)) + "/wp-json/";
        ASSERT_EQ(shop->savePairing(pairing), QString());
        const auto made = await<ShopInvoiceResult>(
            [&](auto done) { shop->createInvoice(invoiceBody("abababababababababababababababab"), std::move(done)); });
        ASSERT_TRUE(failure(made));
        EXPECT_EQ(failure(made)->code(), "bad_answer");
        EXPECT_EQ(failure(made)->message(), "The shop's answer is not a JSON object.");
    }
}

// One clock-skew scenario and whether its named time should be taken.
struct SkewCase {
    const char* scenario;
    bool accepted; // the named time was taken and the second attempt went through
};

// A clock-skew answer names the shop's time; only a time from 2000 to 2100 sets the offset.
TEST_F(ShopClient, OnlyAPlausibleServerTimeSetsTheClock)
{
    const SkewCase cases[] = {
        {"shop-skew-decimal", true}, // now, written as 1797402631.0
        {"shop-skew-min", false},    // -9223372036854775808
        {"shop-skew-far", false},    // after 2100
    };
    // The clock runs two hours ahead, so only a time taken from the shop can correct it.
    clock.advance(std::chrono::hours(2));
    for (const SkewCase& c : cases) {
        SCOPED_TRACE(c.scenario);
        auto shop = client();
        pairWith(*shop, QString::fromLatin1(c.scenario));
        const auto made = await<ShopInvoiceResult>(
            [&](auto done) { shop->createInvoice(invoiceBody("cdcdcdcdcdcdcdcdcdcdcdcdcdcdcdcd"), std::move(done)); });
        ASSERT_TRUE(made.has_value());
        if (c.accepted) {
            ASSERT_FALSE(failure(made)) << failure(made)->text();
            EXPECT_NEAR(static_cast<double>(shop->clockOffset()), -7200.0, 5.0);
            continue;
        }
        ASSERT_TRUE(failure(made));
        EXPECT_EQ(failure(made)->code(), "drs_clock_skew");
        EXPECT_EQ(failure(made)->status(), 401);
        // A rejected time leaves the offset at zero and the document fails as skewed with status
        // 401.
        EXPECT_EQ(shop->clockOffset(), 0);
    }
}

// Texts from the shop are bounded where they enter: a name to 200 characters, a message to
// 1000 (both cut with an ellipsis), and a document number must be a short token.
TEST_F(ShopClient, LongOrOddTextsFromTheShopAreBounded)
{
    auto shop = client();
    const ShopPairing named = pairWith(*shop, QStringLiteral("shop-long-name"));
    // The cut name keeps maxShopNameChars − 1 characters plus an ellipsis, and hello and the
    // stored pairing hold the same cut name.
    const std::string cutName = std::string(maxShopNameChars - 1, 'N') + "\u2026";
    EXPECT_EQ(named.shopName, cutName);
    const auto hello = await<std::optional<ShopPairing>>([&](auto done) { shop->hello(std::move(done)); });
    ASSERT_FALSE(failure(hello));
    EXPECT_EQ(std::get<std::optional<ShopPairing>>(*hello)->shopName, cutName);
    EXPECT_EQ(shop->loadPairing()->shopName, cutName);

    ShopPairing pairing = *shop->loadPairing();
    // A long message fails with a code beginning "bos_", and malformed document numbers fail as
    // bad answers; every code stays within maxCodeChars.
    const std::pair<const char*, const char*> cases[] = {
        {"shop-long-message", "bos_"},
        {"shop-number-long", "bad_answer"},
        {"shop-number-markup", "bad_answer"},
    };
    for (const auto& [scenario, code] : cases) {
        SCOPED_TRACE(scenario);
        pairing.root = site(QString::fromLatin1(scenario)) + "/wp-json/";
        ASSERT_EQ(shop->savePairing(pairing), QString());
        const auto made = await<ShopInvoiceResult>(
            [&](auto done) { shop->createInvoice(invoiceBody("efefefefefefefefefefefefefefefef"), std::move(done)); });
        ASSERT_TRUE(failure(made));
        // rfind at position 0 returning 0 is a starts-with test.
        EXPECT_EQ(failure(made)->code().rfind(code, 0), 0u) << failure(made)->code();
        EXPECT_LE(QString::fromStdString(failure(made)->code()).size(), static_cast<qsizetype>(maxCodeChars));
        if (std::string(scenario) == "shop-long-message") {
            EXPECT_EQ(failure(made)->status(), 400);
            EXPECT_EQ(failure(made)->message(), std::string(maxMessageChars - 1, 'M') + "\u2026");
        } else {
            EXPECT_EQ(failure(made)->message(), "The shop's answer holds a document number that is not one.");
        }
    }
}

// A new pairing whose preferences cannot be written leaves the earlier seed and pairing as
// they were (or none, when there was none).
TEST_F(ShopClient, APairingThatCannotBeStoredChangesNothing)
{
    for (const bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "paired before" : "never paired");
        auto shop = client();
        store.entries.clear();
        // Clears any pairing so the never-paired case truly starts with none.
        ASSERT_EQ(shop->savePairing(std::nullopt), QString());
        std::optional<ShopPairing> before;
        QByteArray seedBefore;
        if (earlier) {
            before = pairWith(*shop);
            seedBefore = storedSeed();
            ASSERT_EQ(seedBefore.size(), 43);
        }
        const QByteArray prefsBefore = prefsFile();
        const std::size_t writesBefore = store.writes.size();
        std::optional<ShopOutcome<ShopPairing>> outcome;
        {
            // While this guard lives, no file written by this process can grow, so the preferences
            // write fails. The limit ends with the scope, before the checks read the files.
            testing::FileSizeLimit full(0); // no file this process writes can grow
            outcome = await<ShopPairing>([&](auto done) { shop->pair(site(), "123456789", std::move(done)); });
        }
        ASSERT_TRUE(failure(outcome));
        EXPECT_EQ(failure(outcome)->code(), "preferences");
        EXPECT_EQ(shop->loadPairing(), before);
        EXPECT_EQ(storedSeed(), seedBefore);
        EXPECT_EQ(prefsFile(), prefsBefore);
        // The store must have been written to: the new seed reached it before the preferences
        // failed, and was then put back to the earlier seed, or to none.
        EXPECT_GT(store.writes.size(), writesBefore) << "the new seed was never written, so never put back";
    }
}

TEST_F(ShopClient, ALockedStoreMeansNoPairingAndNoFallback)
{
    auto shop = client();
    // A locked store makes pairing fail, and the seed is not stored in the preferences instead.
    store.locked = true;
    const auto outcome = await<ShopPairing>([&](auto done) { shop->pair(site(), "123456789", std::move(done)); });
    ASSERT_TRUE(failure(outcome));
    EXPECT_EQ(failure(outcome)->code(), "secret_store");
    EXPECT_FALSE(shop->loadPairing().has_value());
    EXPECT_FALSE(prefsFile().contains("seed"));

    // A pairing whose seed cannot be read sends nothing; the store is locked, the pairing is
    // not gone, and stays.
    const ShopPairing paired {site(), site() + "/wp-json/", "dev-1", ""};
    // The pairing is saved directly, so the client has a pairing but cannot read its seed; it must
    // send nothing and keep the pairing.
    ASSERT_EQ(shop->savePairing(paired), QString());
    const int before = _server.count(QStringLiteral("route=app/invoices/create"));
    const auto made = await<ShopInvoiceResult>(
        [&](auto done) { shop->createInvoice(invoiceBody("eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"), std::move(done)); });
    ASSERT_TRUE(failure(made));
    EXPECT_EQ(failure(made)->code(), "secret_store_locked");
    EXPECT_EQ(failure(made)->message(),
              "The secret store is locked, so this app cannot sign for the shop. Unlock it and try again.");
    EXPECT_EQ(shop->loadPairing(), paired);
    EXPECT_EQ(_server.count(QStringLiteral("route=app/invoices/create")), before);
    // A store that holds no seed is what "not paired" means.
    store.locked = false;
    const auto unpaired = await<ShopInvoiceResult>(
        [&](auto done) { shop->createInvoice(invoiceBody("eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"), std::move(done)); });
    ASSERT_TRUE(failure(unpaired));
    EXPECT_EQ(failure(unpaired)->code(), "not_paired");
}

} // namespace
} // namespace orlix
