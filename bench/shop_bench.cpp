// Signing and posting one invoice to the sample shop website over HTTPS on 127.0.0.1: a body
// with 40 lines and a 100 KB photo. Google Benchmark figures per step, then the median of a
// whole post and the share of it spent in JSON, hashing, signing and the transport.
#include "shop/orlix_shop_client.h"
#include "shop/shop_lines.h"
#include "support/recording_secret_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSslCertificate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace orlix;

AnswerJson invoiceBody()
{
    AnswerJson body = AnswerJson::object();
    body["idem"] = newIdem();
    body["doc"] = "invoice";
    body["customer"] =
        AnswerJson {{"name", "Ada Lovelace"}, {"address", "1 Main St"}, {"email", "ada@example.com"}, {"phone", "555"}};
    AnswerJson items = AnswerJson::array();
    for (int i = 0; i < 40; ++i)
        items.push_back(toShopLine(ComboItem {"Gold", "14k", 1.5 + i, "grams", 80.25 * (i + 1), {}, {}}));
    body["items"] = items;
    body["total"] = 65805.0;
    body["currency"] = "USD";
    body["photo"] = secureRandomBytes(100 * 1024).toBase64().toStdString();
    return body;
}

const QByteArray seed = secureRandomBytes(32);

void BM_ShopPayloadJson(benchmark::State& state)
{
    const AnswerJson body = invoiceBody();
    for (auto _ : state)
        benchmark::DoNotOptimize(payloadText(invoiceRequest(body)));
}
BENCHMARK(BM_ShopPayloadJson)->Unit(benchmark::kMicrosecond);

void BM_ShopBodyHash(benchmark::State& state)
{
    const std::string payload = payloadText(invoiceRequest(invoiceBody()));
    for (auto _ : state)
        benchmark::DoNotOptimize(bodyHash(payload));
}
BENCHMARK(BM_ShopBodyHash)->Unit(benchmark::kMicrosecond);

void BM_ShopSign(benchmark::State& state)
{
    const std::string hash = bodyHash(payloadText(invoiceRequest(invoiceBody())));
    for (auto _ : state) {
        const std::string canonical =
            canonicalText("app/invoices/create", "dev-1", "1700000000", hexText(secureRandomBytes(12)), hash);
        benchmark::DoNotOptimize(signText(seed, canonical));
    }
}
BENCHMARK(BM_ShopSign)->Unit(benchmark::kMicrosecond);

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One signed post; its time in milliseconds.
double timedPost(OrlixShopClient& shop, const ShopPairing& pairing, const AnswerJson& body)
{
    QElapsedTimer timer;
    QEventLoop posted;
    timer.start();
    shop.send("app/invoices/create", invoiceRequest(body), pairing,
              [&](const ShopOutcome<AnswerJson>&) { posted.quit(); });
    posted.exec();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Whole posts against a sample server of its own that keeps connections open, as a web server
// does: the first post of a client with a new connection (TCP and TLS handshakes), the second
// post of the same client, and the first post of the next opening's client, which shares the
// manager; then the steps timed apart on the same body.
void reportShares()
{
    QProcess server;
    server.start(QStringLiteral(ORLIX_SAMPLE_SERVER),
                 {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--shop-code"),
                  QStringLiteral("123456789"), QStringLiteral("--keep-alive")});
    if (!server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the sample server did not start\n");
        return;
    }
    const QString base = QString::fromUtf8(server.readLine()).trimmed();
    testing::RecordingSecretStore store;
    ShopClientConfig config;
    config.secretStore = &store;
    QTemporaryDir dir;
    config.preferences = Preferences(dir.filePath(QStringLiteral("prefs.conf")));
    config.caCertificates = QSslCertificate::fromPath(QStringLiteral(ORLIX_TEST_CA), QSsl::Pem);
    ShopPairing pairing;
    {
        OrlixShopClient shop(config);
        QEventLoop paired;
        shop.pair(base.toStdString(), "123456789", [&](const ShopOutcome<ShopPairing>& outcome) {
            if (const auto* made = std::get_if<ShopPairing>(&outcome))
                pairing = *made;
            paired.quit();
        });
        paired.exec();
    }
    if (pairing.keyId.empty()) {
        std::fprintf(stderr, "pairing with the sample shop failed\n");
        return;
    }
    std::vector<double> first, second, nextOpening, json, hash, sign;
    for (int round = 0; round < 21; ++round) {
        const AnswerJson body = invoiceBody();
        // A manager of its own: a new connection, as for the program's first document.
        ShopClientConfig opening = config;
        opening.network = std::make_shared<NetworkAccess>(NetworkAccessMaker());
        {
            OrlixShopClient shop(opening);
            first.push_back(timedPost(shop, pairing, body));
            second.push_back(timedPost(shop, pairing, body));
        }
        // The next opening of the invoice view: a new client on the same manager.
        {
            OrlixShopClient shop(opening);
            nextOpening.push_back(timedPost(shop, pairing, body));
        }

        QElapsedTimer timer;
        timer.start();
        const std::string payload = payloadText(invoiceRequest(body));
        json.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        const std::string digest = bodyHash(payload);
        hash.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        signText(seed, canonicalText("app/invoices/create", pairing.keyId, "1700000000", "0", digest));
        sign.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("\nsigned post of one invoice (40 lines, 100 KB photo), median of %zu:\n", first.size());
    std::printf("  first post, new connection          %7.2f ms\n", median(first));
    std::printf("  second post, same client            %7.2f ms\n", median(second));
    std::printf("  first post of the next opening      %7.2f ms\n", median(nextOpening));
    const double total = median(second);
    const double parts[] = {median(json), median(hash), median(sign)};
    const double transport = std::max(0.0, total - parts[0] - parts[1] - parts[2]);
    std::printf("a second post in parts:\n");
    const char* names[] = {"JSON", "hashing", "signing"};
    for (int i = 0; i < 3; ++i)
        std::printf("  %-9s %7.3f ms  %5.1f %%\n", names[i], parts[i], 100.0 * parts[i] / total);
    std::printf("  %-9s %7.3f ms  %5.1f %%\n", "transport", transport, 100.0 * transport / total);
    server.kill();
    server.waitForFinished(5000);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    reportShares();
    return 0;
}
