// The device key's seed in the real secret store (a private D-Bus session with an unlocked
// gnome-keyring, started by with_secret_service.sh): pairing with the sample shop puts it
// there and nowhere else, requests sign with it, and unpairing takes it out again.

#include "host/plugins/module_proxies.h"
#include "sample_server_process.h"
#include "shop/orlix_shop_client.h"
#include "support/wait.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace orlix {
namespace {

constexpr int waitMs = 30000;

std::optional<QByteArray> readSeedEntry(platform::SecretStore& store)
{
    std::optional<QByteArray> seed;
    bool answered = false;
    store.read(QString::fromLatin1(shopSeedKey), [&](const std::optional<QByteArray>& secret, const QString& error) {
        EXPECT_EQ(error, QString());
        seed = secret;
        answered = true;
    });
    EXPECT_TRUE(ORLIX_WAIT_FOR(answered, waitMs)) << "no answer from the secret store";
    return seed;
}

// The files under folder that hold needle.
QStringList filesHolding(const QString& folder, const QByteArray& needle)
{
    QStringList found;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle))
            found << file.fileName();
    }
    return found;
}

TEST(ShopVault, TheSeedLivesInTheSecretStoreOnly)
{
    // Never write test secrets into a developer's own keyring.
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("ORLIX_PRIVATE_SECRET_SERVICE"))
        << "run this test through tests/host/with_secret_service.sh";
    testing::SampleServerProcess server({QStringLiteral("--shop-code"), QStringLiteral("246813579")});
    ASSERT_TRUE(server.started());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    host::SecretStoreProxy store(QStringLiteral(ORLIX_SECRETS_MODULE));

    ShopClientConfig config;
    config.secretStore = &store;
    config.preferences = Preferences(dir.filePath(QStringLiteral("prefs.conf")));
    config.caCertificates = testing::SampleServerProcess::testAuthority();
    OrlixShopClient shop(config);

    std::optional<ShopOutcome<ShopPairing>> paired;
    shop.pair(server.baseUrl().toStdString(), "246 813 579", [&](const auto& outcome) { paired = outcome; });
    ASSERT_TRUE(ORLIX_WAIT_FOR(paired.has_value(), waitMs));
    ASSERT_TRUE(std::holds_alternative<ShopPairing>(*paired)) << std::get<OrlixShopException>(*paired).text();

    const std::optional<QByteArray> seedText = readSeedEntry(store);
    ASSERT_TRUE(seedText.has_value());
    ASSERT_EQ(seedText->size(), 43);
    const std::optional<QByteArray> seed = fromB64url(seedText->toStdString());
    ASSERT_TRUE(seed.has_value());

    // A signed request under that seed is accepted by the shop.
    std::optional<ShopOutcome<ShopInvoiceResult>> made;
    AnswerJson body = AnswerJson::object();
    body["idem"] = newIdem();
    body["doc"] = "invoice";
    shop.createInvoice(body, [&](const auto& outcome) { made = outcome; });
    ASSERT_TRUE(ORLIX_WAIT_FOR(made.has_value(), waitMs));
    ASSERT_TRUE(std::holds_alternative<ShopInvoiceResult>(*made)) << std::get<OrlixShopException>(*made).text();
    EXPECT_EQ(std::get<ShopInvoiceResult>(*made).number, "1001");

    // Not in the preferences, not in any file of this session's home (the keyring keeps
    // it encrypted), not in what the shop logged.
    for (const QByteArray& needle : {*seedText, *seed}) {
        EXPECT_EQ(filesHolding(dir.path(), needle), QStringList());
        EXPECT_EQ(filesHolding(qEnvironmentVariable("HOME"), needle), QStringList());
        EXPECT_FALSE(server.output().toLatin1().contains(needle));
    }

    bool unpaired = false;
    shop.unpair([&unpaired] { unpaired = true; });
    ASSERT_TRUE(ORLIX_WAIT_FOR(unpaired, waitMs));
    EXPECT_FALSE(readSeedEntry(store).has_value());
    EXPECT_FALSE(shop.loadPairing().has_value());
}

} // namespace
} // namespace orlix
