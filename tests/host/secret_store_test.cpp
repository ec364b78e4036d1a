// The secret store, loaded from its module as the host does, against a real Secret Service: run by
// with_secret_service.sh (as ctest does), which starts a private D-Bus session with an unlocked
// gnome-keyring.

#include "host/plugins/module_proxies.h"
#include "tests/support/qt_printers.h"

#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <optional>

namespace {

using orlix::host::SecretStoreProxy;

constexpr int timeoutMs = 20000;

struct Answer {
    std::optional<QByteArray> secret;
    QString error;
};

class SecretStore : public testing::Test {
protected:
    void SetUp() override
    {
        // Never write test secrets into a developer's own keyring.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("ORLIX_PRIVATE_SECRET_SERVICE"))
            << "run this test through tests/host/with_secret_service.sh";
    }

    std::optional<QString> write(const QString& key, const QByteArray& secret)
    {
        return wait([&](auto done) { _store.write(key, secret, done); });
    }
    std::optional<QString> remove(const QString& key)
    {
        return wait([&](auto done) { _store.remove(key, done); });
    }
    std::optional<Answer> read(const QString& key)
    {
        std::optional<Answer> answer;
        _store.read(key, [&answer](const std::optional<QByteArray>& secret, const QString& error) {
            answer = Answer {secret, error};
        });
        EXPECT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, timeoutMs)) << "no answer from the store";
        return answer;
    }

    static QString uniqueKey() { return QStringLiteral("test_") + QUuid::createUuid().toString(QUuid::WithoutBraces); }

private:
    template <class Call> std::optional<QString> wait(Call call)
    {
        std::optional<QString> error;
        call([&error](const QString& text) { error = text; });
        EXPECT_TRUE(QTest::qWaitFor([&error] { return error.has_value(); }, timeoutMs)) << "no answer from the store";
        return error;
    }

    SecretStoreProxy _store {QStringLiteral(ORLIX_SECRETS_MODULE)};
};

TEST_F(SecretStore, WritesReadsBackAndRemovesABinarySecret)
{
    const QString key = uniqueKey();
    // Every byte of the literal but its terminator: a NUL, high bytes, a line break.
    static const char bytes[] = "seed\x00\xff\x80\n\xc3\xa9 end";
    const QByteArray secret(bytes, sizeof bytes - 1);
    ASSERT_EQ(secret.size(), 14);

    ASSERT_EQ(write(key, secret), QString());
    const auto stored = read(key);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->error, QString());
    EXPECT_EQ(stored->secret, secret);

    ASSERT_EQ(remove(key), QString());
    const auto removed = read(key);
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(removed->error, QString());
    EXPECT_FALSE(removed->secret.has_value());
}

TEST_F(SecretStore, AKeyThatHoldsNothingReadsAsNoSecretAndRemovesCleanly)
{
    const QString key = uniqueKey();
    const auto answer = read(key);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->error, QString());
    EXPECT_FALSE(answer->secret.has_value());
    EXPECT_EQ(remove(key), QString());
}

} // namespace
