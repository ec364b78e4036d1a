#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace orlix {

// Why a request settled without an answer.
struct HttpsFailure {
    enum class Cause { NoAnswerInTime, TooLarge, Transport };
    Cause cause;
    QNetworkReply::NetworkError error = QNetworkReply::NoError; // set with Transport
    QString text;
};

struct HttpsOutcome {
    int status = 0;
    QByteArray body;
    QByteArray location;    // the Location header, as sent (a redirect's target)
    QByteArray contentType; // as the answer declared it
    std::optional<HttpsFailure> failure;
};

struct HttpsOptions {
    QList<QSslCertificate> caCertificates; // empty: the system's trust
    // For the whole request; with a bodyTimeLimit, only until the answer's head is in.
    std::chrono::milliseconds timeLimit;
    qint64 maxBodyBytes;       // longer answers are refused, not read
    bool bodyOnlyOn200 = true; // other answers end at their headers
    // An answer whose transfer then broke off (other than by its HTTP status) fails.
    bool transportErrorsFail = false;
    // The answer's body gets this much more from the moment its head is in.
    std::optional<std::chrono::milliseconds> bodyTimeLimit {};
    // The request goes on the wire at most once: Qt's own resend after a dropped connection
    // is refused, and the drop is reported as a transport failure (a signed request's nonce
    // must never arrive twice).
    bool sendOnce = false;
};

// A POST body of any type, with headers of its own.
struct HttpsPost {
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
};

// The build's trust: empty for the system's own, or that plus a demo build's extra
// authority (ORLIX_TRUSTED_CA_FILE). Reading the system's authorities loads the TLS
// library, so services ask for it on their first request, not when they are made.
QList<QSslCertificate> buildCaCertificates();

// One GET (no form), form POST or other POST (HttpsPost) on its service's manager, a child of its owner: the owner
// going away aborts it and drops its outcome. Redirects are not followed. The request
// holds the manager until it ends, and closes its reply when it ends.
class HttpsRequest : public QObject {
public:
    HttpsRequest(std::shared_ptr<QNetworkAccessManager> manager, const QUrl& url, const std::optional<QByteArray>& form,
                 const HttpsOptions& options, QObject* owner, std::function<void(HttpsOutcome&)> done);
    HttpsRequest(std::shared_ptr<QNetworkAccessManager> manager, const QUrl& url, const HttpsPost& post,
                 const HttpsOptions& options, QObject* owner, std::function<void(HttpsOutcome&)> done);
    ~HttpsRequest() override;

private:
    HttpsRequest(std::shared_ptr<QNetworkAccessManager> manager, const QUrl& url, const std::optional<HttpsPost>& post,
                 const HttpsOptions& options, QObject* owner, std::function<void(HttpsOutcome&)> done, bool);
    void onHeaders();
    void onData();
    void onFinished();
    void fail(HttpsFailure::Cause cause, const QString& text,
              QNetworkReply::NetworkError error = QNetworkReply::NoError);
    void end();

    std::shared_ptr<QNetworkAccessManager> _manager;
    QPointer<QNetworkReply> _reply; // the manager deletes it when it goes first
    QTimer _deadline;
    std::optional<std::chrono::milliseconds> _bodyLimit;
    bool _bodyTimed = false; // the deadline now runs for the body
    std::function<void(HttpsOutcome&)> _done;
    qint64 _maxBody;
    bool _bodyOnlyOn200;
    bool _transportErrorsFail;
    QByteArray _body;
    HttpsOutcome _outcome;
    bool _ended = false;
};

} // namespace orlix
