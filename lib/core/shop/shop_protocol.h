#pragma once
// The shop website protocol as plain functions: the site address, the device key and its
// signatures, the texts that are signed and sent, and how an answer is read. The client
// (orlix_shop_client.h) runs the requests; nothing here does I/O.

#include "base/answer_json.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace orlix {

// A failure of the shop client, with a message fit to show the user. status is the HTTP
// status of the answer that caused it, 0 when there was none.
class OrlixShopException : public std::runtime_error {
public:
    OrlixShopException(std::string code, std::string message, int status = 0);
    const std::string& code() const { return _code; }
    const std::string& message() const { return _message; }
    int status() const { return _status; }
    // The message, or the code when the message is empty.
    std::string text() const { return _message.empty() ? _code : _message; }

private:
    std::string _code;
    std::string _message;
    int _status;
};

// The pairing with one shop website, as stored under "BKLOrlixShop".
struct ShopPairing {
    std::string site;
    std::string root;
    std::string keyId;
    std::string shopName;

    ShopPairing withName(std::string name) const;
    AnswerJson toJson() const;
    // Absent for text that is not a JSON object, or whose keyId is not a key id or root is
    // empty; missing keys read as empty texts. A long shopName is cut.
    static std::optional<ShopPairing> fromText(std::string_view text);
    bool operator==(const ShopPairing&) const = default;
};

inline constexpr const char* shopPairingKey = "BKLOrlixShop";
inline constexpr const char* shopSeedKey = "bkl_orlixshop_seed";
inline constexpr const char* shopNamespace = "bos/v1";
inline constexpr const char* deviceHeader = "X-BKL-Device";
inline constexpr int seedBytes = 32;

// Texts from the shop are bounded where they enter: a shop name is a line in Setup and in
// the invoice dialog, a message a few sentences in a dialog, a code a short word. Longer
// ones are cut and end in an ellipsis, so they still fit and still say something.
inline constexpr std::size_t maxShopNameChars = 200;
inline constexpr std::size_t maxMessageChars = 1000;
inline constexpr std::size_t maxCodeChars = 100;
// The earliest and latest clock a shop may name (2000-01-01 and 2100-01-01, UTC): anything
// outside is a broken answer, not a clock.
inline constexpr qint64 earliestServerTime = 946684800;
inline constexpr qint64 latestServerTime = 4102444800;

// Fills count bytes from a secure random source. Tests hand in a fixed one.
using RandomBytes = std::function<QByteArray(int count)>;
// libsodium's generator.
QByteArray secureRandomBytes(int count);

// Whether plain http is allowed for a host (lower case).
bool isLocalHost(const std::string& host);
// The canonical site address of a typed text. Throws OrlixShopException "bad_site".
std::string normalizeSite(const std::string& typed);
// The digits of a typed code. Throws OrlixShopException "bad_code" unless there are 9.
std::string pairingDigits(const std::string& typed);

// Whether a key id from the shop can go into the device header as it is: 1 to 128 of
// A-Z a-z 0-9 . _ ~ - (no blank, ";", "=" or line break that would change the header).
bool isKeyId(const std::string& keyId);
// Whether a document number from the shop is a short token: 1 to 64 of A-Z a-z 0-9 . _ / -.
bool isDocumentNumber(const std::string& number);
// text cut to at most maxChars characters, the last of them an ellipsis when it was cut.
std::string boundText(const std::string& text, std::size_t maxChars);
// The seconds since 1970 a clock-skew answer's "server_time" names: a whole number (also one
// written with a fraction of zero, 1797402631.0) from 2000 to 2100; absent for anything else.
std::optional<qint64> serverTimeOf(const AnswerJson& value);

// Each byte as two lower-case hex digits.
std::string hexText(const QByteArray& bytes);
// base64url without "=".
std::string b64url(const QByteArray& bytes);
// The bytes of base64url text, with or without padding; absent for anything else.
std::optional<QByteArray> fromB64url(const std::string& text);
// 16 random bytes as 32 hex digits: the idempotency key of one document.
std::string newIdem(const RandomBytes& random = secureRandomBytes);

// The device key made from a 32-byte seed. Throws std::invalid_argument for another size.
QByteArray publicKeyOf(const QByteArray& seed);
// The Ed25519 signature (64 bytes) of text with the key made from seed.
QByteArray signText(const QByteArray& seed, const std::string& text);
// Whether sig is a valid signature of text by publicKey (the sample shop checks with it).
bool verifySignature(const QByteArray& publicKey, const std::string& text, const QByteArray& sig);

// The pairing request: {"v", "code", "public_key", "label"}.
std::string pairRequestText(const std::string& digits, const QByteArray& publicKey);
// The URL of a path under the namespace of a REST base ("/" added to a base without one).
std::string endpoint(const std::string& base, const std::string& path);

// The payload: "app" first, then body's entries in their order (a body "app" replaces the
// first entry), as the exact text that is hashed and sent. Throws OrlixShopException
// "bad_body" when body is not an object or holds text that is not UTF-8.
std::string payloadText(const AnswerJson& body);
// SHA-256 of the text's bytes as 64 hex digits.
std::string bodyHash(const std::string& text);
// The seven lines that are signed, joined by line feeds.
std::string canonicalText(const std::string& path, const std::string& keyId, const std::string& ts,
                          const std::string& nonce, const std::string& hash);
std::string deviceValue(const std::string& keyId, const std::string& ts, const std::string& nonce,
                        const std::string& sig);
// {"bkl_device": device, "payload": payload as one string}.
std::string envelopeText(const std::string& device, const std::string& payload);

// The text of an answer body by its declared content type: the declared charset; JSON
// without one is UTF-8 (the only encoding JSON has); anything else without one Latin-1.
QString answerText(const QByteArray& body, const QByteArray& contentType);
// The answer's JSON object; an empty object for anything else.
AnswerJson decodeAnswer(const QString& text);
// The answer's JSON object; absent for anything else (an HTML page, an array, nothing).
std::optional<AnswerJson> decodeObject(const QString& text);
// A pairing answer from the REST base at base for site: the new pairing (keyId a key id,
// shopName bounded), or absent when the answer is no pairing (then its failure decides).
// Throws OrlixShopException "bad_answer" for a pairing answer with a value of the wrong type
// or a key id that cannot be used.
std::optional<ShopPairing> readPairAnswer(int status, const AnswerJson& answer, const std::string& site,
                                          const std::string& base);
// A hello answer: pairing with the shop's name ("shop"; kept when absent or null, bounded).
// Throws OrlixShopException "bad_answer" for a name of another type.
ShopPairing readHelloAnswer(const AnswerJson& answer, const ShopPairing& pairing);
// A new document's answer: its number as text, empty when the shop gave none. Throws
// OrlixShopException "bad_answer" when "id" or "total" is not a number or the number is no
// short token (isDocumentNumber).
std::string readInvoiceNumber(const AnswerJson& answer);

// The failure an error answer stands for; its code and message bounded.
OrlixShopException failFromAnswer(int status, const AnswerJson& answer);

} // namespace orlix
