// The shop protocol's plain functions: site addresses, the texts that are signed and sent
// (checked against values worked out with sha256sum and openssl, not with this code), the
// item lines and how answers are read.

#include "shop/shop_lines.h"
#include "shop/shop_protocol.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

namespace orlix {
namespace {

// One row of the site table: the text as typed, and then one of two expectations. Either it gives
// the normalized site, or, when site is null, it gives the message that the bad_site failure must
// carry.
struct SiteCase {
    const char* typed;
    const char* site;    // expected result, or null for a failure
    const char* message; // expected failure message
};

TEST(ShopSite, NormalizesOrRefusesEachAddress)
{
    const char* const empty = "Type the shop's website address.";
    const char* const notAddress = "That is not a website address.";
    const char* const needsHttps = "The shop's website must use https://.";
    const SiteCase cases[] = {
        {"", nullptr, empty},
        {"   \t", nullptr, empty},
        {"shop.example.com/", "https://shop.example.com", nullptr},
        {"  Shop.Example.COM//  ", "https://shop.example.com", nullptr},
        {"http://shop.example.com", nullptr, needsHttps},
        {"http://192.168.1.20:8080/wp/", "http://192.168.1.20:8080/wp", nullptr},
        {"http://172.32.0.1", nullptr, needsHttps},
        {"http://172.31.0.1", "http://172.31.0.1", nullptr},
        {"http://10.example.com", nullptr, needsHttps},
        {"http://localhost:8080/", "http://localhost:8080", nullptr},
        {"http://shop.test/", "http://shop.test", nullptr},
        {"https://shop.example.com:443/", "https://shop.example.com", nullptr},
        {"https://shop.example.com:8443/a/b/", "https://shop.example.com:8443/a/b", nullptr},
        {"https://user:pw@shop.example.com/x?y=1#z", "https://shop.example.com/x", nullptr},
        {"ftp://shop.example.com", nullptr, notAddress},
        {"https://", nullptr, notAddress},
        {"https://exa mple.com", nullptr, notAddress},
        {"mailto://x", nullptr, notAddress},
    };
    for (const SiteCase& c : cases) {
        // Every row runs in one test, so the trace labels any failure inside the loop with the
        // text that was typed.
        SCOPED_TRACE(c.typed);
        if (c.site) {
            EXPECT_EQ(normalizeSite(c.typed), c.site);
            // The continue keeps a good row from also being checked as a refusal.
            continue;
        }
        try {
            normalizeSite(c.typed);
            // This is reached only if normalizeSite returned instead of throwing. A throw of some
            // other type escapes the catch and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const OrlixShopException& error) {
            EXPECT_EQ(error.code(), "bad_site");
            EXPECT_EQ(error.message(), c.message);
            // Address failures carry status 0, while failures read from an answer carry the HTTP
            // status, as ShopAnswers checks with 403 and 502.
            EXPECT_EQ(error.status(), 0);
        }
    }
}

TEST(ShopSite, TellsLocalHosts)
{
    const std::pair<const char*, bool> cases[] = {
        {"localhost", true},     {"127.0.0.1", true},       {"shop.test", true},
        {"nas.local", true},     {"a.localhost", true},     {"box.lan", true},
        {"corp.internal", true}, {"10.0.0.7", true},        {"192.168.1.20", true},
        {"172.16.0.1", true},    {"172.31.0.1", true},      {"172.32.0.1", false},
        {"172.15.0.1", false},   {"example.com", false},    {"test", false},
        {"shoptest", false},     {"10.example.com", false}, {"192.168.example.com", false},
        {"127.0.0.2", false},    {"local", false},
    };
    for (const auto& [host, local] : cases)
        EXPECT_EQ(isLocalHost(host), local) << host;
}

TEST(ShopCode, KeepsOnlyNineDigits)
{
    // Spaces and dashes are dropped before counting, so the typed text gives nine digits.
    EXPECT_EQ(pairingDigits("123 456-789"), "123456789");
    // Eight digits, ten digits, no text or letters only all raise bad_code with the same message.
    for (const char* typed : {"12345678", "1234567890", "", "abc-def-ghi"}) {
        try {
            pairingDigits(typed);
            ADD_FAILURE() << typed << " accepted";
        } catch (const OrlixShopException& error) {
            EXPECT_EQ(error.code(), "bad_code");
            EXPECT_EQ(error.message(), "The pairing code has 9 digits.");
        }
    }
}

// Gives count bytes with the values from, from+1 and so on. With count 32 and the default start of
// 0 this is the fixed seed, so every known answer below can be reproduced.
QByteArray countingBytes(int count, int from = 0)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += static_cast<char>(from + i);
    return bytes;
}

TEST(ShopKeys, KnownAnswers)
{
    const QByteArray seed = countingBytes(32);
    EXPECT_EQ(hexText(QByteArray("\x00\xab\xff", 3)), "00abff");
    // b64url uses - and _ and drops padding, so the bytes fb ff give -_8. fromB64url accepts a
    // trailing = but refuses the + and / alphabet.
    EXPECT_EQ(b64url(QByteArray("\xfb\xff", 2)), "-_8");
    EXPECT_EQ(fromB64url("-_8"), QByteArray("\xfb\xff", 2));
    EXPECT_EQ(fromB64url("-_8="), QByteArray("\xfb\xff", 2));
    EXPECT_FALSE(fromB64url("+/8").has_value());
    // Unpadded, 32 bytes take ceil(32 × 4 / 3) = 43 characters.
    EXPECT_EQ(b64url(seed).size(), 43u);
    // newIdem takes an optional byte source. Fed counting bytes, it gives the hex of the 16 bytes
    // 00 to 0f, which is 32 characters. The default source gives a different value on each call.
    EXPECT_EQ(newIdem([](int count) { return countingBytes(count); }), "000102030405060708090a0b0c0d0e0f");
    EXPECT_EQ(newIdem().size(), 32u);
    EXPECT_NE(newIdem(), newIdem());

    // Worked out with openssl from the same seed.
    EXPECT_EQ(b64url(publicKeyOf(seed)), "A6EHv_POEL4dcN0Y50vAmWfk1jCbpQ1fHdyGZBJVMbg");

    AnswerJson body = AnswerJson::object();
    body["idem"] = "000102030405060708090a0b0c0d0e0f";
    body["total"] = 12.0;
    // payloadText puts the app block and "v":1 first, then the body keys in insertion order, and
    // 12.0 stays 12.0. The hash below covers these exact bytes, so changing the key order or the
    // number format changes both the hash and the signature.
    const std::string payload = payloadText(invoiceRequest(body));
    EXPECT_EQ(payload,
              R"({"app":{"name":"bkl-orlix","version":"1.2.3"},"v":1,"idem":"000102030405060708090a0b0c0d0e0f",)"
              R"("total":12.0})");
    const std::string hash = bodyHash(payload);
    EXPECT_EQ(hash, "88fcaab6d72e87ad7f3684ca3ba37827689edaf108888cda4a2977af82bd29cd"); // sha256sum
    // The route is lowercased and placed under /bos/v1/. It is then joined by line feeds with a
    // fixed tag, POST, the key id, the timestamp, the nonce and the body hash.
    const std::string canonical =
        canonicalText("App/Invoices/Create", "dev-1", "1700000000", "00112233445566778899aabb", hash);
    EXPECT_EQ(canonical,
              "BKL-DEVICE-1\nPOST\n/bos/v1/app/invoices/create\ndev-1\n1700000000\n"
              "00112233445566778899aabb\n88fcaab6d72e87ad7f3684ca3ba37827689edaf108888cda4a2977af82bd29cd");
    const QByteArray sig = signText(seed, canonical);
    EXPECT_EQ(b64url(sig),
              "4KIWtqrAsRWf9wE_cVdi0ycRBIGnAXoI88oY-agykh8b4mzllq7WtRWb_UlffnJRaYyGuBsAcZ8ktmKNkfJUBg"); // openssl
    EXPECT_TRUE(verifySignature(publicKeyOf(seed), canonical, sig));
    // One appended character makes verification fail, so the signature covers the whole canonical
    // text.
    EXPECT_FALSE(verifySignature(publicKeyOf(seed), canonical + "x", sig));
    // The value is made of semicolon-separated key=value fields. Key ids containing ; or = are
    // refused in ShopTokens, so a kid cannot add fields of its own here.
    EXPECT_EQ(deviceValue("dev-1", "1700000000", "00112233445566778899aabb", b64url(sig)),
              "v=1; kid=dev-1; ts=1700000000; nonce=00112233445566778899aabb; sig=" + b64url(sig));
    // The payload travels as an escaped JSON string inside the envelope, not as a nested object.
    EXPECT_EQ(envelopeText("v=1", "{\"a\":1}"), R"({"bkl_device":"v=1","payload":"{\"a\":1}"})");
    EXPECT_EQ(pairRequestText("123456789", publicKeyOf(seed)),
              R"({"v":1,"code":"123456789","public_key":"A6EHv_POEL4dcN0Y50vAmWfk1jCbpQ1fHdyGZBJVMbg",)"
              R"("label":"BKL Orlix app"})");
}

TEST(ShopPayload, KeepsOrderAndLetsTheBodyReplaceApp)
{
    AnswerJson body = AnswerJson::object();
    body["zeta"] = 1;
    body["app"] = "mine";
    body["alpha"] = 2.5;
    // A body key named app replaces the default app block but keeps its first place. The other
    // keys stay in insertion order and are not sorted.
    EXPECT_EQ(payloadText(body), R"({"app":"mine","zeta":1,"alpha":2.5})");
    // Arrays and strings that are not valid UTF-8 raise an exception instead of producing text.
    EXPECT_THROW(payloadText(AnswerJson::array()), OrlixShopException);
    AnswerJson broken = AnswerJson::object();
    broken["name"] = std::string("\xff\xfe");
    EXPECT_THROW(payloadText(broken), OrlixShopException);
}

TEST(ShopPairingText, ReadsOnlyAUsablePairing)
{
    // fromText needs a non-empty root and a key id that isKeyId accepts. A missing site or
    // shopName becomes empty. Non-JSON text, arrays, numeric key ids and key ids that carry line
    // breaks or "; ts=" all give nullopt.
    const std::pair<const char*, std::optional<ShopPairing>> cases[] = {
        {R"({"site":"https://a.test","root":"https://a.test/wp-json/","keyId":"k1","shopName":"A"})",
         ShopPairing {"https://a.test", "https://a.test/wp-json/", "k1", "A"}},
        {R"({"root":"r","keyId":"k"})", ShopPairing {"", "r", "k", ""}},
        {R"({"site":"s","root":"r","keyId":""})", std::nullopt},
        {R"({"site":"s","root":"","keyId":"k"})", std::nullopt},
        {R"({"root":"r","keyId":7})", std::nullopt},
        {R"({"root":"r","keyId":"kA\r\nX-Injected: yes"})", std::nullopt},
        {R"({"root":"r","keyId":"kA; ts=1"})", std::nullopt},
        {"not json", std::nullopt},
        {"[1]", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ShopPairing::fromText(text), expected) << text;
    const ShopPairing pairing {"s", "r", "k", "A"};
    EXPECT_EQ(pairing.toJson().dump(), R"({"site":"s","root":"r","keyId":"k","shopName":"A"})");
    // withName returns a pairing with the new shop name, and that name survives a round trip
    // through toJson and fromText.
    EXPECT_EQ(ShopPairing::fromText(pairing.withName("B").toJson().dump())->shopName, "B");
    // A stored name is bounded as one from the shop is.
    const auto stored = ShopPairing::fromText(pairing.withName(std::string(5000, 'N')).toJson().dump());
    ASSERT_TRUE(stored.has_value());
    // The 5000 Ns come back as maxShopNameChars characters in all: maxShopNameChars − 1 letters
    // plus one ellipsis.
    EXPECT_EQ(stored->shopName, std::string(maxShopNameChars - 1, 'N') + "\u2026");
}

TEST(ShopTokens, KeyIdsAndDocumentNumbers)
{
    // A key id is 1 to 128 characters of ASCII letters, digits and . _ ~ -. It is refused if it
    // reaches 129 characters or contains a space, ;, =, /, a line break, a non-ASCII byte or an
    // embedded NUL.
    const std::pair<std::string, bool> keyIds[] = {
        {"dev-1", true},
        {"Az09._~-", true},
        {std::string(128, 'k'), true},
        {std::string(129, 'k'), false},
        {"", false},
        {"kA\r\nX-Injected: yes", false},
        {"kA; ts=1", false},
        {"k=1", false},
        {"kA\n", false}, // a line feed at the end too
        {"k/1", false},
        {"k\xc3\xa9", false}, // a letter outside ASCII
        {std::string("k\0", 2), false},
    };
    for (const auto& [keyId, valid] : keyIds)
        EXPECT_EQ(isKeyId(keyId), valid) << QByteArray::fromStdString(keyId).toPercentEncoding().constData();
    // A document number has at most 64 characters, and letters, dashes, slashes and dots are
    // allowed. Spaces, angle brackets, + and a trailing line feed are refused.
    const std::pair<std::string, bool> numbers[] = {
        {"1042", true},
        {"INV-2025/0042", true},
        {"1042.5", true},
        {std::string(64, '7'), true},
        {std::string(65, '7'), false},
        {"", false},
        {"<b>1001</b>", false},
        {"10 01", false},
        {"1e+300", false},
        {"1001\n", false},
    };
    for (const auto& [number, valid] : numbers)
        EXPECT_EQ(isDocumentNumber(number), valid) << number;
}

TEST(ShopTexts, LongTextsAreCutByCharactersWithAnEllipsis)
{
    const std::string umlauts = "\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbc"; // four characters, eight bytes
    // boundText counts UTF-8 characters, not bytes, so four ü (eight bytes) fit a limit of 4. Past
    // the limit it keeps limit − 1 characters and adds an ellipsis, so abcd at 3 becomes ab…. A
    // four-byte emoji counts as one character and is never split.
    const std::tuple<std::string, std::size_t, std::string> cases[] = {
        {"abc", 3, "abc"},
        {"abcd", 3, "ab\u2026"},
        {umlauts, 4, umlauts},
        {umlauts, 3, "\xc3\xbc\xc3\xbc\u2026"},
        {"\xf0\x9f\x92\xb0\xf0\x9f\x92\xb0x", 2, "\xf0\x9f\x92\xb0\u2026"}, // never half a character
        {"", 1, ""},
    };
    for (const auto& [text, limit, expected] : cases)
        EXPECT_EQ(boundText(text, limit), expected) << text << " / " << limit;

    // failFromAnswer bounds what the shop sends. The code comes back exactly maxCodeChars long,
    // measured as QString length. The message is cut with an ellipsis, like boundText.
    const AnswerJson answer {{"code", std::string(5000, 'c')}, {"message", std::string(100000, 'M')}};
    const OrlixShopException failure = failFromAnswer(400, answer);
    EXPECT_EQ(QString::fromStdString(failure.code()).size(), static_cast<qsizetype>(maxCodeChars));
    EXPECT_EQ(failure.message(), std::string(maxMessageChars - 1, 'M') + "\u2026");
}

TEST(ShopClockSkew, ServerTimesFrom2000To2100Only)
{
    // A time is accepted only as a JSON number with no fraction, from 946684800 to 4102444800
    // inclusive, and exponent or .0 forms pass. nullopt comes back for one second outside either
    // edge, .5, 64-bit extremes, 1e300, quoted numbers and null.
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {"1797402631", 1797402631},
        {"1797402631.0", 1797402631},
        {"1.797402631e9", 1797402631},
        {"946684800", 946684800},
        {"4102444800", 4102444800},
        {"946684799", std::nullopt},
        {"4102444801", std::nullopt},
        {"1797402631.5", std::nullopt},
        {"-9223372036854775808", std::nullopt},
        {"9223372036854775807", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"1e300", std::nullopt},
        {"-1e300", std::nullopt},
        {"\"1797402631\"", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(serverTimeOf(AnswerJson::parse(text)), expected) << text;
}

TEST(ShopLines, OrdinaryAndWeightedItems)
{
    // The value is rounded to two decimals, so 345.678 becomes 345.68. The description prints the
    // weight 12.0 as 12.
    ComboItem gold {"Gold", "14k", 12.0, "grams", 345.678, std::nullopt, std::nullopt};
    EXPECT_EQ(toShopLine(gold).dump(),
              R"({"metal":"Gold","purity":"14k","weight":12.0,"unit":"grams","value":345.68,)"
              R"("description":"Gold 14k 12 grams"})");
    // With a weighted line, the metal comes from the optional override, Silver. Weight, share and
    // gross weight are rounded to four decimals in the JSON. The description shows gross and
    // estimated weights with two.
    ComboItem sterling {"Weighted Flatware",
                        "925",
                        7.123456,
                        "ozt",
                        100.0,
                        std::string("Silver"),
                        WeightedLine {"flatware", 0.123456, 3, false, 20.55555}};
    EXPECT_EQ(toShopLine(sterling).dump(),
              R"({"metal":"Silver","purity":"925","weight":7.1235,"unit":"ozt","value":100.0,)"
              R"("description":"Weighted Flatware 925 - gross 20.56 ozt, est. sterling 7.12 ozt",)"
              R"("gross_weight":20.5556,"weighted":{"style":"flatware","share":0.1235,"pieces":3,"shell":false}})");
    // Turning shell on changes the note's label from est. sterling to shell and keeps two
    // decimals.
    sterling.weighted->shell = true;
    EXPECT_EQ(weightedNote(sterling), "shell 7.12 ozt");
    // fmtWeight pads 12.5 to two decimals.
    EXPECT_EQ(fmtWeight(12.5), "12.50");
}

TEST(ShopAnswers, DecodesByCharsetAndReadsFailures)
{
    // The same text is built once as UTF-8 bytes and once as Latin-1 bytes, so decoding by content
    // type can be checked.
    const QByteArray utf8 = QStringLiteral("{\"shop\":\"M\u00fcller\"}").toUtf8();
    const QByteArray latin1 = QStringLiteral("{\"shop\":\"M\u00fcller\"}").toLatin1();
    const QString expected = QStringLiteral("{\"shop\":\"M\u00fcller\"}");
    EXPECT_EQ(answerText(utf8, "application/json; charset=UTF-8"), expected);
    // Without a charset parameter, both byte forms still decode to ü: UTF-8 under application/json
    // and Latin-1 under text/plain.
    EXPECT_EQ(answerText(utf8, "application/json"), expected);
    EXPECT_EQ(answerText(latin1, "text/plain"), expected);
    EXPECT_EQ(answerText(latin1, "text/html; charset=\"iso-8859-1\""), expected);

    EXPECT_EQ(decodeAnswer(QStringLiteral("{\"a\":1}")).dump(), R"({"a":1})");
    // For empty, non-object or broken text, decodeAnswer gives {} and decodeObject gives nullopt.
    // decodeObject still returns an object for a real {}, so only it tells the two cases apart.
    for (const char* text : {"", "[1]", "\"x\"", "<html>", "{\"a\":"}) {
        EXPECT_EQ(decodeAnswer(QString::fromUtf8(text)).dump(), "{}") << text;
        EXPECT_FALSE(decodeObject(QString::fromUtf8(text)).has_value()) << text;
    }
    EXPECT_EQ(decodeObject(QStringLiteral("{}")), AnswerJson::object());

    const OrlixShopException own = failFromAnswer(403, decodeAnswer(QStringLiteral(R"({"code":"c","message":"m"})")));
    EXPECT_EQ(own.code(), "c");
    EXPECT_EQ(own.message(), "m");
    EXPECT_EQ(own.status(), 403);
    // With no code or message in the answer, the code becomes http_ plus the status, and the
    // message names that status.
    const OrlixShopException bare = failFromAnswer(502, AnswerJson::object());
    EXPECT_EQ(bare.code(), "http_502");
    EXPECT_EQ(bare.message(), "The shop answered 502.");
    // text() gives the code when the message is empty.
    EXPECT_EQ(OrlixShopException("only_code", "").text(), "only_code");
}

} // namespace
} // namespace orlix
