// The shop website's answers: a body read by the type it declares, then taken as the answer
// to a pairing, a hello and a new document, and as an error; the same bytes as a stored
// pairing. The first byte picks the declared type and the HTTP status.

#include "fuzz_support.h"

#include "shop/shop_protocol.h"

#include <QString>
#include <QUrl>

using namespace orlix;

namespace {

// Counts Unicode code points through a UTF-32 copy rather than UTF-8 bytes, so the bounds below
// are in characters: "é" is two bytes but counts as one.
std::size_t characters(const std::string& text)
{
    return QString::fromStdString(text).toStdU32String().size();
}

// Every pairing, whether read from an answer or from stored text, is held to the same rules,
// ending with a round trip through toJson and fromText that must give an equal pairing.
void checkPairing(const ShopPairing& pairing, const std::string& where)
{
    ORLIX_FUZZ_CHECK(isKeyId(pairing.keyId), where + ": key id " + fuzz::excerpt(pairing.keyId));
    ORLIX_FUZZ_CHECK(!pairing.root.empty(), where + ": a root");
    ORLIX_FUZZ_CHECK(characters(pairing.shopName) <= maxShopNameChars, where + ": the name is bounded");
    ORLIX_FUZZ_CHECK(fuzz::isUtf8(pairing.shopName), where + ": the name is UTF-8");
    // Stored and read back, the same pairing.
    ORLIX_FUZZ_CHECK(ShopPairing::fromText(pairing.toJson().dump()) == pairing, where + ": stored and read back");
}

void checkAnswer(int status, const AnswerJson& answer, std::string_view input)
{
    // Fields in order: site, root, key id, name. The pairing answer is read against this site and
    // root, and the hello answer refreshes this pairing.
    const ShopPairing earlier {"https://shop.test", "https://shop.test/wp-json/", "dev-1", "Old"};
    // Each reader has its own try, so one refusal does not skip the others. Only an
    // OrlixShopException coded "bad_answer" is caught; any other exception escapes and the fuzzer
    // reports it.
    try {
        if (const std::optional<ShopPairing> pairing = readPairAnswer(status, answer, earlier.site, earlier.root)) {
            checkPairing(*pairing, "pairing answer");
            // However the answer words its root, the result must stay on https and on the host the
            // earlier site named.
            ORLIX_FUZZ_CHECK(QUrl(QString::fromStdString(pairing->root)).host() == QLatin1String("shop.test") &&
                                 QUrl(QString::fromStdString(pairing->root)).scheme() == QLatin1String("https"),
                             "the root stays on the site: " + pairing->root);
        }
    } catch (const OrlixShopException& error) {
        ORLIX_FUZZ_CHECK(error.code() == "bad_answer", "a pairing answer fails as a bad answer");
    }
    try {
        const ShopPairing refreshed = readHelloAnswer(answer, earlier);
        checkPairing(refreshed, "hello answer");
        // Putting the old name back must give the earlier pairing exactly, which shows that no
        // other field moved.
        ORLIX_FUZZ_CHECK(refreshed.withName(earlier.shopName) == earlier, "hello changes only the name");
    } catch (const OrlixShopException& error) {
        ORLIX_FUZZ_CHECK(error.code() == "bad_answer", "a hello answer fails as a bad answer");
    }
    try {
        const std::string number = readInvoiceNumber(answer);
        // An empty number is accepted as the answer carrying none.
        ORLIX_FUZZ_CHECK(number.empty() || isDocumentNumber(number), "a number is a short token: " + number);
    } catch (const OrlixShopException& error) {
        ORLIX_FUZZ_CHECK(error.code() == "bad_answer", "a document answer fails as a bad answer");
    }
    // failFromAnswer returns the exception rather than throwing it; its code and message must be
    // non-empty and bounded in characters whatever the body holds.
    const OrlixShopException failure = failFromAnswer(status, answer);
    ORLIX_FUZZ_CHECK(!failure.code().empty() && characters(failure.code()) <= maxCodeChars,
                     "a bounded code: " + fuzz::excerpt(input));
    ORLIX_FUZZ_CHECK(!failure.message().empty() && characters(failure.message()) <= maxMessageChars,
                     "a bounded message: " + fuzz::excerpt(input));
    ORLIX_FUZZ_CHECK(failure.status() == status, "the answer's status");
    if (const auto data = answer.find("data"); data != answer.end() && data->is_object()) {
        if (const auto time = data->find("server_time"); time != data->end()) {
            // A time that cannot be read gives no value and passes; one that is read must fall
            // within the two bounds.
            const std::optional<qint64> seconds = serverTimeOf(*time);
            ORLIX_FUZZ_CHECK(!seconds || (*seconds >= earliestServerTime && *seconds <= latestServerTime),
                             "a server time from 2000 to 2100: " + time->dump());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Two JSON types, one that names a charset, a non-JSON type with another charset, and no type
    // at all, so answerText meets each decoding case.
    static const char* const types[] = {"application/json", "application/json; charset=utf-8",
                                        "text/html; charset=iso-8859-1", ""};
    static const int statuses[] = {200, 401, 404, 500};
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const QByteArray body(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // The low two bits of the first byte pick the type and the next two the status. For byte 11:
    // 11 % 4 = 3 gives the empty type, and (11 / 4) % 4 = 2 gives 404.
    const QString text = answerText(body, types[data[0] % 4]);
    const int status = statuses[(data[0] / 4) % 4];
    // When the text is not a JSON object, decodeAnswer must fall back to an empty object and never
    // to anything else.
    if (const std::optional<AnswerJson> answer = decodeObject(text))
        checkAnswer(status, *answer, bytes);
    else
        ORLIX_FUZZ_CHECK(decodeAnswer(text) == AnswerJson::object(), "no object reads as an empty one");

    // The same bytes, without the first byte, are also read as a stored pairing.
    if (const std::optional<ShopPairing> stored = ShopPairing::fromText(bytes))
        checkPairing(*stored, "stored pairing");
    return 0;
}
