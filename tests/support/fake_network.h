#pragma once
// A fake network for the services' network seam: managers whose requests the test
// answers with canned, failing or hanging replies, without any server. The services' own
// request rules (time limit, size limit, statuses) run on top of it unchanged.

#include "services/network_access.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orlix::testing {

// The base of the fake replies: readable, and settled on a later turn of the event loop,
// as a real reply never settles inside the call that made it.
class FakeReply : public QNetworkReply {
public:
    FakeReply(const QNetworkRequest& request, QObject* parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        open(QIODevice::ReadOnly);
    }

    void abort() override
    {
        if (isFinished())
            return;
        setError(OperationCanceledError, QStringLiteral("Operation canceled"));
        settle(OperationCanceledError);
    }
    qint64 bytesAvailable() const override { return _body.size() - _read + QNetworkReply::bytesAvailable(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = std::min<qint64>(maxSize, _body.size() - _read);
        std::memcpy(data, _body.constData() + _read, static_cast<std::size_t>(count));
        _read += count;
        return count;
    }
    void later(std::function<void()> step) { QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection); }
    void settle(NetworkError error = NoError)
    {
        setFinished(true);
        if (error != NoError)
            Q_EMIT errorOccurred(error);
        Q_EMIT finished();
    }

    QByteArray _body;
    qint64 _read = 0;
};

// An answer: its status, a sized body, all at once.
class CannedReply : public FakeReply {
public:
    CannedReply(const QNetworkRequest& request, int status, QByteArray body, QObject* parent)
        : FakeReply(request, parent)
    {
        later([this, status, body = std::move(body)] {
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
            setHeader(QNetworkRequest::ContentLengthHeader, body.size());
            Q_EMIT metaDataChanged();
            _body = body;
            Q_EMIT readyRead();
            settle();
        });
    }
};

// A transport failure before any answer: no status, just the error and its text.
class ErrorReply : public FakeReply {
public:
    ErrorReply(const QNetworkRequest& request, NetworkError error, const QString& text, QObject* parent)
        : FakeReply(request, parent)
    {
        later([this, error, text] {
            setError(error, text);
            settle(error);
        });
    }
};

// A server that took the request and never answers.
class HangingReply : public FakeReply {
public:
    using FakeReply::FakeReply;
};

// The test's side: how requests are answered, and what the services asked for.
class FakeNetwork {
public:
    // Makes the reply to a request, a child of parent (the manager).
    using Responder = std::function<QNetworkReply*(const QNetworkRequest& request, QObject* parent)>;

    explicit FakeNetwork(Responder respond)
        : _state(std::make_shared<State>())
    {
        _state->respond = std::move(respond);
    }

    // For a service's config: each manager made answers through this network.
    NetworkAccessMaker maker() const
    {
        return [state = _state] {
            ++state->managersMade;
            return std::make_unique<Manager>(state);
        };
    }

    int managersMade() const { return _state->managersMade; }
    // The address of every request, in order.
    const std::vector<QUrl>& asked() const { return _state->asked; }
    // Every reply handed out; null once it has been deleted.
    const std::vector<QPointer<QNetworkReply>>& replies() const { return _state->replies; }

private:
    struct State {
        Responder respond;
        int managersMade = 0;
        std::vector<QUrl> asked;
        std::vector<QPointer<QNetworkReply>> replies;
    };

    class Manager : public QNetworkAccessManager {
    public:
        explicit Manager(std::shared_ptr<State> state)
            : _state(std::move(state))
        {
        }

    protected:
        QNetworkReply* createRequest(Operation, const QNetworkRequest& request, QIODevice*) override
        {
            _state->asked.push_back(request.url());
            QNetworkReply* reply = _state->respond(request, this);
            _state->replies.emplace_back(reply);
            return reply;
        }

    private:
        std::shared_ptr<State> _state;
    };

    std::shared_ptr<State> _state;
};

} // namespace orlix::testing
