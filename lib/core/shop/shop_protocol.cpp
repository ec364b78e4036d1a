/*
 * Builds and reads every text of the shop website protocol, with no I/O of its own. Pairing turns
 * the typed digits and the device's public key into a request, and readPairAnswer turns the reply
 * into a ShopPairing, which toJson and fromText store and restore. Each signed request runs
 * payloadText, bodyHash, canonicalText, signText, deviceValue and envelopeText in that order, so
 * the hash covers the exact payload bytes that are sent. Answers run through answerText and
 * decodeAnswer, then readHelloAnswer, readInvoiceNumber or failFromAnswer. The secret key exists
 * only inside a KeyPair built from the seed for one call.
 */
#include "shop/shop_protocol.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <sodium.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace orlix {

namespace {

// Each function here that calls libsodium calls this first, so no caller has to start the library
// beforehand. A failed start becomes a std::runtime_error instead of a silent return.
void ensureSodium()
{
    // Safe to call again and from any thread; fails only when no entropy source exists.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not start");
}

// The key pair of a seed; the secret half is wiped when this goes.
struct KeyPair {
    // The seed size is checked before libsodium starts, so a wrong-sized seed throws
    // std::invalid_argument without touching the library. A seeded key pair is deterministic: the
    // same 32 bytes always give the same keys.
    explicit KeyPair(const QByteArray& seed)
    {
        if (seed.size() != crypto_sign_SEEDBYTES)
            throw std::invalid_argument("the device key seed has 32 bytes");
        ensureSodium();
        crypto_sign_seed_keypair(publicKey, secretKey, reinterpret_cast<const unsigned char*>(seed.constData()));
    }
    // The wipe also runs when an exception unwinds the stack after construction.
    ~KeyPair() { sodium_memzero(secretKey, sizeof secretKey); }
    // Copying is deleted so the secret bytes never end up in a second object that would escape
    // this wipe.
    KeyPair(const KeyPair&) = delete;
    KeyPair& operator=(const KeyPair&) = delete;

    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
};

// A missing key and a non-string value both read as an empty text, so callers treat a wrong type
// like an absent key. For example, {"code": 5} gives "".
std::string jsonString(const AnswerJson& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

// what() falls back to the code when the message is empty, like text(). message() still returns
// the empty message as it was given.
OrlixShopException::OrlixShopException(std::string code, std::string message, int status)
    : std::runtime_error(message.empty() ? code : message)
    , _code(std::move(code))
    , _message(std::move(message))
    , _status(status)
{
}

// Works on a copy, so the pairing it is called on stays unchanged.
ShopPairing ShopPairing::withName(std::string name) const
{
    ShopPairing copy = *this;
    copy.shopName = std::move(name);
    return copy;
}

// Writes the same four keys that fromText reads back, so a stored pairing round-trips.
AnswerJson ShopPairing::toJson() const
{
    AnswerJson json = AnswerJson::object();
    json["site"] = site;
    json["root"] = root;
    json["keyId"] = keyId;
    json["shopName"] = shopName;
    return json;
}

// Parses, requires a well-formed keyId and a non-empty root, then caps shopName. site is not
// checked. A keyId such as "a b" fails because isKeyId rejects the space.
std::optional<ShopPairing> ShopPairing::fromText(std::string_view text)
{
    const std::optional<AnswerJson> json = readJsonText<AnswerJson>(text);
    if (!json || !json->is_object())
        return std::nullopt;
    ShopPairing pairing {jsonString(*json, "site"), jsonString(*json, "root"), jsonString(*json, "keyId"),
                         jsonString(*json, "shopName")};
    if (!isKeyId(pairing.keyId) || pairing.root.empty())
        return std::nullopt;
    pairing.shopName = boundText(pairing.shopName, maxShopNameChars);
    return pairing;
}

// Qt::Uninitialized is enough here because randombytes_buf overwrites every byte.
QByteArray secureRandomBytes(int count)
{
    ensureSodium();
    QByteArray bytes(count, Qt::Uninitialized);
    randombytes_buf(bytes.data(), static_cast<size_t>(bytes.size()));
    return bytes;
}

bool isLocalHost(const std::string& host)
{
    const QString name = QString::fromStdString(host).toLower();
    if (name == QLatin1String("localhost") || name == QLatin1String("127.0.0.1"))
        return true;
    static const QRegularExpression localSuffix(QStringLiteral("\\.(test|local|localhost|lan|internal)$"));
    if (localSuffix.match(name).hasMatch())
        return true;
    // The private address ranges count only for an address written out: a public name
    // such as 10.example.com must still use https.
    static const QRegularExpression privateRange(QStringLiteral("^(10\\.|192\\.168\\.|172\\.(1[6-9]|2\\d|3[01])\\.)"));
    QHostAddress address;
    return privateRange.match(name).hasMatch() && address.setAddress(name) &&
        address.protocol() == QAbstractSocket::IPv4Protocol;
}

std::string normalizeSite(const std::string& typed)
{
    const QString text = QString::fromStdString(typed).trimmed();
    if (text.isEmpty())
        throw OrlixShopException("bad_site", "Type the shop's website address.");
    const QString withScheme = text.contains(QLatin1String("://")) ? text : QStringLiteral("https://") + text;
    const QUrl url(withScheme, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        throw OrlixShopException("bad_site", "That is not a website address.");
    if (scheme == QLatin1String("http") && !isLocalHost(url.host().toStdString()))
        throw OrlixShopException("bad_site", "The shop's website must use https://.");
    // Chopping every trailing slash makes "/store" and "/store///" give the same site, and
    // endpoint later adds exactly one slash back.
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // The address is rebuilt from scheme, host, port and path only, so user info, query and
    // fragment are dropped. A port equal to the scheme's default is left out.
    QUrl site;
    site.setScheme(scheme);
    site.setHost(url.host());
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    if (url.port() != -1 && url.port() != defaultPort)
        site.setPort(url.port());
    site.setPath(path, QUrl::TolerantMode);
    return site.toString(QUrl::FullyEncoded).toStdString();
}

// Every non-digit is dropped before counting, so "123-456 789" gives "123456789".
std::string pairingDigits(const std::string& typed)
{
    std::string digits;
    for (const char c : typed) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    if (digits.size() != 9)
        throw OrlixShopException("bad_code", "The pairing code has 9 digits.");
    return digits;
}

bool isKeyId(const std::string& keyId)
{
    // \A and \z anchor the whole text, unlike ^ and $, so a trailing line feed cannot slip
    // through. This matters because the key id goes into a header as it is.
    static const QRegularExpression form(QStringLiteral("\\A[A-Za-z0-9._~-]{1,128}\\z"));
    return keyId.size() <= 128 && form.match(QString::fromStdString(keyId)).hasMatch();
}

bool isDocumentNumber(const std::string& number)
{
    // Same anchoring as isKeyId. "/" is also allowed, and the limit is 64.
    static const QRegularExpression form(QStringLiteral("\\A[A-Za-z0-9._/-]{1,64}\\z"));
    return number.size() <= 64 && form.match(QString::fromStdString(number)).hasMatch();
}

// In UTF-8 a text never has more characters than bytes, which allows the shortcut. With maxChars
// 5, "abcdefg" becomes "abcd…": four characters plus the ellipsis. With maxChars 0 the result is
// "".
std::string boundText(const std::string& text, std::size_t maxChars)
{
    if (text.size() <= maxChars) // fewer bytes than the limit: fewer characters too
        return text;
    std::u32string chars = QString::fromStdString(text).toStdU32String();
    if (chars.size() <= maxChars)
        return text;
    chars.resize(maxChars == 0 ? 0 : maxChars - 1);
    if (maxChars > 0)
        chars += U'\u2026';
    return QString::fromStdU32String(chars).toStdString();
}

// Accepts an integer, or a float with no fraction, within the two bounds. For example, 1.5 is
// rejected. Strings, null and booleans give nullopt.
std::optional<qint64> serverTimeOf(const AnswerJson& value)
{
    if (value.is_number_integer()) {
        // A value above the signed range (an unsigned one) is out of range anyway.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(latestServerTime))
            return std::nullopt;
        // After the unsigned check the value fits in qint64.
        const qint64 seconds = value.get<qint64>();
        if (seconds < earliestServerTime || seconds > latestServerTime)
            return std::nullopt;
        return seconds;
    }
    // A NaN fails both comparisons, so the negated test rejects it too.
    if (value.is_number_float()) {
        const double seconds = value.get<double>();
        // Compared as doubles first, so no cast ever sees a value it cannot hold.
        if (!(seconds >= double(earliestServerTime) && seconds <= double(latestServerTime)) ||
            std::trunc(seconds) != seconds)
            return std::nullopt;
        return static_cast<qint64>(seconds);
    }
    return std::nullopt;
}

std::string hexText(const QByteArray& bytes)
{
    return bytes.toHex().toStdString();
}

std::string b64url(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).toStdString();
}

// AbortOnBase64DecodingErrors makes a stray character fail the decode instead of being skipped.
std::optional<QByteArray> fromB64url(const std::string& text)
{
    const auto decoded = QByteArray::fromBase64Encoding(
        QByteArray::fromStdString(text), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

// 16 bytes give 32 lower-case hex digits. Passing the generator in lets tests fix the key.
std::string newIdem(const RandomBytes& random)
{
    return hexText(random(16));
}

// Only the public half is copied out. The KeyPair wipes its secret half when the function returns.
QByteArray publicKeyOf(const QByteArray& seed)
{
    const KeyPair keys(seed);
    return QByteArray(reinterpret_cast<const char*>(keys.publicKey), sizeof keys.publicKey);
}

// The signature is detached: 64 bytes that do not include the text. The length output is nullptr
// because the size is fixed. The same seed and text always give the same signature.
QByteArray signText(const QByteArray& seed, const std::string& text)
{
    const KeyPair keys(seed);
    QByteArray sig(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(text.data()), text.size(), keys.secretKey);
    return sig;
}

// Wrong sizes return false before libsodium is called, so it never reads past a short array.
bool verifySignature(const QByteArray& publicKey, const std::string& text, const QByteArray& sig)
{
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || sig.size() != crypto_sign_BYTES)
        return false;
    ensureSodium();
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig.constData()),
                                       reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

// The public key travels as unpadded base64url.
std::string pairRequestText(const std::string& digits, const QByteArray& publicKey)
{
    AnswerJson body = AnswerJson::object();
    body["v"] = 1;
    body["code"] = digits;
    body["public_key"] = b64url(publicKey);
    body["label"] = "BKL Orlix app";
    return body.dump();
}

std::string endpoint(const std::string& base, const std::string& path)
{
    std::string url = base;
    if (url.empty() || url.back() != '/')
        url += '/';
    return url + shopNamespace + "/" + path;
}

// The body's entries are copied after "app", so a body "app" overwrites it. dump throws type_error
// on text that is not UTF-8, and that becomes "bad_body". The returned text is exactly what gets
// hashed and sent.
std::string payloadText(const AnswerJson& body)
{
    if (!body.is_object())
        throw OrlixShopException("bad_body", "The document for the shop is not a JSON object.");
    AnswerJson payload = AnswerJson::object();
    payload["app"] = AnswerJson {{"name", "bkl-orlix"}, {"version", "1.2.3"}};
    for (const auto& [key, value] : body.items())
        payload[key] = value;
    try {
        return payload.dump();
    } catch (const nlohmann::json::type_error&) {
        throw OrlixShopException("bad_body", "The document for the shop holds text that is not UTF-8.");
    }
}

// Hashes the bytes as given, so re-serializing the payload afterwards would change the hash.
std::string bodyHash(const std::string& text)
{
    ensureSodium();
    QByteArray digest(crypto_hash_sha256_BYTES, Qt::Uninitialized);
    crypto_hash_sha256(reinterpret_cast<unsigned char*>(digest.data()),
                       reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return hexText(digest);
}

// The seven lines are the tag, method, route, key id, time, nonce and hash, in that order, and the
// shop must rebuild the same text. Only the route is lower-cased: path "Invoice" gives
// "/bos/v1/invoice".
std::string canonicalText(const std::string& path, const std::string& keyId, const std::string& ts,
                          const std::string& nonce, const std::string& hash)
{
    const std::string route =
        QString::fromStdString("/" + std::string(shopNamespace) + "/" + path).toLower().toStdString();
    return "BKL-DEVICE-1\nPOST\n" + route + "\n" + keyId + "\n" + ts + "\n" + nonce + "\n" + hash;
}

std::string deviceValue(const std::string& keyId, const std::string& ts, const std::string& nonce,
                        const std::string& sig)
{
    return "v=1; kid=" + keyId + "; ts=" + ts + "; nonce=" + nonce + "; sig=" + sig;
}

// The payload is nested as a string, not as an object, so the hashed bytes arrive unchanged
// instead of being re-serialized.
std::string envelopeText(const std::string& device, const std::string& payload)
{
    AnswerJson envelope = AnswerJson::object();
    envelope["bkl_device"] = device;
    envelope["payload"] = payload;
    return envelope.dump();
}

// Examples: a content type of "text/html; charset=\"utf-8\"" uses a UTF-8 decoder.
// "application/problem+json" with no charset is read as UTF-8, and "text/plain" as Latin-1. An
// unknown charset name also falls back to Latin-1.
QString answerText(const QByteArray& body, const QByteArray& contentType)
{
    static const QRegularExpression charsetParameter(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                                     QRegularExpression::CaseInsensitiveOption);
    const QString type = QString::fromLatin1(contentType);
    const QRegularExpressionMatch charset = charsetParameter.match(type);
    if (charset.hasMatch()) {
        QStringDecoder decoder(charset.captured(1).toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(body);
        return QString::fromLatin1(body);
    }
    const QString mime = type.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    if (mime == QLatin1String("application/json") || mime.endsWith(QLatin1String("+json")))
        return QString::fromUtf8(body);
    return QString::fromLatin1(body);
}

// Invalid text or non-object JSON such as an array gives an empty object, so readers that use find
// see every key as missing.
AnswerJson decodeAnswer(const QString& text)
{
    return decodeObject(text).value_or(AnswerJson::object());
}

std::optional<AnswerJson> decodeObject(const QString& text)
{
    std::optional<AnswerJson> json = readJsonText<AnswerJson>(text.toStdString());
    if (!json || !json->is_object())
        return std::nullopt;
    return json;
}

namespace {

// Returns the exception rather than throwing it, so callers write throw wrongType(...).
OrlixShopException wrongType(const std::string& what)
{
    return OrlixShopException("bad_answer", "The shop's answer holds a " + what + " of the wrong type.");
}

} // namespace

// Anything that is not a pairing (a status other than 200, "ok" not true, "key_id" missing or not
// a string) gives nullopt, while a value that is present but unusable throws. root starts as base
// and is replaced by "url" only when host and scheme match the site. For example, an http url for
// an https site is ignored.
std::optional<ShopPairing> readPairAnswer(int status, const AnswerJson& answer, const std::string& site,
                                          const std::string& base)
{
    const auto keyId = answer.find("key_id");
    const auto ok = answer.find("ok");
    if (status != 200 || ok == answer.end() || !ok->is_boolean() || !ok->get<bool>() || keyId == answer.end() ||
        !keyId->is_string())
        return std::nullopt;
    // The key id goes into every request's device header as it is.
    if (!isKeyId(keyId->get<std::string>()))
        throw OrlixShopException("bad_answer", "The shop's answer holds a key id that cannot be used.");
    ShopPairing pairing {site, base, keyId->get<std::string>(), std::string()};
    if (const auto url = answer.find("url"); url != answer.end() && !url->is_null()) {
        if (!url->is_string())
            throw wrongType("url");
        const QUrl siteUrl(QString::fromStdString(site));
        const QUrl named(QString::fromStdString(url->get<std::string>()), QUrl::StrictMode);
        // Same host, and never a step down from https to plain http.
        if (named.isValid() && !named.host().isEmpty() && named.host() == siteUrl.host() &&
            named.scheme().toLower() == siteUrl.scheme())
            pairing.root = named.toString().toStdString();
    }
    if (const auto shop = answer.find("shop"); shop != answer.end() && shop->is_object()) {
        if (const auto name = shop->find("name"); name != shop->end() && !name->is_null()) {
            if (!name->is_string())
                throw wrongType("shop name");
            pairing.shopName = boundText(name->get<std::string>(), maxShopNameChars);
        }
    }
    return pairing;
}

// A missing or null "shop" keeps the pairing as it is. A string replaces the name after boundText.
ShopPairing readHelloAnswer(const AnswerJson& answer, const ShopPairing& pairing)
{
    const auto shop = answer.find("shop");
    if (shop == answer.end() || shop->is_null())
        return pairing;
    if (!shop->is_string())
        throw wrongType("shop name");
    return pairing.withName(boundText(shop->get<std::string>(), maxShopNameChars));
}

// "id" and "total" are only type-checked, never returned. A missing or null "number" gives "". A
// numeric one is dumped, so 1042 becomes "1042". Any other type leaves the text empty, which fails
// isDocumentNumber's one-character minimum.
std::string readInvoiceNumber(const AnswerJson& answer)
{
    for (const char* key : {"id", "total"}) {
        if (const auto value = answer.find(key); value != answer.end() && !value->is_number())
            throw wrongType(std::string("\"") + key + "\"");
    }
    const auto number = answer.find("number");
    if (number == answer.end() || number->is_null())
        return std::string();
    std::string text;
    if (number->is_string())
        text = number->get<std::string>();
    else if (number->is_number())
        text = number->dump();
    // The number goes into the document, its file name and the mail's subject.
    if (!isDocumentNumber(text))
        throw OrlixShopException("bad_answer", "The shop's answer holds a document number that is not one.");
    return text;
}

// For example, status 502 with no code or message gives code "http_502" and the message "The shop
// answered 502.".
OrlixShopException failFromAnswer(int status, const AnswerJson& answer)
{
    std::string code = boundText(jsonString(answer, "code"), maxCodeChars);
    if (code.empty())
        code = "http_" + std::to_string(status);
    std::string message = boundText(jsonString(answer, "message"), maxMessageChars);
    if (message.empty())
        message = "The shop answered " + std::to_string(status) + ".";
    return OrlixShopException(code, message, status);
}

} // namespace orlix
