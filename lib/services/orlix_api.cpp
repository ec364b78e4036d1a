/*
 * Sends form-encoded credentials by POST to two endpoints, the price feed and the trends list, and
 * turns the answers into checked values. Each call builds a Request, which runs its own network
 * client under a deadline and a body-size limit, refuses redirects, and hands one RawResult to the
 * caller's callback on a later turn of the event loop. postFeed passes the body on as text, while
 * fetchTrends parses it with unwrapJson; readFeedAnswer and readTrendRecords check and extract
 * fields of a parsed answer. The configuration, including credentials and extra trusted
 * authorities, comes from build settings.
 */
#include "services/orlix_api.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace orlix {

// Generated from the build setting ORLIX_FEED_CREDENTIALS (a form-encoded text), so the
// credentials never appear on a compiler command line.
extern const char feedCredentialsSetting[];

namespace {

constexpr int maxJsonDepth = 64; // deeper answers are refused before anything recurses over them

// Only A to Z are folded, whatever the locale, so bytes of multibyte UTF-8 text pass through
// unchanged.
char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the text side is lowered, so the needle must already be lowercase; a start past the end
// gives npos.
std::size_t findIgnoringCase(std::string_view text, std::string_view lowerNeedle, std::size_t from)
{
    if (from > text.size())
        return std::string_view::npos;
    const auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), lowerNeedle.begin(),
                                   lowerNeedle.end(), [](char a, char b) { return lowerAscii(a) == b; });
    return found == text.end() ? std::string_view::npos : static_cast<std::size_t>(found - text.begin());
}

// Keeps the credentials in order, minus any field whose name a fixed field also uses, then appends
// the fixed fields: credentials {key=a, currency=EUR} with {currency=USD, unit=toz} give {key=a,
// currency=USD, unit=toz}.
FormFields withFixedFields(const FormFields& credentials, const FormFields& fixed)
{
    FormFields body;
    for (const auto& field : credentials) {
        const bool replaced = std::any_of(fixed.begin(), fixed.end(),
                                          [&](const auto& own) { return own.first == field.first; });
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
    // pos moves past every digit read even when too few were found, so a caller trying another
    // layout must reset it, as parseEndDate does.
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
    // Adding months to a year_month carries into the year: month 13 of 2024 becomes January 2025,
    // month 0 becomes December 2023.
    const year_month first = year_month{std::chrono::year{year}, January} + months{month - 1};
    // Counting days from the first lets the day overflow too: 2024-02-30 is February 1 plus 29
    // days, which is March 1.
    const sys_days days = sys_days{first / 1} + std::chrono::days{day - 1};
    // sys_days counts days from 1970-01-01, so adding that date's Julian day number gives the
    // Julian day QDate expects.
    constexpr qint64 julianDayOf1970 = 2440588;
    return QDate::fromJulianDay(days.time_since_epoch().count() + julianDayOf1970);
}

std::string trimmed(std::string_view text)
{
    // The cast keeps bytes above 127 from reaching isspace as negative values, which it does not
    // accept.
    const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

const Json* memberOf(const Json& object, const char* key)
{
    const auto found = object.find(key);
    // A member that is present but null counts as missing, so callers treat "key": null like an
    // absent key.
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

QString secondsText(std::chrono::milliseconds limit)
{
    // 1000 gives "1 second", 30000 "30 seconds", 1500 "1.5 seconds".
    const auto ms = limit.count();
    if (ms == 1000)
        return QStringLiteral("1 second");
    return (ms % 1000 == 0 ? QString::number(ms / 1000) : QString::number(static_cast<double>(ms) / 1000.0)) +
           QStringLiteral(" seconds");
}

QString sizeText(qint64 bytes)
{
    constexpr qint64 mebibyte = qint64(1) << 20;
    // An exact multiple of 1 MiB reads as MiB, anything else as bytes: 8388608 gives "8 MiB",
    // 1500000 gives "1500000 bytes".
    return bytes % mebibyte == 0 ? QString::number(bytes / mebibyte) + QStringLiteral(" MiB")
                                 : QString::number(bytes) + QStringLiteral(" bytes");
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
    case QNetworkReply::ProxyTimeoutError:
        return FeedError::Kind::Offline;
    // TLS, protocol, content and server errors all count as failures of a server that was reached.
    default:
        return FeedError::Kind::Failed;
    }
}

// Errors that only report the HTTP status of an answer that did arrive.
bool isStatusError(QNetworkReply::NetworkError error)
{
    // Relies on the numeric order of Qt's NetworkError values: the content range and the span up
    // to UnknownServerError stand for HTTP statuses, while the two protocol errors are left out
    // because they report a broken exchange.
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::ProtocolInvalidOperationError && error <= QNetworkReply::UnknownServerError &&
            error != QNetworkReply::ProtocolUnknownError && error != QNetworkReply::ProtocolFailure);
}

// Either error is set, or status holds the HTTP status with the body; for a non-200 trends answer
// the body stays empty.
struct RawResult {
    int status = 0;
    QByteArray body;
    std::optional<FeedError> error;
};

// One POST on a client of its own. A child of the caller's context: destroying the
// context aborts it and drops its result.
class Request : public QObject {
public:
    // Parented to the context, so deleting the context deletes this request and with it the client
    // and reply, and done is then never called.
    Request(const OrlixApiConfig& config, const QString& url, const QByteArray& form, bool bodyOnlyOn200,
            QObject* context, std::function<void(const RawResult&)> done)
        : QObject(context)
        , _context(context)
        , _manager(new QNetworkAccessManager(this))
        , _done(std::move(done))
        , _maxBody(config.maxBodyBytes)
        , _bodyOnlyOn200(bodyOnlyOn200)
    {
        QNetworkRequest request{QUrl(url)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        // The body carries the credentials: they must not follow a redirect anywhere.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // An empty certificate list keeps the default authorities; a non-empty one replaces them.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        if (!config.caCertificates.isEmpty())
            tls.setCaCertificates(config.caCertificates);
        request.setSslConfiguration(tls);

        _reply = _manager->post(request, form);
        // Bounds what the client buffers ahead of us, so a huge answer is refused early.
        _reply->setReadBufferSize(64 * 1024);
        connect(_reply, &QNetworkReply::metaDataChanged, this, &Request::onHeaders);
        connect(_reply, &QNetworkReply::readyRead, this, &Request::onData);
        connect(_reply, &QNetworkReply::finished, this, &Request::onFinished);
        // The deadline covers the whole exchange, headers and body, and ends it as Offline.
        _deadline.setSingleShot(true);
        connect(&_deadline, &QTimer::timeout, this, [this, limit = config.timeLimit] {
            fail(FeedError::Kind::Offline, QStringLiteral("No answer within ") + secondsText(limit));
        });
        _deadline.start(config.timeLimit);
    }

private:
    // For trends, a non-200 status ends the request with that status and no error; an announced
    // length over the limit fails before any body arrives, and a missing length is left to onData.
    void onHeaders()
    {
        const QVariant status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (_bodyOnlyOn200 && status.isValid() && status.toInt() != 200) {
            _result.status = status.toInt();
            end(); // the body of such an answer is not read
            return;
        }
        const QVariant length = _reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > _maxBody)
            fail(FeedError::Kind::Failed, QStringLiteral("The answer is larger than ") + sizeText(_maxBody));
    }

    void onData()
    {
        // Checked before reading, so the kept body never grows past the limit: with 1 MiB allowed,
        // 1040000 bytes kept and 20000 waiting give 1060000 > 1048576 and the request fails.
        if (_body.size() + _reply->bytesAvailable() > _maxBody) {
            fail(FeedError::Kind::Failed, QStringLiteral("The answer is larger than ") + sizeText(_maxBody));
            return;
        }
        _body += _reply->readAll();
    }

    void onFinished()
    {
        const QNetworkReply::NetworkError error = _reply->error();
        const QVariant status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // An HTTP status with NoError or a status-only error is an answer, so a 404 reaches the
        // caller as a status rather than an error.
        if (status.isValid() && (error == QNetworkReply::NoError || isStatusError(error))) {
            // Reads the last bytes through the same size check; if that fails, end has already run
            // and nothing more is set.
            onData();
            if (_ended)
                return;
            _result.status = status.toInt();
            _result.body = std::move(_body);
            end();
        } else {
            fail(kindOf(error), _reply->errorString());
        }
    }

    // The first outcome wins: a timeout, size or network failure arriving after end is ignored.
    void fail(FeedError::Kind kind, const QString& text)
    {
        if (_ended)
            return;
        _result.error = FeedError(kind, text.toStdString());
        end();
    }

    // Closes the client and hands the result over on a later turn of the event loop,
    // so the caller may end this request's context from its callback.
    void end()
    {
        if (_ended)
            return;
        _ended = true;
        _deadline.stop();
        // Stops the reply's later signals from reaching this request once the outcome is fixed.
        _reply->disconnect(this);
        // Deleting the client (with this request) aborts a reply still running; aborting
        // here could re-enter the reply from inside one of its own signals.
        deleteLater();
        // _done and _result are moved into the queued call, which runs on the context's thread and
        // is dropped if the context goes first.
        QMetaObject::invokeMethod(
            _context, [done = std::move(_done), result = std::move(_result)] { done(result); },
            Qt::QueuedConnection);
    }

    // Receiver of the queued callback and parent of this request.
    QObject* _context;
    QNetworkAccessManager* _manager;
    QNetworkReply* _reply = nullptr;
    QTimer _deadline;
    std::function<void(const RawResult&)> _done;
    qint64 _maxBody;
    bool _bodyOnlyOn200;
    QByteArray _body;
    RawResult _result;
    // Set only by end; guards fail and end so the callback runs at most once.
    bool _ended = false;
};

QString joined(const QString& base, const char* path)
{
    QString address = base;
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return QUrl(address + QString::fromLatin1(path)).toString(QUrl::RemoveUserInfo);
}

} // namespace

FeedError::FeedError(Kind kind, const std::string& text)
    : std::runtime_error(text)
    , _kind(kind)
{
}

// currency=USD and unit=toz always win over credential fields of the same name.
FormFields feedBody(const FormFields& credentials)
{
    return withFixedFields(credentials, {{"currency", "USD"}, {"unit", "toz"}});
}

FormFields trendsBody(const FormFields& credentials)
{
    // days=360 and metal=all override same-named credential fields.
    return withFixedFields(credentials, {{"days", "360"}, {"metal", "all"}});
}

// Name and value are encoded separately and pairs joined by & in order: {"a b", "x&y"} becomes
// "a%20b=x%26y", and an empty list an empty body.
QByteArray encodeForm(const FormFields& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(QString::fromStdString(name)) + '=' +
                QUrl::toPercentEncoding(QString::fromStdString(value));
    }
    return body;
}

// Turns + into a space before percent-decoding, so "%2B" stays a plus: "key=a%2Bb&&user=x+y&flag"
// gives key "a+b", user "x y", flag "" with the empty pair skipped; duplicate names are all kept.
FormFields decodeForm(std::string_view text)
{
    const auto decode = [](std::string_view part) {
        QByteArray bytes(part.data(), static_cast<qsizetype>(part.size()));
        bytes.replace('+', ' ');
        return QUrl::fromPercentEncoding(bytes).toStdString();
    };
    FormFields fields;
    while (!text.empty()) {
        const auto amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        if (pair.empty())
            continue;
        const auto eq = pair.find('=');
        fields.emplace_back(decode(pair.substr(0, eq)),
                            eq == std::string_view::npos ? std::string() : decode(pair.substr(eq + 1)));
    }
    return fields;
}

Json unwrapJson(std::string_view body)
{
    std::string text;
    text.reserve(body.size());
    // Drops every CR and LF, including any inside JSON strings.
    for (const char c : body) {
        if (c != '\r' && c != '\n')
            text += c;
    }
    // The first <html>…</html>, tags in any letter case, without attributes.
    constexpr std::string_view open = "<html>";
    constexpr std::string_view close = "</html>";
    const std::size_t start = findIgnoringCase(text, open, 0);
    if (start != std::string::npos) {
        // Without a closing tag after the opening one the whole text is parsed.
        const std::size_t end = findIgnoringCase(text, close, start + open.size());
        if (end != std::string::npos)
            text = text.substr(start + open.size(), end - start - open.size());
    }

    Json value;
    try {
        // A FeedError thrown from this callback is not a parse_error, so it passes the catch below
        // unchanged.
        value = Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
            if (depth > maxJsonDepth)
                throw FeedError(FeedError::Kind::Failed, "The answer is nested too deeply");
            return true;
        });
    } catch (const Json::parse_error& error) {
        // The position counts characters of the cleaned, unwrapped text, not of the body as
        // received.
        throw FeedError(FeedError::Kind::Failed,
                        "The answer is not valid JSON (at character " + std::to_string(error.byte) + ")");
    }
    // An array or scalar at the top is refused even if it is valid JSON.
    if (!value.is_object())
        throw FeedError(FeedError::Kind::Failed, "The answer is not a JSON object");
    return value;
}

std::optional<QDate> parseEndDate(const Json& value)
{
    // Numbers and other non-strings are read through their JSON text; null and blank text give no
    // date.
    const std::string text = trimmed(value.is_null() ? std::string() : _textOf(value));
    if (text.empty())
        return std::nullopt;

    std::size_t pos = 0;
    const int year = readDigits(text, pos, 4, 4);
    // Year-month-day with anything after the day, such as a time: "2024-13-01" gives 2025-01-01,
    // "2024-02-00" gives 2024-01-31.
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

    // Starts over for month/day/year, which must end the text: "2/30/2023" gives 2023-03-02.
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

std::string _textOf(const Json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    // Compact JSON text, with invalid UTF-8 replaced instead of raising an error.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string _timeOfPrices(const Json& metalTime)
{
    static const QString layout = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
    if (metalTime.is_null())
        return "—";
    // Integers are Unix seconds shown in local time; unsigned values above INT64_MAX or dates
    // QDateTime cannot hold fall back to the raw number.
    if (metalTime.is_number_integer()) {
        const bool fits = metalTime.is_number_unsigned() ? metalTime.get<std::uint64_t>() <= INT64_MAX : true;
        if (fits) {
            const QDateTime local = QDateTime::fromSecsSinceEpoch(metalTime.get<std::int64_t>());
            if (local.isValid())
                return local.toString(layout).toStdString();
        }
        return _textOf(metalTime);
    }
    const std::string text = _textOf(metalTime);
    const QDateTime parsed = QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return text;
    // A time without an offset is shown as written; one with an offset is shown in UTC with Z, so
    // "2024-05-01T10:00:00+02:00" becomes "2024-05-01 08:00:00.000Z".
    if (parsed.timeSpec() == Qt::LocalTime)
        return parsed.toString(layout).toStdString();
    return parsed.toUTC().toString(layout).toStdString() + "Z";
}

FeedAnswer readFeedAnswer(const Json& answer)
{
    const auto failed = [](const std::string& text) { return FeedError(FeedError::Kind::Failed, text); };
    FeedAnswer read;

    const Json* metals = memberOf(answer, "metals");
    if (metals && !metals->is_object())
        throw failed("\"metals\" is not an object");
    // Every name in feedMetals gets an entry in that order, 0.0 when the metal or the whole
    // "metals" object is missing.
    for (const char* key : feedMetals) {
        const Json* price = metals ? memberOf(*metals, key) : nullptr;
        if (price && !price->is_number())
            throw failed("The " + std::string(key) + " price is not a number");
        read.prices.emplace_back(key, price ? price->get<double>() : 0.0);
    }

    if (const Json* currencies = memberOf(answer, "currencies")) {
        if (!currencies->is_object())
            throw failed("\"currencies\" is not an object");
        RateMap rates;
        for (const auto& [code, rate] : currencies->items()) {
            if (!rate.is_number())
                throw failed("The " + code + " rate is not a number");
            // Codes are uppercased, so codes differing only in case end in one entry.
            rates[QString::fromStdString(code).toUpper().toStdString()] = rate.get<double>();
        }
        read.currencyRates = std::move(rates);
    }

    const Json* timestamps = memberOf(answer, "timestamps");
    if (timestamps && !timestamps->is_object())
        throw failed("\"timestamps\" is not an object");
    const Json* metalTime = timestamps ? memberOf(*timestamps, "metal") : nullptr;
    // "—" when no time of prices was sent.
    read.lastUpdated = metalTime ? _timeOfPrices(*metalTime) : "—";
    return read;
}

std::vector<Json> readTrendRecords(const Json& answer)
{
    std::vector<Json> records;
    const Json* list = memberOf(answer, "records");
    // A missing or null list is an empty result; an existing one must be an array of objects only.
    if (!list)
        return records;
    const auto notRecords = [] {
        return FeedError(FeedError::Kind::Failed, "\"records\" is not an array of objects");
    };
    if (!list->is_array())
        throw notRecords();
    records.reserve(list->size());
    for (const Json& record : *list) {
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
    config.credentials = decodeForm(feedCredentialsSetting);
    // A demo build adds the sample servers' test authority to the system's trust.
    const QString extraAuthorities = QStringLiteral(ORLIX_TRUSTED_CA_FILE);
    // With no extra file the list stays empty and requests keep the default authorities; with one,
    // the system list is added because setting certificates replaces the list.
    if (!extraAuthorities.isEmpty()) {
        config.caCertificates = QSslConfiguration::systemCaCertificates() +
                                QSslCertificate::fromPath(extraAuthorities, QSsl::Pem);
    }
    return config;
}

OrlixApi::OrlixApi(OrlixApiConfig config)
    : _config(std::move(config))
{
}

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
    // The request owns itself through its parent and deletes itself when it ends; any status comes
    // back with the body as UTF-8 text.
    new Request(_config, feedUrl(), encodeForm(feedBody(_config.credentials)), false, context,
                [done = std::move(done)](const RawResult& result) {
                    if (result.error)
                        done(*result.error);
                    else
                        done(FeedReply{result.status, QString::fromUtf8(result.body).toStdString()});
                });
}

void OrlixApi::fetchTrends(QObject* context, std::function<void(const Outcome<TrendsReply>&)> done) const
{
    new Request(_config, trendsUrl(), encodeForm(trendsBody(_config.credentials)), true, context,
                [done = std::move(done)](const RawResult& result) {
                    if (result.error) {
                        done(*result.error);
                        return;
                    }
                    // A non-200 answer has no body to parse and is reported as its status with an
                    // empty object.
                    if (result.status != 200) {
                        done(TrendsReply{result.status, Json::object()});
                        return;
                    }
                    Json answer;
                    try {
                        answer = unwrapJson(QString::fromUtf8(result.body).toStdString());
                    } catch (const FeedError& error) {
                        done(error);
                        return;
                    }
                    done(TrendsReply{200, std::move(answer)});
                });
}

} // namespace orlix
