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
    // Absent for text that is not a JSON object, or whose keyId or root is empty; missing
    // keys read as empty texts.
    static std::optional<ShopPairing> fromText(std::string_view text);
    bool operator==(const ShopPairing&) const = default;
};

inline constexpr const char* shopPairingKey = "BKLOrlixShop";
inline constexpr const char* shopSeedKey = "bkl_orlixshop_seed";
inline constexpr const char* shopNamespace = "bos/v1";
inline constexpr const char* deviceHeader = "X-BKL-Device";
inline constexpr int seedBytes = 32;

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
// The failure an error answer stands for.
OrlixShopException failFromAnswer(int status, const AnswerJson& answer);

} // namespace orlix
