#pragma once
// The coin catalogue: loaded once, from the catalogue server when it answers and
// otherwise from the catalogue shipped with the application; the dates of a type are
// fetched when first needed. Every failure goes to the API call log under "NUMISMATIC"
// and is replaced by the next source; nothing fails towards the caller.

#include "models/numismatic.h"
#include "services/network_access.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QNetworkAccessManager;

namespace orlix {

class ApiLog;

inline constexpr const char* catalogueScript = "/cgi-bin/mintledge_api.py";
inline constexpr const char* catalogueTypesPath = "/api/numismatic?limit=500";
inline constexpr const char* catalogueMetaPath = "/api/meta";
inline constexpr const char* catalogueAsset = ":/assets/numismatic.json";

struct NumismaticConfig {
    QString baseUrl;                       // scheme and host of the catalogue server
    QList<QSslCertificate> caCertificates; // empty: the system's trust, or the build's (below)
    bool buildTrust = false;               // with no caCertificates: the build's trust, read on the first request
    std::chrono::milliseconds timeLimit {8000};
    // Longer answers are refused, not read. Ten times today's catalogue, dates and all
    // (about 5.5 MB), fits.
    qint64 maxBodyBytes = qint64(8) << 20;
    QString bundlePath = QString::fromLatin1(catalogueAsset);
    NetworkAccessMaker networkAccess; // empty: an ordinary manager
    // The build settings: catalogue address and any extra trusted authorities.
    static NumismaticConfig fromBuildSettings();
};

// The dates path of a type: the key as one percent-encoded path segment.
std::string catalogueDatesPath(const std::string& key);

// The application makes one catalogue and hands it to the screens, which hold it as an
// explicit pointer that tests replace with their own. Every request goes through the
// service's one manager, so an open connection to the server is reused.
class NumismaticService : public QObject {
    Q_OBJECT
public:
    // Failures are logged to log, which outlives the service.
    explicit NumismaticService(ApiLog& log, NumismaticConfig config = NumismaticConfig::fromBuildSettings(),
                               QObject* parent = nullptr);
    ~NumismaticService() override;

    // ---- State (read by the coin controls and the valuation) ----
    NumismaticTypes types; // sorted: United States first, then by country
    GradeLabels gradeLabels;
    std::string generated; // edition text, shown after "NGC "
    bool live = false;     // the catalogue came from the server
    std::string source;    // where it came from, one line
    bool loaded = false;   // the load has finished, successfully or not

    // Starts the load the first time; later calls share it, also after it has finished.
    // done (optional) runs once the load has finished, on a later turn of the event loop,
    // unless context has gone by then.
    void load(QObject* context = nullptr, std::function<void()> done = {});
    // The dates of type: its own when known; otherwise asked from the server (after a live
    // load) or taken from the shipped catalogue, stored in the type and handed to done on
    // a later turn, unless context has gone. Never fails; the list may be empty.
    void datesFor(const std::shared_ptr<NumismaticType>& type, QObject* context,
                  std::function<void(const std::vector<NumismaticDate>&)> done);
    // The label of a grade code, or the code itself.
    std::string gradeLabel(const std::string& code) const;

    const NumismaticConfig& config() const { return _config; }

Q_SIGNALS:
    void loadFinished();

private:
    struct Bundle;
    struct Fetched {
        std::optional<std::string> failure;
        CatalogueRead read;
    };
    using FetchDone = std::function<void(Fetched&)>;

    void startLoad();
    void loadFromApi(std::function<void(std::optional<std::string> failure)> done);
    // Empty on success, otherwise the failure's text.
    std::optional<std::string> loadFromBundle();
    void getJson(const std::string& path, CatalogueShape shape, FetchDone done);
    // The shipped catalogue, read and held on first use; throws std::runtime_error.
    const Bundle& bundleJson();
    std::vector<NumismaticDate> bundledDates(const std::string& key);
    void finishLoad();

    NumismaticConfig _config;
    ApiLog& _log;
    // Made on the first request: a service made at start-up loads nothing of TLS.
    NetworkAccess _network;
    std::optional<QList<QSslCertificate>> _trust;
    bool _loadStarted = false;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> _waiting;
    std::shared_ptr<const Bundle> _bundle;
};

} // namespace orlix
