/*
 * Checks whether a newer build is published. It fetches the channel document from the update host
 * over HTTPS, follows redirects by hand only while they stay on that host, turns the document
 * strictly into a LatestInfo and compares it with the installed build. sendOne, sendPinned and
 * fetchLatest reduce every network outcome to either an answer or an UpdateError holding the
 * user's text. AppUpdateService runs one check at a time, keeps the result and status, and emits
 * changed() after each change. It keeps three preference keys (automatic choice, dismissed offer,
 * last successful check) and ignores failures to write them.
 */
#include "services/update_service.h"

#include "base/clock.h"
#include "base/conversions.h"
#include "services/https_request.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

namespace orlix {

namespace {

using PlainJson = nlohmann::json;

// These user-facing texts are wrapped in UpdateError, so finishCheck shows them word for word.
const char* const unreachable = "Could not reach the update server. Check the internet connection and try again.";
const char* const offHost = "The update server sent the app to another address; nothing was downloaded.";
const char* const tooManyRedirects = "The update server redirected too many times. Try again later.";
const char* const notPublished = "No BKL Orlix download is published yet. Try again later.";
// Counts followed redirects. A request reached after three redirects that answers 3xx again fails
// with tooManyRedirects.
constexpr int maxRedirects = 3;

QString answeredText(int status)
{
    return QStringLiteral("The update server answered %1. Try again later.").arg(status);
}

QString unreadableText(const QString& reason)
{
    return QStringLiteral("The update information online is not readable (") + reason +
        QStringLiteral("). Try again later.");
}

// The pattern is anchored, so the whole text must match and not just part of it. For example,
// "12a" fails "\\d+".
bool fullMatch(const QString& text, const char* pattern)
{
    const QRegularExpression expression(QRegularExpression::anchoredPattern(QLatin1String(pattern)));
    return expression.match(text).hasMatch();
}

// A whole number above 0: a JSON whole number, a number with a whole value (12.0), or a
// text of digits only.
std::optional<qint64> positiveWhole(const PlainJson& value)
{
    // Unsigned numbers beyond the qint64 range are refused rather than wrapped.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > 0 && number <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return static_cast<qint64>(number);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return number > 0 ? std::optional<qint64>(number) : std::nullopt;
    }
    // A float must be at least 1 and have no fraction: 12.5 and 0.0 both give none.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // Below 2^53 every whole double is exact.
        if (std::isfinite(number) && number >= 1 && number < 9007199254740992.0 && std::floor(number) == number)
            return static_cast<qint64>(number);
        return std::nullopt;
    }
    if (value.is_string()) {
        const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
        // Only digits are allowed after trimming, so signs, inner spaces and "1e3" are refused.
        // toLongLong fails past the qint64 range, which also gives none.
        if (!fullMatch(text, "\\d+"))
            return std::nullopt;
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        return ok && number > 0 ? std::optional<qint64>(number) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<UpdateFile> fileEntry(const PlainJson& entry, const char* extension)
{
    // Used both on the document's top level (the Android entry) and on its "windows" object. A
    // missing key, a non-text name or digest, or a bad size makes the whole entry absent.
    if (!entry.is_object())
        return std::nullopt;
    const auto name = entry.find("file");
    const auto sha = entry.find("sha256");
    const auto bytes = entry.find("bytes");
    if (name == entry.end() || sha == entry.end() || bytes == entry.end() || !name->is_string() || !sha->is_string())
        return std::nullopt;
    const QString fileName = QString::fromStdString(name->get<std::string>()).trimmed();
    // The name must begin with a letter or digit and hold only letters, digits, '.', '_' and '-',
    // so it has no slash and no leading dot. ".." is refused as well. The extension is compared
    // ignoring case, so "App.APK" passes for ".apk".
    if (!fullMatch(fileName, "[A-Za-z0-9][A-Za-z0-9._-]*") || fileName.contains(QLatin1String("..")) ||
        !fileName.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
        return std::nullopt;
    // The digest is lower-cased before the check, so upper-case hexadecimal is accepted and stored
    // in lower case.
    const QString digest = QString::fromStdString(sha->get<std::string>()).trimmed().toLower();
    if (!fullMatch(digest, "[0-9a-f]{64}"))
        return std::nullopt;
    const std::optional<qint64> size = positiveWhole(*bytes);
    if (!size)
        return std::nullopt;
    return UpdateFile {fileName.toStdString(), digest.toStdString(), *size};
}

// A version's numbers, or none when it is not one; "+..." and "-..." are cut off.
std::optional<std::vector<QString>> versionParts(std::string_view text)
{
    QString version = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed();
    // Cuts at the first '+' or '-': "1.2.4-beta+7" keeps "1.2.4". A text that starts with either
    // sign becomes empty and is refused.
    const qsizetype cut = version.indexOf(QRegularExpression(QStringLiteral("[+-]")));
    if (cut >= 0)
        version.truncate(cut);
    if (!fullMatch(version, "\\d+(\\.\\d+)*"))
        return std::nullopt;
    // Leading zeros are stripped but a lone zero stays, so "01" equals "1" and "00" becomes "0".
    std::vector<QString> parts;
    for (QString part : version.split(QLatin1Char('.'))) {
        // Compared as digit strings, so no length of number overflows.
        while (part.size() > 1 && part.startsWith(QLatin1Char('0')))
            part.remove(0, 1);
        parts.push_back(part);
    }
    return parts;
}

int compareNumber(const QString& a, const QString& b)
{
    // With no leading zeros, a longer digit string is the larger number: "10" against "9" gives 1
    // by length. Equal lengths compare character by character, which for digits is numeric order.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace

QUrl UpdateChannel::latest(const QString& host)
{
    return QUrl(QStringLiteral("https://") + host + QStringLiteral("/") + QLatin1String(name) +
                QStringLiteral("/latest.json"));
}

QUrl UpdateChannel::file(const QString& host, const QString& fileName)
{
    QUrl url(QStringLiteral("https://") + host);
    url.setPath(QStringLiteral("/") + QLatin1String(name) + QStringLiteral("/") + fileName);
    return url;
}

LatestInfo LatestInfo::parse(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    // Parsed without exceptions: invalid JSON comes back discarded and is turned into
    // UpdateFormatError, the one type fetchLatest catches.
    const PlainJson document = PlainJson::parse(text, nullptr, false);
    if (document.is_discarded())
        throw UpdateFormatError("not JSON");
    if (!document.is_object())
        throw UpdateFormatError("not a JSON object");

    LatestInfo info;
    const auto version = document.find("version");
    QString versionText;
    // The version may be text or a JSON number; a number is taken as nlohmann writes it, so 2
    // gives "2". Unlike versionParts, no suffix is accepted here, so "1.2.4-beta" throws.
    if (version != document.end() && version->is_string())
        versionText = QString::fromStdString(version->get<std::string>()).trimmed();
    else if (version != document.end() && version->is_number())
        versionText = QString::fromStdString(version->dump());
    if (!fullMatch(versionText, "\\d+(\\.\\d+)*"))
        throw UpdateFormatError("version");
    info.version = versionText.toStdString();

    const auto code = document.find("version_code");
    // A missing version_code, 0, a negative number or a fraction all throw.
    const std::optional<qint64> versionCode = code == document.end() ? std::nullopt : positiveWhole(*code);
    if (!versionCode)
        throw UpdateFormatError("version_code");
    info.versionCode = *versionCode;

    // The Android entry's "file", "sha256" and "bytes" sit on the document itself and are
    // required. The Windows entry below is optional, and an invalid one is dropped instead of
    // throwing.
    const std::optional<UpdateFile> android = fileEntry(document, ".apk");
    if (!android)
        throw UpdateFormatError("file / sha256 / bytes");
    info.android = *android;

    // released is kept only when it is text; any other type is ignored rather than treated as an
    // error.
    const auto released = document.find("released");
    if (released != document.end() && released->is_string())
        info.released = QString::fromStdString(released->get<std::string>()).trimmed().toStdString();

    const auto windows = document.find("windows");
    if (windows != document.end())
        info.windows = fileEntry(*windows, ".zip");
    return info;
}

std::optional<int> compareVersions(std::string_view text, std::string_view installed)
{
    const auto ours = versionParts(installed);
    const auto theirs = versionParts(text);
    if (!ours || !theirs)
        return std::nullopt;
    const QString zero = QStringLiteral("0");
    const std::size_t length = std::max(ours->size(), theirs->size());
    for (std::size_t i = 0; i < length; ++i) {
        const int order = compareNumber(i < theirs->size() ? (*theirs)[i] : zero, i < ours->size() ? (*ours)[i] : zero);
        if (order != 0)
            return order;
    }
    return 0;
}

bool isNewerVersion(std::string_view text, std::string_view installed)
{
    const std::optional<int> order = compareVersions(text, installed);
    // Unreadable versions on either side count as not newer.
    return order && *order >= 1;
}

bool isNewer(const LatestInfo& latest, std::string_view build, std::string_view version)
{
    const QString ours = QString::fromUtf8(build.data(), static_cast<qsizetype>(build.size())).trimmed();
    // Only a build made of digits uses the number. Build "10" is behind versionCode 11 but not
    // behind 10. A build that is not digits, or that overflows toLongLong, falls back to comparing
    // version texts.
    bool whole = fullMatch(ours, "\\d+");
    const qint64 number = whole ? ours.toLongLong(&whole) : 0;
    if (whole)
        return number < latest.versionCode;
    return isNewerVersion(latest.version, version);
}

bool isAllowedUpdateUrl(const QUrl& url, const QString& updateHost)
{
    const QUrl allowed(QStringLiteral("https://") + updateHost);
    if (!url.isValid() || !allowed.isValid() || url.scheme().toLower() != QLatin1String("https"))
        return false;
    // User information such as "user@" is refused even when the host matches.
    if (url.host().toLower() != allowed.host().toLower() || !url.userInfo().isEmpty())
        return false;
    // A plain host name allows port 443 or none; "name:port" (a test build) exactly that port.
    const int allowedPort = allowed.port(443);
    // url.port() is -1 when the address names no port. allowed.port(443) is 443 for a plain host
    // name, so "name:8443" demands an explicit :8443 and rejects the bare host.
    return url.port() == -1 ? allowedPort == 443 : url.port() == allowedPort;
}

std::string sizeLabel(qint64 bytes)
{
    constexpr qint64 mebibyte = 1048576;
    // Below 1 MiB the size is shown in kilobytes, rounded up: 1500 bytes gives (1500+1023)/1024 =
    // 2 KB. From 1 MiB it is shown in MiB with one decimal, labelled MB.
    if (bytes < mebibyte)
        return std::to_string((bytes + 1023) / 1024) + " KB";
    return fixedDecimals(static_cast<double>(bytes) / static_cast<double>(mebibyte), 1) + " MB";
}

bool autoCheckDue(bool enabled, const std::optional<QDateTime>& lastCheck, const QDateTime& now)
{
    if (!enabled)
        return false;
    // No stamp, or an invalid one, means the check is due.
    if (!lastCheck || !lastCheck->isValid())
        return true;
    if (*lastCheck > now)
        return true; // the clock was set back
    // Days are compared in local time, so a late-evening check and one just after midnight fall on
    // different dates.
    return lastCheck->toLocalTime().date() != now.toLocalTime().date();
}

UpdateConfig UpdateConfig::fromBuildSettings()
{
    UpdateConfig config;
    // ORLIX_UPDATE_HOST comes from the build. buildTrust makes check() use the build's
    // certificates when no caCertificates are set.
    config.host = QStringLiteral(ORLIX_UPDATE_HOST);
    config.buildTrust = true;
    return config;
}

namespace {

void sendOne(const std::shared_ptr<QNetworkAccessManager>& manager, const QUrl& url, int redirects,
             const UpdateConfig& config, const QList<QSslCertificate>& trust, QObject* owner, PinnedDone done)
{
    // The first URL and each redirect target are checked here, so a redirect off the update host
    // ends the exchange with offHost before anything is requested there.
    if (!isAllowedUpdateUrl(url, config.host)) {
        done(std::nullopt, std::make_exception_ptr(UpdateError(offHost)));
        return;
    }
    HttpsOptions options {trust, config.timeLimit, config.maxBodyBytes, true, true};
    // The lambda copies what it needs because it runs after sendOne has returned. done is moved in
    // and handed on to the next hop.
    auto settle = [manager, url, redirects, config, trust, owner, done = std::move(done)](HttpsOutcome& outcome) {
        if (outcome.failure) {
            // An oversized body is reported as unreadable ("too large"). Other transport failures
            // travel as std::runtime_error, which fetchLatest replaces with the unreachable text.
            if (outcome.failure->cause == HttpsFailure::Cause::TooLarge)
                done(std::nullopt,
                     std::make_exception_ptr(UpdateError(unreadableText(QStringLiteral("too large")).toStdString())));
            else
                done(std::nullopt, std::make_exception_ptr(std::runtime_error(outcome.failure->text.toStdString())));
            return;
        }
        // Any status outside 300–399 ends the exchange, 404 and 500 included; the caller judges
        // the status.
        if (outcome.status < 300 || outcome.status > 399) {
            done(PinnedAnswer {outcome.status, std::move(outcome.body)}, nullptr);
            return;
        }
        // A 3xx answer without a Location header cannot be followed, so it is reported like any
        // unexpected status.
        if (outcome.location.isEmpty()) {
            done(std::nullopt, std::make_exception_ptr(UpdateError(answeredText(outcome.status).toStdString())));
            return;
        }
        if (redirects >= maxRedirects) {
            done(std::nullopt, std::make_exception_ptr(UpdateError(tooManyRedirects)));
            return;
        }
        // Location is resolved against the current URL, so a relative redirect stays on the same
        // host. The result is checked again at the top of sendOne.
        sendOne(manager, url.resolved(QUrl::fromEncoded(outcome.location)), redirects + 1, config, trust, owner, done);
    };
    new HttpsRequest(manager, url, std::nullopt, options, owner, std::move(settle));
}

} // namespace

void sendPinned(const std::shared_ptr<QNetworkAccessManager>& manager, const QUrl& url, const UpdateConfig& config,
                const QList<QSslCertificate>& trust, QObject* owner, PinnedDone done)
{
    sendOne(manager, url, 0, config, trust, owner, std::move(done));
}

void fetchLatest(const std::shared_ptr<QNetworkAccessManager>& manager, const UpdateConfig& config,
                 const QList<QSslCertificate>& trust, qint64 nowMs, QObject* owner,
                 std::function<void(std::optional<LatestInfo> latest, std::exception_ptr failure)> done)
{
    QUrl url = UpdateChannel::latest(config.host);
    QUrlQuery query;
    // The millisecond "t" makes each check's URL unique, so caches between the app and the server
    // cannot answer with an older document.
    query.addQueryItem(QStringLiteral("t"), QString::number(nowMs));
    url.setQuery(query);
    sendPinned(manager, url, config, trust, owner,
               [done = std::move(done)](std::optional<PinnedAnswer> answer, std::exception_ptr failure) {
                   // UpdateErrors already hold the user's text and pass through unchanged; any
                   // other failure becomes the generic unreachable message.
                   if (failure) {
                       try {
                           std::rethrow_exception(failure);
                       } catch (const UpdateError&) {
                           done(std::nullopt, failure);
                       } catch (...) {
                           done(std::nullopt, std::make_exception_ptr(UpdateError(unreachable)));
                       }
                       return;
                   }
                   // 404 is told apart from other non-200 answers: it means nothing is published
                   // on the channel yet.
                   if (answer->status == 404) {
                       done(std::nullopt, std::make_exception_ptr(UpdateError(notPublished)));
                       return;
                   }
                   if (answer->status != 200) {
                       done(std::nullopt,
                            std::make_exception_ptr(UpdateError(answeredText(answer->status).toStdString())));
                       return;
                   }
                   try {
                       done(LatestInfo::parse(std::string_view(answer->body.constData(),
                                                               static_cast<std::size_t>(answer->body.size()))),
                            nullptr);
                   } catch (const UpdateFormatError& error) {
                       // The short reason goes inside the brackets, for example "(version)" or
                       // "(not JSON)".
                       done(std::nullopt,
                            std::make_exception_ptr(
                                UpdateError(unreadableText(QString::fromStdString(error.what())).toStdString())));
                   }
               });
}

AppUpdateService::AppUpdateService(const Clock& clock, Preferences preferences, UrlOpener opener, UpdateConfig config,
                                   QObject* parent)
    : QObject(parent)
    , _clock(clock)
    , _preferences(std::move(preferences))
    , _opener(std::move(opener))
    , _config(std::move(config))
    , _network(_config.networkAccess)
{
}

AppUpdateService::~AppUpdateService() = default;

void AppUpdateService::init()
{
    // Only the first call resets the status, offer and message and reads the store; later calls
    // return at once.
    if (_initialised)
        return;
    _initialised = true;
    _status = UpdateStatus::idle;
    _latest.reset();
    _message.clear();
    // A store that cannot be read leaves the defaults.
    const Preferences::Text autoCheck = _preferences.readText(QLatin1String(updateAutoKey));
    // Only a stored "0" turns automatic checks off; an absent value or any other text leaves them
    // on.
    if (autoCheck.error.isEmpty())
        _autoCheck = autoCheck.value.value_or(QString()) != QLatin1String("0");
    const Preferences::Text dismissed = _preferences.readText(QLatin1String(updateDismissedKey));
    if (dismissed.error.isEmpty())
        _dismissed = dismissed.value.value_or(QString());
    Q_EMIT changed();
}

void AppUpdateService::autoCheckAtStart()
{
    init();
    std::optional<QDateTime> last;
    const Preferences::Text stamp = _preferences.readText(QLatin1String(updateLastCheckKey));
    if (stamp.error.isEmpty() && stamp.value) {
        // finishCheck writes the stamp as UTC ISO text with milliseconds. An unreadable stamp
        // counts as no last check, so the check runs.
        const QDateTime read = QDateTime::fromString(*stamp.value, Qt::ISODateWithMs);
        if (read.isValid())
            last = read;
    }
    if (autoCheckDue(_autoCheck, last, _clock.now()))
        check(true);
}

void AppUpdateService::check(bool quiet)
{
    // A call made while a check runs returns without a signal, and its quiet flag is not used.
    if (_status == UpdateStatus::checking)
        return;
    _status = UpdateStatus::checking;
    _message.clear();
    Q_EMIT changed();
    // The trust list is chosen once and kept for later checks. It is the build's certificates only
    // when none are configured and buildTrust is set; otherwise it is the configured list, which
    // may be empty.
    if (!_trust)
        _trust =
            _config.caCertificates.isEmpty() && _config.buildTrust ? buildCaCertificates() : _config.caCertificates;
    // The service is passed as owner, so by sendPinned's contract the outcome is dropped if the
    // service goes away first.
    fetchLatest(_network.manager(), _config, *_trust, _clock.now().toMSecsSinceEpoch(), this,
                [this, quiet](std::optional<LatestInfo> latest, std::exception_ptr failure) {
                    finishCheck(quiet, std::move(latest), failure);
                });
}

void AppUpdateService::finishCheck(bool quiet, std::optional<LatestInfo> latest, std::exception_ptr failure)
{
    if (latest) {
        // Only a successful check stamps the time, so after a failure the next start checks again
        // the same day.
        _latest = std::move(latest);
        // Preferences failures are ignored: the next start simply checks again.
        (void)_preferences.writeText(QLatin1String(updateLastCheckKey),
                                     _clock.now().toUTC().toString(Qt::ISODateWithMs));
        _status = hasUpdate() ? UpdateStatus::available : UpdateStatus::upToDate;
    } else {
        QString text;
        try {
            std::rethrow_exception(failure);
        } catch (const UpdateError& error) {
            text = QString::fromStdString(error.what());
        } catch (const std::exception& error) {
            text = QStringLiteral("The update check failed: ") + QString::fromStdString(error.what());
        }
        // A quiet (automatic) check hides its failure and returns to idle with no message. A
        // requested check shows the error status and the text.
        _status = quiet ? UpdateStatus::idle : UpdateStatus::error;
        _message = quiet ? QString() : text;
    }
    Q_EMIT changed();
}

void AppUpdateService::setAutoCheck(bool on)
{
    // State and signal come first, so the choice holds for this run even if the write fails.
    _autoCheck = on;
    Q_EMIT changed();
    (void)_preferences.writeText(QLatin1String(updateAutoKey), on ? QStringLiteral("1") : QStringLiteral("0"));
}

void AppUpdateService::dismissBanner()
{
    // Only a real offer can be dismissed. The offer id is the version code, so a later build with
    // a new code shows the banner again.
    if (!hasUpdate())
        return;
    _dismissed = offerId();
    Q_EMIT changed();
    (void)_preferences.writeText(QLatin1String(updateDismissedKey), _dismissed);
}

void AppUpdateService::openStore()
{
    // Needs an offer with a Windows file and an opener. It opens that file's address on the update
    // host under the channel's path.
    if (!hasUpdate() || !_latest->windows || !_opener)
        return;
    _opener(UpdateChannel::file(_config.host, QString::fromStdString(_latest->windows->name)));
}

std::optional<std::string> AppUpdateService::newVersion() const
{
    // An offer needs both a newer build and a Windows file, so a document with only the Android
    // entry never counts as an update here.
    if (_latest && _latest->windows && isNewer(*_latest))
        return _latest->version;
    return std::nullopt;
}

QString AppUpdateService::offerId() const
{
    // Empty before any successful check.
    return _latest ? QString::number(_latest->versionCode) : QString();
}

bool AppUpdateService::showBanner() const
{
    // Hidden while automatic checks are off, even when an update is known.
    return _autoCheck && hasUpdate() && offerId() != _dismissed;
}

QString AppUpdateService::statusLine() const
{
    switch (_status) {
    case UpdateStatus::idle: return QStringLiteral("Tap Check to look for a newer version");
    case UpdateStatus::checking: return QStringLiteral("Checking...");
    case UpdateStatus::upToDate: return QStringLiteral("Up to date");
    case UpdateStatus::error: return _message;
    // Only available falls through to the detailed line, such as "Version 1.3 available (released
    // …, 12.4 MB)". The brackets are left out when neither a release text nor a Windows size is
    // known.
    case UpdateStatus::available: break;
    }
    if (!_latest)
        return QString();
    QStringList parts;
    if (!_latest->released.empty())
        parts << QStringLiteral("released ") + QString::fromStdString(_latest->released);
    if (_latest->windows)
        parts << QString::fromStdString(sizeLabel(_latest->windows->bytes));
    QString line = QStringLiteral("Version ") + QString::fromStdString(_latest->version) + QStringLiteral(" available");
    if (!parts.isEmpty())
        line += QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QStringLiteral(")");
    return line;
}

QString AppUpdateService::installedLabel()
{
    // Built from the compiled-in constants: "1.2.3 (build 10)".
    return QLatin1String(installedVersion) + QStringLiteral(" (build ") + QLatin1String(installedBuild) +
        QStringLiteral(")");
}

} // namespace orlix
