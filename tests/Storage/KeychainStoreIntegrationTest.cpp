#include "Storage/KeychainStore.h"

#include "support/TestServers.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace kaplo {
namespace {

const QString currentService = QStringLiteral("com.fennowick.mail.imap");
const QString olderService = QStringLiteral("com.kaplo.mail.imap");

QString accountName(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Runs against the real Secret Service that tests/support/with-keyring.sh provides.
class KeychainStoreIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("FENNOWICK_KEYRING") == QLatin1String("1"))
            return;
        if (test::serversRequired())
            FAIL() << "no Secret Service: run the tests through tests/support/with-keyring.sh";
        GTEST_SKIP() << "no Secret Service (FENNOWICK_KEYRING is not set)";
    }

    KeychainSecretStore store { currentService };
    const QUuid account = QUuid::createUuid();
};

TEST_F(KeychainStoreIntegrationTest, SavingAgainReplacesThePassword)
{
    store.savePassword(QStringLiteral("first"), account);
    store.savePassword(QStringLiteral("Pässwörd ✓ 密码 🔑"), account);
    EXPECT_EQ(store.loadPassword(account), QStringLiteral("Pässwörd ✓ 密码 🔑"));

    store.deletePassword(account);
    EXPECT_EQ(store.loadPassword(account), std::nullopt);
    EXPECT_NO_THROW(store.deletePassword(account));
    EXPECT_NO_THROW(store.deleteOAuthTokens(account));
}

TEST_F(KeychainStoreIntegrationTest, PasswordOfTheOlderVersionIsReadUntilDeleted)
{
    keychain::writeItem(olderService, accountName(account), QStringLiteral("older"));
    EXPECT_EQ(store.loadPassword(account), QStringLiteral("older"));

    store.savePassword(QStringLiteral("current"), account);
    EXPECT_EQ(store.loadPassword(account), QStringLiteral("current"));
    EXPECT_EQ(keychain::readItem(olderService, accountName(account)), QByteArray("older"));

    // Deleting must not let the older item come back on the next load.
    store.deletePassword(account);
    EXPECT_EQ(store.loadPassword(account), std::nullopt);
    EXPECT_EQ(keychain::readItem(olderService, accountName(account)), std::nullopt);
}

TEST_F(KeychainStoreIntegrationTest, TokenBundlesAreKeptAsJsonUnderTheOAuthService)
{
    const OAuthTokenBundle withoutRefresh { QStringLiteral("ya29.a0+/="), std::nullopt,
        QDateTime::fromMSecsSinceEpoch(1'800'000'000'250, Qt::UTC), QStringLiteral("client.apps") };
    store.saveOAuthTokens(withoutRefresh, account);
    EXPECT_EQ(store.loadOAuthTokens(account), withoutRefresh);

    const std::optional<QByteArray> stored
        = keychain::readItem(currentService + ".oauth", accountName(account));
    ASSERT_TRUE(stored);
    const QJsonObject json = QJsonDocument::fromJson(*stored).object();
    EXPECT_EQ(json.value("accessToken").toString(), withoutRefresh.accessToken);
    EXPECT_FALSE(json.contains("refreshToken"));
    EXPECT_EQ(store.loadPassword(account), std::nullopt);

    OAuthTokenBundle withRefresh = withoutRefresh;
    withRefresh.refreshToken = QStringLiteral("1//refresh");
    store.saveOAuthTokens(withRefresh, account);
    EXPECT_EQ(store.loadOAuthTokens(account), withRefresh);

    store.deleteOAuthTokens(account);
    EXPECT_EQ(store.loadOAuthTokens(account), std::nullopt);
}

TEST_F(KeychainStoreIntegrationTest, ItemsThatAreNoBundleReadAsNone)
{
    for (const char* stored : { "not json", R"({"accessToken":"a","expiresAt":0})", "[]" }) {
        SCOPED_TRACE(stored);
        keychain::writeItem(currentService + ".oauth", accountName(account), QString::fromUtf8(stored));
        EXPECT_EQ(store.loadOAuthTokens(account), std::nullopt);
    }
    store.deleteOAuthTokens(account);
}

// Worker threads without event loops of their own, one after another and at the same time, then the
// test's own thread: every call must come back.
TEST_F(KeychainStoreIntegrationTest, WorksFromAnyThread)
{
    std::thread([&] { store.savePassword(QStringLiteral("from a worker"), account); }).join();

    std::vector<QUuid> accounts(4);
    std::vector<std::optional<QString>> loaded(accounts.size());
    std::vector<std::thread> workers;
    for (size_t i = 0; i < accounts.size(); ++i) {
        accounts[i] = QUuid::createUuid();
        workers.emplace_back([&, i] {
            store.savePassword(QStringLiteral("secret %1").arg(i), accounts[i]);
            loaded[i] = store.loadPassword(accounts[i]);
            store.deletePassword(accounts[i]);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    for (size_t i = 0; i < accounts.size(); ++i)
        EXPECT_EQ(loaded[i], QStringLiteral("secret %1").arg(i));

    EXPECT_EQ(store.loadPassword(account), QStringLiteral("from a worker"));
    store.deletePassword(account);
}

}  // namespace
}  // namespace kaplo
