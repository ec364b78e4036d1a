/*
 * Makes each service's network access manager from the caller's maker, or a default manager when
 * the maker is empty or returns none. The manager gets a cookie jar that neither stores nor offers
 * cookies and is handed out with shared ownership.
 */
#include "services/network_access.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace orlix {

namespace {

// Takes no cookie and offers none.
class NoCookies : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

} // namespace

std::shared_ptr<QNetworkAccessManager> makeNetworkAccess(const NetworkAccessMaker& maker)
{
    std::unique_ptr<QNetworkAccessManager> made = maker ? maker() : nullptr;
    if (!made)
        made = std::make_unique<QNetworkAccessManager>();
    // The jar takes the manager as its parent, and setCookieJar also gives the manager ownership
    // of it.
    made->setCookieJar(new NoCookies(made.get()));
    return std::shared_ptr<QNetworkAccessManager>(made.release());
}

} // namespace orlix
