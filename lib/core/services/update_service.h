#pragma once
// The update checker: reads the channel document (latest.json) from the update server over
// HTTPS, never leaving that server, checks it strictly and compares its build number with
// ours. It checks by itself at most once a calendar day at start (when the user allows
// it) and on demand from the setup view; the download itself opens in the browser.
//
// The program makes one checker and hands it to the calculator, whose banner and setup
// tile observe it through changed().

#include "services/network_access.h"
#include "services/preferences.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class QNetworkAccessManager;

namespace orlix {

class Clock;

inline constexpr const char* installedVersion = "1.2.3";
inline constexpr const char* installedBuild = "10";

// The preferences keys of the checker (text values).
inline constexpr const char* updateAutoKey = "BKLUpdate_auto";
inline constexpr const char* updateDismissedKey = "BKLUpdate_dismissed";
inline constexpr const char* updateLastCheckKey = "BKLUpdate_last_check";

enum class UpdatePlatform { android, windows };

// Where a channel's files live on the update server; host is "name" or "name:port".
struct UpdateChannel {
    static constexpr const char* name = "orlix";
    static QUrl latest(const QString& host);
    static QUrl file(const QString& host, const QString& fileName);
};

struct UpdateFile {
    std::string name;
    std::string sha256; // 64 lower-case hexadecimal digits
    qint64 bytes = 0;   // above 0
};

// The channel document is not what it must be; what() is the short reason shown in
// brackets ("not JSON", "version", ...).
class UpdateFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure of a check, as the user reads it.
class UpdateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LatestInfo {
    std::string version;
    qint64 versionCode = 0;
    std::string released; // may be empty
    UpdateFile android;
    std::optional<UpdateFile> windows;

    // Throws UpdateFormatError.
    static LatestInfo parse(std::string_view text);
};

enum class UpdateStatus { idle, checking, upToDate, available, error };

// 1 when text is newer than installed, -1 when older, 0 when equal; none when either is
// not a version ("1.2.4-beta" compares as 1.2.4, "1.2.3.0" equals "1.2.3").
std::optional<int> compareVersions(std::string_view text, std::string_view installed = installedVersion);
bool isNewerVersion(std::string_view text, std::string_view installed = installedVersion);
// By build number when ours is a whole number, else by version.
bool isNewer(const LatestInfo& latest, std::string_view build = installedBuild,
             std::string_view version = installedVersion);
// Only https, only the update host (compared in lower case), no user information, and the
// host's port: 443 or none for a plain host name, the named one for "name:port".
bool isAllowedUpdateUrl(const QUrl& url, const QString& updateHost);
std::string sizeLabel(qint64 bytes);
// Whether the start-up check runs: not when disabled; yes without a last check, when the
// clock has been set back before it, or on another local calendar day.
bool autoCheckDue(bool enabled, const std::optional<QDateTime>& lastCheck, const QDateTime& now);

struct UpdateConfig {
    QString host;                          // the update server: "name" or "name:port"
    QList<QSslCertificate> caCertificates; // empty: the system's trust, or the build's (below)
    bool buildTrust = false;               // with no caCertificates: the build's trust, read on first use
    // Each request's answer gets timeLimit for its head, then bodyTimeLimit for its body.
    std::chrono::milliseconds timeLimit {20000};
    std::chrono::milliseconds bodyTimeLimit {20000};
    // The channel document is a few hundred bytes; anything this large is not one.
    qint64 maxBodyBytes = 64 * 1024;
    NetworkAccessMaker networkAccess; // empty: an ordinary manager
    // The build settings: the update host (ORLIX_UPDATE_HOST) and the build's trust.
    static UpdateConfig fromBuildSettings();
};

// The answer of the last request of a pinned exchange.
struct PinnedAnswer {
    int status = 0;
    QByteArray body; // read only for status 200
};
// Either an answer, or an UpdateError / other failure carried as an exception pointer.
using PinnedDone = std::function<void(std::optional<PinnedAnswer> answer, std::exception_ptr failure)>;

// GET url and follow at most 3 redirects by hand, each one only when isAllowedUpdateUrl
// holds for it. Runs under owner: its going away drops the outcome.
void sendPinned(const std::shared_ptr<QNetworkAccessManager>& manager, const QUrl& url, const UpdateConfig& config,
                const QList<QSslCertificate>& trust, QObject* owner, PinnedDone done);
// The channel document, with a cache-defeating "t" of now (ms since 1970). done gets the
// document or the failure (an UpdateError with the user's message).
void fetchLatest(const std::shared_ptr<QNetworkAccessManager>& manager, const UpdateConfig& config,
                 const QList<QSslCertificate>& trust, qint64 nowMs, QObject* owner,
                 std::function<void(std::optional<LatestInfo> latest, std::exception_ptr failure)> done);

class AppUpdateService : public QObject {
    Q_OBJECT
public:
    // Opens an address in the user's browser (the launcher plug-in); failures are ignored.
    using UrlOpener = std::function<void(const QUrl& url)>;

    // clock outlives the service.
    AppUpdateService(const Clock& clock, Preferences preferences, UrlOpener opener,
                     UpdateConfig config = UpdateConfig::fromBuildSettings(), QObject* parent = nullptr);
    ~AppUpdateService() override;

    // Runs once: reads the automatic-check choice and the dismissed offer.
    void init();
    // init, then a quiet check when the daily check is due.
    void autoCheckAtStart();
    // Does nothing while a check runs. Quiet: failures end in idle without a message.
    void check(bool quiet = false);
    void setAutoCheck(bool on);
    void dismissBanner();
    void openStore();

    UpdateStatus status() const { return _status; }
    const QString& message() const { return _message; }
    const std::optional<LatestInfo>& latest() const { return _latest; }
    bool autoCheck() const { return _autoCheck; }
    const QString& dismissed() const { return _dismissed; }
    bool initialised() const { return _initialised; }

    std::optional<std::string> newVersion() const;
    bool hasUpdate() const { return newVersion().has_value(); }
    QString offerId() const;
    bool showBanner() const;
    QString statusLine() const;
    static QString installedLabel();

    const UpdateConfig& config() const { return _config; }

Q_SIGNALS:
    void changed();

private:
    void finishCheck(bool quiet, std::optional<LatestInfo> latest, std::exception_ptr failure);

    const Clock& _clock;
    Preferences _preferences;
    UrlOpener _opener;
    UpdateConfig _config;
    NetworkAccess _network;
    std::optional<QList<QSslCertificate>> _trust;

    UpdateStatus _status = UpdateStatus::idle;
    QString _message;
    std::optional<LatestInfo> _latest;
    bool _autoCheck = true;
    QString _dismissed;
    bool _initialised = false;
};

} // namespace orlix
