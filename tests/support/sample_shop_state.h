#pragma once
// What the sample shop website keeps (its devices, documents and signed attempts), read back
// over HTTPS from a running sample server.

#include "sample_server_process.h"
#include "support/wait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace orlix::testing {

inline nlohmann::ordered_json sampleShopState(const SampleServerProcess& server, int waitMs = 30000)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(server.baseUrl() + QStringLiteral("/sample-shop/state")));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(SampleServerProcess::testAuthority());
    request.setSslConfiguration(tls);
    QNetworkReply* reply = manager.get(request);
    EXPECT_TRUE(ORLIX_WAIT_FOR(reply->isFinished(), waitMs));
    const QByteArray body = reply->readAll();
    delete reply;
    return nlohmann::ordered_json::parse(body.toStdString(), nullptr, false);
}

} // namespace orlix::testing
