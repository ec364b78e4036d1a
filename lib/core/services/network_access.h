#pragma once
// Where a service gets its network access manager. Each service has one, made on the
// service's first request (a service made at start-up costs nothing until it is used), and
// sends every request through it, so that its TLS connections are kept open and reused
// instead of shaking hands for each request. Tests hand in a maker of managers with fake
// replies.

#include <QNetworkAccessManager>

#include <functional>
#include <memory>
#include <utility>

namespace orlix {

// Makes the manager of one service. Empty: an ordinary QNetworkAccessManager.
using NetworkAccessMaker = std::function<std::unique_ptr<QNetworkAccessManager>()>;

// The manager of a service, made by maker. Each running request holds it too, so that a
// request outlives a service that goes first. It keeps no cookies: every request stands
// on its own.
std::shared_ptr<QNetworkAccessManager> makeNetworkAccess(const NetworkAccessMaker& maker);

// The one manager of a service, made by its maker on the first call of manager().
class NetworkAccess {
public:
    explicit NetworkAccess(NetworkAccessMaker maker)
        : _maker(std::move(maker))
    {
    }

    const std::shared_ptr<QNetworkAccessManager>& manager()
    {
        if (!_manager)
            _manager = makeNetworkAccess(_maker);
        return _manager;
    }

private:
    NetworkAccessMaker _maker;
    std::shared_ptr<QNetworkAccessManager> _manager;
};

} // namespace orlix
