#include "services/https_request.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslConfiguration>

#include <algorithm>
#include <cstring>

namespace orlix {

namespace {

QString secondsText(std::chrono::milliseconds limit)
{
    const auto ms = limit.count();
    if (ms == 1000)
        return QStringLiteral("1 second");
    return (ms % 1000 == 0 ? QString::number(ms / 1000) : QString::number(static_cast<double>(ms) / 1000.0)) +
        QStringLiteral(" seconds");
}

QString sizeText(qint64 bytes)
{
    constexpr qint64 mebibyte = qint64(1) << 20;
    return bytes % mebibyte == 0 ? QString::number(bytes / mebibyte) + QStringLiteral(" MiB")
                                 : QString::number(bytes) + QStringLiteral(" bytes");
}

// Errors that only report the HTTP status of an answer that did arrive.
bool isStatusError(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
        (error >= QNetworkReply::ProtocolInvalidOperationError && error <= QNetworkReply::UnknownServerError &&
         error != QNetworkReply::ProtocolUnknownError && error != QNetworkReply::ProtocolFailure);
}

// A request body that can be read only once. Qt's HTTP stack rewinds the body to send the
// request again by itself when the connection drops before the answer; this body refuses
// to rewind once any of it was handed out, so that resend fails instead of going out.
class OneShotBody : public QIODevice {
public:
    OneShotBody(QByteArray bytes, QObject* parent)
        : QIODevice(parent)
        , _bytes(std::move(bytes))
    {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return _bytes.size(); }
    bool seek(qint64 position) override { return !_handedOut && QIODevice::seek(position); }
    bool reset() override { return !_handedOut && QIODevice::reset(); }
    bool atEnd() const override { return pos() >= _bytes.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = std::min(maxSize, _bytes.size() - pos());
        if (count <= 0)
            return count == 0 ? 0 : -1;
        std::memcpy(data, _bytes.constData() + pos(), static_cast<std::size_t>(count));
        _handedOut = true;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray _bytes;
    bool _handedOut = false;
};

} // namespace

QList<QSslCertificate> buildCaCertificates()
{
    // A demo build adds the sample servers' test authority to the system's trust.
    const QString extraAuthorities = QStringLiteral(ORLIX_TRUSTED_CA_FILE);
    if (extraAuthorities.isEmpty())
        return {};
    return QSslConfiguration::systemCaCertificates() + QSslCertificate::fromPath(extraAuthorities, QSsl::Pem);
}

HttpsRequest::HttpsRequest(std::shared_ptr<QNetworkAccessManager> manager, const QUrl& url,
                           const std::optional<QByteArray>& form, const HttpsOptions& options, QObject* owner,
                           std::function<void(HttpsOutcome&)> done)
    : HttpsRequest(
          std::move(manager), url,
          form ? std::optional<HttpsPost>(HttpsPost {QByteArrayLiteral("application/x-www-form-urlencoded"), *form, {}})
               : std::nullopt,
          options, owner, std::move(done), true)
{
}

HttpsRequest::HttpsRequest(std::shared_ptr<QNetworkAccessManager> manager, const QUrl& url, const HttpsPost& post,
                           const HttpsOptions& options, QObject* owner, std::function<void(HttpsOutcome&)> done)
    : HttpsRequest(std::move(manager), url, std::optional<HttpsPost>(post), options, owner, std::move(done), true)
{
}

HttpsRequest::HttpsRequest(std::shared_ptr<QNetworkAccessManager> manager, const QUrl& url,
                           const std::optional<HttpsPost>& post, const HttpsOptions& options, QObject* owner,
                           std::function<void(HttpsOutcome&)> done, bool)
    : QObject(owner)
    , _manager(std::move(manager))
    , _bodyLimit(options.bodyTimeLimit)
    , _done(std::move(done))
    , _maxBody(options.maxBodyBytes)
    , _bodyOnlyOn200(options.bodyOnlyOn200)
    , _transportErrorsFail(options.transportErrorsFail)
{
    QNetworkRequest request(url);
    if (post) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, post->contentType);
        for (const auto& [name, value] : post->headers)
            request.setRawHeader(name, value);
    }
    // A form may carry credentials, and each service is asked only where configured:
    // a redirect is an answer, not followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!options.caCertificates.isEmpty())
        tls.setCaCertificates(options.caCertificates);
    request.setSslConfiguration(tls);

    if (post && options.sendOnce) {
        request.setHeader(QNetworkRequest::ContentLengthHeader, post->body.size());
        _reply = _manager->post(request, new OneShotBody(post->body, this));
    } else {
        _reply = post ? _manager->post(request, post->body) : _manager->get(request);
    }
    // Bounds what the client buffers ahead of us, so a huge answer is refused early.
    _reply->setReadBufferSize(64 * 1024);
    connect(_reply, &QNetworkReply::metaDataChanged, this, &HttpsRequest::onHeaders);
    connect(_reply, &QNetworkReply::readyRead, this, &HttpsRequest::onData);
    connect(_reply, &QNetworkReply::finished, this, &HttpsRequest::onFinished);
    // A coarse timer may fire up to 5 % early; a limit is a promise to the other side.
    _deadline.setTimerType(Qt::PreciseTimer);
    _deadline.setSingleShot(true);
    connect(&_deadline, &QTimer::timeout, this, [this, limit = options.timeLimit] {
        fail(HttpsFailure::Cause::NoAnswerInTime,
             QStringLiteral("No answer within ") + secondsText(_bodyTimed ? *_bodyLimit : limit));
    });
    _deadline.start(options.timeLimit);
}

// Closing the reply ends its transfer; the manager stays for the service's other requests.
// This never runs inside one of the reply's signals: the request ends itself later, and its
// owner is never destroyed from inside them either.
HttpsRequest::~HttpsRequest()
{
    if (!_reply)
        return;
    _reply->disconnect(this);
    if (_reply->isRunning())
        _reply->abort();
    delete _reply.data();
}

void HttpsRequest::onHeaders()
{
    const QVariant status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    _outcome.location = _reply->rawHeader("Location");
    if (_bodyOnlyOn200 && status.isValid() && status.toInt() != 200) {
        _outcome.status = status.toInt();
        end(); // the body of such an answer is not read
        return;
    }
    const QVariant length = _reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > _maxBody) {
        fail(HttpsFailure::Cause::TooLarge, QStringLiteral("The answer is larger than ") + sizeText(_maxBody));
        return;
    }
    // The head is in: from now on the body has its own limit (once, on the first head).
    if (_bodyLimit && !_bodyTimed) {
        _bodyTimed = true;
        _deadline.start(*_bodyLimit);
    }
}

void HttpsRequest::onData()
{
    if (_ended)
        return;
    if (_body.size() + _reply->bytesAvailable() > _maxBody) {
        fail(HttpsFailure::Cause::TooLarge, QStringLiteral("The answer is larger than ") + sizeText(_maxBody));
        return;
    }
    _body += _reply->readAll();
}

void HttpsRequest::onFinished()
{
    if (_ended)
        return;
    const QNetworkReply::NetworkError error = _reply->error();
    const QVariant status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool answered =
        status.isValid() && (!_transportErrorsFail || error == QNetworkReply::NoError || isStatusError(error));
    if (answered) {
        onData();
        if (_ended)
            return;
        _outcome.status = status.toInt();
        _outcome.location = _reply->rawHeader("Location");
        _outcome.contentType = _reply->rawHeader("Content-Type");
        _outcome.body = std::move(_body);
        end();
    } else {
        // A request sent once whose connection then dropped cannot be sent again; Qt names
        // that only "Unknown error".
        const QString text = error == QNetworkReply::ContentReSendError
            ? QStringLiteral("the connection was closed after the request was sent")
            : _reply->errorString();
        fail(HttpsFailure::Cause::Transport, text, error);
    }
}

void HttpsRequest::fail(HttpsFailure::Cause cause, const QString& text, QNetworkReply::NetworkError error)
{
    if (_ended)
        return;
    _outcome.failure = HttpsFailure {cause, error, text};
    end();
}

// Hands the outcome over on a later turn of the event loop, so the owner may end this
// request from its callback.
void HttpsRequest::end()
{
    if (_ended)
        return;
    _ended = true;
    _deadline.stop();
    _reply->disconnect(this);
    QObject* owner = parent();
    // Deleting this request closes a reply still running; closing it here could re-enter
    // the reply from inside one of its own signals.
    deleteLater();
    QMetaObject::invokeMethod(
        owner, [done = std::move(_done), outcome = std::move(_outcome)]() mutable { done(outcome); },
        Qt::QueuedConnection);
}

} // namespace orlix
