#pragma once
// The price-feed server: the two form-encoded requests, how their answers are unwrapped
// and read, the feed's end date, and OrlixApi, the service that sends the requests.
// The protocol functions are plain functions; the service keeps no state between calls.

#include "base/answer_json.h"
#include "base/base_metal.h"
#include "base/conversions.h"
#include "services/network_access.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class QNetworkAccessManager;
class QObject;

namespace orlix {

// Form fields in the order they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

inline constexpr const char* feedPath = "/cgi-bin/orlix_feed.py";
inline constexpr const char* trendsPath = "/cgi-bin/orlix_trends.py";

// A request that failed or an answer that cannot be read. Offline: no connection could
// be made or no answer came in time, which the user is told in other words.
class FeedError : public std::runtime_error {
public:
    enum class Kind { Offline, Failed };
    FeedError(Kind kind, const std::string& text);
    Kind kind() const { return _kind; }

private:
    Kind _kind;
};

// The credential fields first, then the fixed fields, which replace a credential field of
// the same name.
FormFields feedBody(const FormFields& credentials);
FormFields trendsBody(const FormFields& credentials);
// application/x-www-form-urlencoded, UTF-8.
QByteArray encodeForm(const FormFields& fields);
// "name=value&..." as a form decoder reads it (for the credentials build setting).
FormFields decodeForm(std::string_view text);

// The JSON object of an answer body that may be wrapped in an HTML page. Throws FeedError.
AnswerJson unwrapJson(std::string_view body);
// A date written 2024-03-07 (anything may follow) or 3/7/2024; absent otherwise. A month
// or day beyond its range rolls over.
std::optional<QDate> parseEndDate(const AnswerJson& value);

// US dollars per unit of a currency: the weakest currencies trade near 1e-5, the
// strongest near 3. Far outside this range a rate is a broken answer.
inline constexpr double minCurrencyRate = 1e-9;
inline constexpr double maxCurrencyRate = 1e9;

// What a spot-price feed answer holds for the refresh, read and checked as a whole.
struct FeedAnswer {
    std::array<double, baseMetalCount> prices {}; // by baseMetalIndex; 0 when absent
    std::optional<RateMap> currencyRates;         // absent: the answer has none
    std::string lastUpdated;                      // "—" when the answer has no time
};
// Throws FeedError for a price or rate that is not a number, a price below zero or above
// maxSpotPrice, a rate outside minCurrencyRate to maxCurrencyRate, or "metals", "currencies" or "timestamps"
// that are not objects. Of two currency codes that differ only in letter case, the later
// in the answer wins.
FeedAnswer readFeedAnswer(const AnswerJson& answer);
// The time of the prices as shown: seconds since 1970 in local time, an ISO-8601 text in
// the same layout (Z when it gave a zone), any other text unchanged, "—" for none.
std::string timeOfPrices(const AnswerJson& metalTime);
// A JSON value as text: a string as itself, anything else as JSON ("null" for null).
std::string jsonText(const AnswerJson& value);

// The decoded trend records, oldest first. Throws FeedError unless "records" is absent
// or an array of objects.
std::vector<AnswerJson> readTrendRecords(const AnswerJson& answer);

struct FeedReply {
    int status = 0;
    std::string body; // UTF-8 text
};
struct TrendsReply {
    int status = 0;
    AnswerJson answer; // empty object unless the status is 200
};
template <typename T> using Outcome = std::variant<T, FeedError>;

struct OrlixApiConfig {
    QString baseUrl;                       // scheme and host, e.g. https://prices.example.com
    QList<QSslCertificate> caCertificates; // empty: the system's trust, or the build's (below)
    bool buildTrust = false;               // with no caCertificates: the build's trust, read on the first request
    std::chrono::milliseconds timeLimit {15000};
    FormFields credentials;
    qint64 maxBodyBytes = qint64(1) << 20; // longer answers are refused, not read
    NetworkAccessMaker networkAccess;      // empty: an ordinary manager
    // The build settings: feed address, credentials and any extra trusted authorities.
    static OrlixApiConfig fromBuildSettings();
};

class OrlixApi {
public:
    explicit OrlixApi(OrlixApiConfig config = OrlixApiConfig::fromBuildSettings());
    ~OrlixApi();
    OrlixApi(const OrlixApi&) = delete;
    OrlixApi& operator=(const OrlixApi&) = delete;

    const OrlixApiConfig& config() const { return _config; }
    // Full addresses of the two endpoints, as logged (never with user information).
    QString feedUrl() const;
    QString trendsUrl() const;

    // Every request of this service goes through its one manager, so an open connection
    // to the server is reused. done runs once, on this thread, after this call has
    // returned; if context is destroyed first the request is abandoned and done never
    // runs. A request that is under way finishes also when the service goes first.
    void postFeed(QObject* context, std::function<void(const Outcome<FeedReply>&)> done) const;
    void fetchTrends(QObject* context, std::function<void(const Outcome<TrendsReply>&)> done) const;

private:
    // The authorities the requests trust, settled on the first request.
    const QList<QSslCertificate>& trust() const;

    OrlixApiConfig _config;
    // Made on the first request: a service made at start-up loads nothing of TLS.
    mutable NetworkAccess _network;
    mutable std::optional<QList<QSslCertificate>> _trust;
};

} // namespace orlix
