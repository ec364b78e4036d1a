#pragma once
// Requests a test sends to a running sample server over HTTPS, trusting only the test
// authority: reading back what the server keeps, switching what it serves.

#include "sample_server_process.h"
#include "support/wait.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>

#include <gtest/gtest.h>

#include <memory>

namespace orlix::testing {

struct SampleAnswer {
    bool finished = false; // false: no answer within the time given
    int status = 0;
    QByteArray body;
};

// A GET of path on the server, waited for at most waitMs.
inline SampleAnswer sampleGet(const SampleServerProcess& server, const QString& path, int waitMs)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(server.baseUrl() + path));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(SampleServerProcess::testAuthority());
    request.setSslConfiguration(tls);
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    SampleAnswer answer;
    answer.finished = ORLIX_WAIT_FOR(reply->isFinished(), waitMs);
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    return answer;
}

// Switches the form of latest.json the update channel serves (fixtures/update_routes.h lists
// them), as a running demo is switched.
inline void useUpdateForm(const SampleServerProcess& server, const QString& form)
{
    const SampleAnswer answer = sampleGet(server, QStringLiteral("/orlix/use/") + form, 5000);
    ASSERT_TRUE(answer.finished) << "timed out switching to " << form.toStdString();
    ASSERT_EQ(answer.status, 200) << form.toStdString();
}

} // namespace orlix::testing
