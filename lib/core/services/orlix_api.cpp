/*
 * Talks to the prices server over HTTPS and checks its answers. feedBody and trendsBody lay fixed
 * fields over the stored credentials, and encodeForm turns them into a form body. post sends that
 * body through the client's lazily made manager with a trust list worked out once, and turns
 * failures into a FeedError marked Offline or Failed. postFeed passes status and text through
 * without parsing them, while fetchTrends parses a 200 answer with unwrapJson. readFeedAnswer,
 * readTrendRecords, parseEndDate and timeOfPrices check and convert the parsed JSON, refusing bad
 * shapes and out-of-range numbers with FeedError.
 */
#include "services/orlix_api.h"

#include "base/qt_strings.h"
#include "services/https_request.h"

#include <QDateTime>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace orlix {

// Generated from the build setting ORLIX_FEED_CREDENTIALS (a form-encoded text), so the
// credentials never appear on a compiler command line.
extern const char feedCredentialsSetting[];

namespace {

// Only ASCII letters are lowered; any other byte, UTF-8 bytes included, is left as it is.
char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only text is lowered, so lowerNeedle must already be lower case. A start past the end gives
// npos. For example, "A<HTML>" searched for "<html>" gives 1.
std::size_t findIgnoringCase(std::string_view text, std::string_view lowerNeedle, std::size_t from)
{
    if (from > text.size())
        return std::string_view::npos;
    const auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), lowerNeedle.begin(),
                                   lowerNeedle.end(), [](char a, char b) { return lowerAscii(a) == b; });
    return found == text.end() ? std::string_view::npos : static_cast<std::size_t>(found - text.begin());
}

FormFields withFixedFields(const FormFields& credentials, const FormFields& fixed)
{
    // Every credentials field named in fixed is dropped, duplicates included, and fixed is
    // appended after the rest. Credentials key=k and unit=g with the feed's fixed fields give
    // key=k, currency=USD, unit=toz.
    FormFields body;
    for (const auto& field : credentials) {
        const bool replaced =
            std::any_of(fixed.begin(), fixed.end(), [&](const auto& own) { return own.first == field.first; });
        if (!replaced)
            body.push_back(field);
    }
    body.insert(body.end(), fixed.begin(), fixed.end());
    return body;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads between min and max digits at pos; -1 when fewer than min are there.
int readDigits(std::string_view text, std::size_t& pos, std::size_t min, std::size_t max)
{
    // pos moves past the digits read even when the result is -1, so callers reset pos before
    // another try. With min and max both 4, "20261" reads 2026 and leaves pos at the final 1.
    std::size_t count = 0;
    int value = 0;
    while (count < max && pos < text.size() && isDigit(text[pos])) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    return count >= min ? value : -1;
}

// Ordinary calendar arithmetic: month 13 is January of the next year, day 0 the last
// day of the month before.
QDate rolledDate(int year, int month, int day)
{
    using namespace std::chrono;
    // year_month arithmetic carries months across years, and the days are then added to the first
    // of the month. rolledDate(2026, 13, 0) gives 2027-01-01 minus one day, which is 2026-12-31.
    const year_month first = year_month {std::chrono::year {year}, January} + months {month - 1};
    const sys_days days = sys_days {first / 1} + std::chrono::days {day - 1};
    constexpr qint64 julianDayOf1970 = 2440588;
    return QDate::fromJulianDay(days.time_since_epoch().count() + julianDayOf1970);
}

// A member that is missing and one that is null are treated alike.
const AnswerJson* memberOf(const AnswerJson& object, const char* key)
{
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// "Fails to connect" in the user's terms: nothing reached the server at all.
FeedError::Kind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError: return FeedError::Kind::Offline;
    // Every other error, TLS and protocol errors among them, counts as Failed.
    default: return FeedError::Kind::Failed;
    }
}

struct RawResult {
    int status = 0;
    QByteArray body;
    std::optional<FeedError> error;
};

// One POST, a child of the caller's context: destroying the context aborts it and drops
// its result.
void post(const OrlixApiConfig& config, const QList<QSslCertificate>& trust,
          const std::shared_ptr<QNetworkAccessManager>& network, const QString& url, const QByteArray& form,
          bool bodyOnlyOn200, QObject* context, std::function<void(const RawResult&)> done)
{
    const HttpsOptions options {trust, config.timeLimit, config.maxBodyBytes, bodyOnlyOn200, true};
    new HttpsRequest(network, QUrl(url), form, options, context, [done = std::move(done)](HttpsOutcome& outcome) {
        RawResult result;
        result.status = outcome.status;
        result.body = std::move(outcome.body);
        // Status and body are passed on even when the request failed. An answer that comes too
        // late counts as Offline, one that is too large as Failed, and a transport error is
        // classed by kindOf.
        if (const auto& failure = outcome.failure) {
            switch (failure->cause) {
            case HttpsFailure::Cause::NoAnswerInTime:
                result.error = FeedError(FeedError::Kind::Offline, failure->text.toStdString());
                break;
            case HttpsFailure::Cause::TooLarge:
                result.error = FeedError(FeedError::Kind::Failed, failure->text.toStdString());
                break;
            case HttpsFailure::Cause::Transport:
                result.error = FeedError(kindOf(failure->error), failure->text.toStdString());
                break;
            }
        }
        done(result);
    });
}

QString joined(const QString& base, const char* path)
{
    // Trailing slashes are trimmed before the path is added. RemoveUserInfo drops any user name or
    // password in baseUrl from the address returned, which is also the address posted to.
    QString address = base;
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return QUrl(address + QString::fromLatin1(path)).toString(QUrl::RemoveUserInfo);
}

} // namespace

// The text becomes what what() returns.
FeedError::FeedError(Kind kind, const std::string& text)
    : std::runtime_error(text)
    , _kind(kind)
{
}

FormFields feedBody(const FormFields& credentials)
{
    // The fixed fields win over credentials of the same name.
    return withFixedFields(credentials, {{"currency", "USD"}, {"unit", "toz"}});
}

FormFields trendsBody(const FormFields& credentials)
{
    return withFixedFields(credentials, {{"days", "360"}, {"metal", "all"}});
}

QByteArray encodeForm(const FormFields& fields)
{
    // Names and values are percent-encoded, a space as %20, so a field a with the value "x y"
    // gives "a=x%20y". Fields keep their order and their duplicates.
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(QString::fromStdString(name)) + '=' +
            QUrl::toPercentEncoding(QString::fromStdString(value));
    }
    return body;
}

FormFields decodeForm(std::string_view text)
{
    const auto decode = [](std::string_view part) {
        QByteArray bytes(part.data(), static_cast<qsizetype>(part.size()));
        // Each '+' becomes a space before percent-decoding, so an encoded "%2B" still yields '+'.
        bytes.replace('+', ' ');
        return QUrl::fromPercentEncoding(bytes).toStdString();
    };
    FormFields fields;
    while (!text.empty()) {
        const auto amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        // Empty pairs, as in "a=1&&b=2", are skipped, and a pair without '=' gets an empty value.
        // So "a=1+2&b" gives a as "1 2" and b as an empty string.
        if (pair.empty())
            continue;
        const auto eq = pair.find('=');
        fields.emplace_back(decode(pair.substr(0, eq)),
                            eq == std::string_view::npos ? std::string() : decode(pair.substr(eq + 1)));
    }
    return fields;
}

AnswerJson unwrapJson(std::string_view body)
{
    std::string text;
    text.reserve(body.size());
    // CR and LF are dropped from the whole body before the tags are searched for.
    for (const char c : body) {
        if (c != '\r' && c != '\n')
            text += c;
    }
    // The first <html>…</html>, tags in any letter case, without attributes.
    constexpr std::string_view open = "<html>";
    constexpr std::string_view close = "</html>";
    const std::size_t start = findIgnoringCase(text, open, 0);
    // Without an opening tag, or without a closing tag after it, the whole text is read.
    // "<HTML>{"a":1}</html>" yields {"a":1}, and a bare object is read as it is.
    if (start != std::string::npos) {
        const std::size_t end = findIgnoringCase(text, close, start + open.size());
        if (end != std::string::npos)
            text = text.substr(start + open.size(), end - start - open.size());
    }

    JsonReadFailure failure;
    const std::optional<AnswerJson> value = readJsonText<AnswerJson>(text, &failure);
    // Read failures become Failed errors, and only an invalid text reports the character position.
    if (!value) {
        switch (failure.kind) {
        case JsonReadFailure::Kind::TooDeep:
            throw FeedError(FeedError::Kind::Failed, "The answer is nested too deeply");
        case JsonReadFailure::Kind::OutOfRange:
            throw FeedError(FeedError::Kind::Failed, "The answer holds a number beyond the range of a double");
        case JsonReadFailure::Kind::Invalid: break;
        }
        throw FeedError(FeedError::Kind::Failed,
                        "The answer is not valid JSON (at character " + std::to_string(failure.at) + ")");
    }
    // An array, string or number at the top level is refused, so callers can treat the value as an
    // object.
    if (!value->is_object())
        throw FeedError(FeedError::Kind::Failed, "The answer is not a JSON object");
    return *value;
}

std::optional<QDate> parseEndDate(const AnswerJson& value)
{
    // Null gives no text and so no date; a number is read through its JSON text.
    const std::string text = trimmedText(value.is_null() ? std::string() : jsonText(value));
    if (text.empty())
        return std::nullopt;

    std::size_t pos = 0;
    // The first form is year-month-day with one- or two-digit parts, and anything may follow.
    // "2026-02-30T10:00" rolls to 2026-03-02.
    const int year = readDigits(text, pos, 4, 4);
    if (year >= 0 && pos < text.size() && text[pos] == '-') {
        ++pos;
        const int month = readDigits(text, pos, 1, 2);
        if (month >= 0 && pos < text.size() && text[pos] == '-') {
            ++pos;
            const int day = readDigits(text, pos, 1, 2);
            if (day >= 0)
                return rolledDate(year, month, day); // anything may follow
        }
    }

    // The second form is month/day/year; it must end the text and needs a four-digit year.
    // "12/31/2026" gives 2026-12-31, while "12/31/26" and "2026-12" give no date.
    pos = 0;
    const int month = readDigits(text, pos, 1, 2);
    if (month >= 0 && pos < text.size() && text[pos] == '/') {
        ++pos;
        const int day = readDigits(text, pos, 1, 2);
        if (day >= 0 && pos < text.size() && text[pos] == '/') {
            ++pos;
            const int usYear = readDigits(text, pos, 4, 4);
            if (usYear >= 0 && pos == text.size())
                return rolledDate(usYear, month, day);
        }
    }
    return std::nullopt;
}

std::string jsonText(const AnswerJson& value)
{
    // Strings come back without quotes. Any other value comes back as compact JSON, with invalid
    // UTF-8 replaced rather than thrown on.
    if (value.is_string())
        return value.get<std::string>();
    return value.dump(-1, ' ', false, AnswerJson::error_handler_t::replace);
}

std::string timeOfPrices(const AnswerJson& metalTime)
{
    static const QString layout = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
    // Null shows a dash. A whole number is taken as seconds since the epoch and shown in local
    // time. A number above INT64_MAX, one that gives no valid date, or a fraction is shown as its
    // text.
    if (metalTime.is_null())
        return "—";
    if (metalTime.is_number_integer()) {
        const bool fits = metalTime.is_number_unsigned() ? metalTime.get<std::uint64_t>() <= INT64_MAX : true;
        if (fits) {
            const QDateTime local = QDateTime::fromSecsSinceEpoch(metalTime.get<std::int64_t>());
            if (local.isValid())
                return local.toString(layout).toStdString();
        }
        return jsonText(metalTime);
    }
    const std::string text = jsonText(metalTime);
    const QDateTime parsed = QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return text;
    // A time without an offset is shown as written. One with an offset or Z is shifted to UTC and
    // marked, so "2026-12-15T10:00:00+02:00" gives "2026-12-15 08:00:00.000Z".
    if (parsed.timeSpec() == Qt::LocalTime)
        return parsed.toString(layout).toStdString();
    return parsed.toUTC().toString(layout).toStdString() + "Z";
}

FeedAnswer readFeedAnswer(const AnswerJson& answer)
{
    const auto failed = [](const std::string& text) { return FeedError(FeedError::Kind::Failed, text); };
    FeedAnswer read;

    const AnswerJson* metals = memberOf(answer, "metals");
    if (metals && !metals->is_object())
        throw failed("\"metals\" is not an object");
    // Every metal in the table gets a price. A missing or null price counts as 0, and a price that
    // is not a number or lies outside 0 to maxSpotPrice refuses the whole answer.
    for (const BaseMetalInfo& metal : baseMetalTable) {
        const std::string key(metal.feedKey);
        const AnswerJson* price = metals ? memberOf(*metals, key.c_str()) : nullptr;
        if (price && !price->is_number())
            throw failed("The " + key + " price is not a number");
        const double value = price ? price->get<double>() : 0.0;
        if (value < 0 || value > maxSpotPrice)
            throw failed("The " + key + " price " + price->dump() + " is out of range");
        read.prices[baseMetalIndex(metal.metal)] = value;
    }

    if (const AnswerJson* currencies = memberOf(answer, "currencies")) {
        if (!currencies->is_object())
            throw failed("\"currencies\" is not an object");
        // Codes are upper-cased, so "usd" and "USD" fill one entry and the later one wins. Without
        // "currencies", currencyRates stays as the FeedAnswer started it.
        RateMap rates;
        for (const auto& [code, rate] : currencies->items()) {
            if (!rate.is_number())
                throw failed("The " + code + " rate is not a number");
            // Amounts are shown divided by the rate: zero would show infinity, a negative
            // rate negative amounts, and a rate near zero texts of hundreds of digits.
            const double value = rate.get<double>();
            if (!(value >= minCurrencyRate && value <= maxCurrencyRate))
                throw failed("The " + code + " rate " + rate.dump() + " is out of range");
            rates[QString::fromStdString(code).toUpper().toStdString()] = value;
        }
        read.currencyRates = std::move(rates);
    }

    const AnswerJson* timestamps = memberOf(answer, "timestamps");
    if (timestamps && !timestamps->is_object())
        throw failed("\"timestamps\" is not an object");
    const AnswerJson* metalTime = timestamps ? memberOf(*timestamps, "metal") : nullptr;
    // Without a metal timestamp, the time shows a dash.
    read.lastUpdated = metalTime ? timeOfPrices(*metalTime) : "—";
    return read;
}

std::vector<AnswerJson> readTrendRecords(const AnswerJson& answer)
{
    std::vector<AnswerJson> records;
    // A missing or null list gives no records, and any element that is not an object refuses the
    // whole list.
    const AnswerJson* list = memberOf(answer, "records");
    if (!list)
        return records;
    const auto notRecords = [] { return FeedError(FeedError::Kind::Failed, "\"records\" is not an array of objects"); };
    if (!list->is_array())
        throw notRecords();
    records.reserve(list->size());
    for (const AnswerJson& record : *list) {
        if (!record.is_object())
            throw notRecords();
        records.push_back(record);
    }
    return records;
}

OrlixApiConfig OrlixApiConfig::fromBuildSettings()
{
    OrlixApiConfig config;
    config.baseUrl = QStringLiteral(ORLIX_FEED_BASE_URL);
    // The credentials are form-decoded from the generated setting, so names and values may carry
    // any percent-encoded character.
    config.credentials = decodeForm(feedCredentialsSetting);
    config.buildTrust = true;
    return config;
}

OrlixApi::OrlixApi(OrlixApiConfig config)
    : _config(std::move(config))
    , _network(_config.networkAccess)
{
}

const QList<QSslCertificate>& OrlixApi::trust() const
{
    // The trust list is worked out on first use and kept. Given certificates win; without them,
    // buildTrust selects the build's list; otherwise the list is empty.
    if (!_trust)
        _trust =
            _config.caCertificates.isEmpty() && _config.buildTrust ? buildCaCertificates() : _config.caCertificates;
    return *_trust;
}

OrlixApi::~OrlixApi() = default;

QString OrlixApi::feedUrl() const
{
    return joined(_config.baseUrl, feedPath);
}

QString OrlixApi::trendsUrl() const
{
    return joined(_config.baseUrl, trendsPath);
}

void OrlixApi::postFeed(QObject* context, std::function<void(const Outcome<FeedReply>&)> done) const
{
    // The body is read whatever the status and handed on as text together with the status, without
    // parsing.
    post(_config, trust(), _network.manager(), feedUrl(), encodeForm(feedBody(_config.credentials)), false, context,
         [done = std::move(done)](const RawResult& result) {
             if (result.error)
                 done(*result.error);
             else
                 done(FeedReply {result.status, QString::fromUtf8(result.body).toStdString()});
         });
}

void OrlixApi::fetchTrends(QObject* context, std::function<void(const Outcome<TrendsReply>&)> done) const
{
    post(_config, trust(), _network.manager(), trendsUrl(), encodeForm(trendsBody(_config.credentials)), true, context,
         [done = std::move(done)](const RawResult& result) {
             if (result.error) {
                 done(*result.error);
                 return;
             }
             // Any status other than 200 gives an empty object together with that status.
             if (result.status != 200) {
                 done(TrendsReply {result.status, AnswerJson::object()});
                 return;
             }
             AnswerJson answer;
             // An answer that unwrapJson refuses reaches done as its FeedError rather than as a
             // reply.
             try {
                 answer = unwrapJson(QString::fromUtf8(result.body).toStdString());
             } catch (const FeedError& error) {
                 done(error);
                 return;
             }
             done(TrendsReply {200, std::move(answer)});
         });
}

} // namespace orlix
