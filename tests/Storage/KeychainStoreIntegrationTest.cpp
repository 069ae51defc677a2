/*
 * Runs KeychainSecretStore against a live Secret Service, saving, loading and deleting passwords
 * and OAuth token bundles through it. Where a test is about how an item is kept, it goes past the
 * store with keychain::readItem and keychain::writeItem, under the same service and account names,
 * to inspect an item or plant one. The keyring outlasts a single test, so accounts get fresh ids
 * and the tests delete their items at the end.
 */
#include "Storage/KeychainStore.h"

#include "support/CacheFixtures.h"
#include "support/KeyringLabels.h"
#include "support/QtPrinting.h"
#include "support/TestServers.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace kaplo {
namespace {

const QString currentService = QStringLiteral("com.fennowick.mail.imap");
// Passwords are looked up here when the current service has none for the account.
const QString olderService = QStringLiteral("com.kaplo.mail.imap");

// Items are found by their exact name, so this must spell the id as the store does: no braces, and
// upper case where Qt gives lower case.
QString accountName(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Runs against the real Secret Service that tests/support/with-keyring.sh provides.
class KeychainStoreIntegrationTest : public ::testing::Test {
protected:
    // A missing keyring fails the test where servers are required, so that it can't go unnoticed
    // there, and skips it elsewhere. Either way GoogleTest does not run the test's body.
    void SetUp() override
    {
        if (qEnvironmentVariable("FENNOWICK_KEYRING") == QLatin1String("1"))
            return;
        if (test::serversRequired())
            FAIL() << "no Secret Service: run the tests through tests/support/with-keyring.sh";
        GTEST_SKIP() << "no Secret Service (FENNOWICK_KEYRING is not set)";
    }

    KeychainSecretStore store { currentService };
    // A random id keeps items left by another test, or by a run that broke off, from being found
    // here.
    const IMAPAccount account = fixtures::account(QUuid::createUuid());
};

TEST_F(KeychainStoreIntegrationTest, SavingAgainReplacesThePassword)
{
    store.savePassword(QStringLiteral("first"), account);
    // Accents, Chinese characters and an emoji, which takes two UTF-16 units, must all survive the
    // way through UTF-8.
    store.savePassword(QStringLiteral("Pässwörd ✓ 密码 🔑"), account);
    EXPECT_EQ(store.loadPassword(account.id), QStringLiteral("Pässwörd ✓ 密码 🔑"));

    store.deletePassword(account.id);
    EXPECT_EQ(store.loadPassword(account.id), std::nullopt);
    // Nothing is left to delete, and no tokens were ever saved for this account: deleting a
    // missing item is no error.
    EXPECT_NO_THROW(store.deletePassword(account.id));
    EXPECT_NO_THROW(store.deleteOAuthTokens(account.id));
}

TEST_F(KeychainStoreIntegrationTest, PasswordOfTheOlderVersionIsReadUntilDeleted)
{
    // As an older version left it: under the older service, named after the service alone.
    keychain::writeItem(olderService, accountName(account.id), QStringLiteral("older"), olderService);
    EXPECT_EQ(store.loadPassword(account.id), QStringLiteral("older"));

    // Saving writes to the current service, which the next load prefers, and leaves the older item
    // unchanged.
    store.savePassword(QStringLiteral("current"), account);
    EXPECT_EQ(store.loadPassword(account.id), QStringLiteral("current"));
    EXPECT_EQ(keychain::readItem(olderService, accountName(account.id)), QByteArray("older"));

    // Deleting must not let the older item come back on the next load.
    store.deletePassword(account.id);
    EXPECT_EQ(store.loadPassword(account.id), std::nullopt);
    EXPECT_EQ(keychain::readItem(olderService, accountName(account.id)), std::nullopt);
}

TEST_F(KeychainStoreIntegrationTest, TokenBundlesAreKeptAsJsonUnderTheOAuthService)
{
    // The token holds characters that encodings tend to alter, and the expiry has 250 milliseconds
    // that would be lost if it were kept in whole seconds.
    const OAuthTokenBundle withoutRefresh { QStringLiteral("ya29.a0+/="), std::nullopt,
        QDateTime::fromMSecsSinceEpoch(1'800'000'000'250, Qt::UTC), QStringLiteral("client.apps") };
    store.saveOAuthTokens(withoutRefresh, account);
    EXPECT_EQ(store.loadOAuthTokens(account.id), withoutRefresh);

    const std::optional<QByteArray> stored
        = keychain::readItem(currentService + ".oauth", accountName(account.id));
    // Stops the test before the value is dereferenced below.
    ASSERT_TRUE(stored);
    const QJsonObject json = QJsonDocument::fromJson(*stored).object();
    EXPECT_EQ(json.value("accessToken").toString(), withoutRefresh.accessToken);
    // A bundle without a refresh token leaves the key out instead of storing it empty or as null.
    EXPECT_FALSE(json.contains("refreshToken"));
    // The tokens have a service of their own, so the same account name yields no password.
    EXPECT_EQ(store.loadPassword(account.id), std::nullopt);

    OAuthTokenBundle withRefresh = withoutRefresh;
    withRefresh.refreshToken = QStringLiteral("1//refresh");
    store.saveOAuthTokens(withRefresh, account);
    EXPECT_EQ(store.loadOAuthTokens(account.id), withRefresh);

    store.deleteOAuthTokens(account.id);
    EXPECT_EQ(store.loadOAuthTokens(account.id), std::nullopt);
}

// A keyring manager lists each item under its label, which names the program, what the item holds and
// whose it is. An item as an older version left it, named after its service alone, is still read and
// takes its label when next saved, without a second item beside it.
TEST_F(KeychainStoreIntegrationTest, EachItemIsLabelledWithItsAccount)
{
    IMAPAccount other = fixtures::account(QUuid::createUuid());
    other.emailAddress = QStringLiteral("bob@example.org");
    other.host = QStringLiteral("mail.example.org");
    // Gives passwords and tokens one shape, so that the loop below can take both through the same
    // steps. For tokens the text travels as the access token and the other values are fixed.
    struct Kind {
        QString service;
        std::function<void(const QString&, const IMAPAccount&)> save;
        std::function<std::optional<QString>(const QUuid&)> load;
    };
    const Kind password { currentService,
        [&](const QString& secret, const IMAPAccount& owner) { store.savePassword(secret, owner); },
        [&](const QUuid& id) { return store.loadPassword(id); } };
    const Kind tokens { currentService + ".oauth",
        [&](const QString& secret, const IMAPAccount& owner) {
            store.saveOAuthTokens(
                { secret, std::nullopt, QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC),
                    QStringLiteral("client") },
                owner);
        },
        [&](const QUuid& id) -> std::optional<QString> {
            const std::optional<OAuthTokenBundle> bundle = store.loadOAuthTokens(id);
            return bundle ? std::optional(bundle->accessToken) : std::nullopt;
        } };
    // Holds references, so the kinds and accounts must outlive the rows; they are declared before
    // them for that reason.
    struct Row {
        const Kind& kind;
        const IMAPAccount& owner;
        QString label;
    };
    const Row rows[] = {
        { password, account, QStringLiteral("Fennowick password for ann@example.com (imap.example.com)") },
        { password, other, QStringLiteral("Fennowick password for bob@example.org (mail.example.org)") },
        { tokens, account, QStringLiteral("Fennowick OAuth2 tokens for ann@example.com (imap.example.com)") },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label.toStdString());
        const QString item = accountName(row.owner.id);
        row.kind.save(QStringLiteral("older"), row.owner);
        // Writes the item's own content back under the bare service name as its label, which is
        // how an older version left it. For tokens this keeps the JSON that the store has just
        // written.
        keychain::writeItem(
            row.kind.service, item, *keychain::readTextItem(row.kind.service, item), row.kind.service);
        // Makes sure the old label is in place, since the check after the next save would
        // otherwise prove nothing.
        ASSERT_EQ(test::keyringLabels(row.kind.service, item), QStringList { row.kind.service });
        EXPECT_EQ(row.kind.load(row.owner.id), QStringLiteral("older"));

        row.kind.save(QStringLiteral("newer"), row.owner);
        // Comparing the whole list also shows that the save replaced the item: a second one would
        // add a second label.
        EXPECT_EQ(test::keyringLabels(row.kind.service, item), QStringList { row.label });
        EXPECT_EQ(row.kind.load(row.owner.id), QStringLiteral("newer"));
    }
    for (const IMAPAccount& owner : { account, other }) {
        store.deletePassword(owner.id);
        store.deleteOAuthTokens(owner.id);
    }
}

TEST_F(KeychainStoreIntegrationTest, ItemsThatAreNoBundleReadAsNone)
{
    // One text that isn't JSON, one object with just two of a bundle's values, and one array where
    // an object is needed. Each must read as no bundle instead of throwing.
    for (const char* stored : { "not json", R"({"accessToken":"a","expiresAt":0})", "[]" }) {
        SCOPED_TRACE(stored);
        // Written past the store, which saves whole bundles only. Each round overwrites the same
        // item, so one deletion at the end is enough.
        keychain::writeItem(currentService + ".oauth", accountName(account.id), QString::fromUtf8(stored),
            currentService + ".oauth");
        EXPECT_EQ(store.loadOAuthTokens(account.id), std::nullopt);
    }
    store.deleteOAuthTokens(account.id);
}

// Worker threads without event loops of their own, one after another and at the same time, then the
// test's own thread: every call must come back.
TEST_F(KeychainStoreIntegrationTest, WorksFromAnyThread)
{
    // Joined at once, so the password is stored before the other workers start. The test's own
    // thread reads it back at the end.
    std::thread([&] { store.savePassword(QStringLiteral("from a worker"), account); }).join();

    // Both vectors get their full size before any thread starts, and each worker uses just the
    // elements at its own index, so nothing moves or is shared between them.
    std::vector<IMAPAccount> accounts(4);
    std::vector<std::optional<QString>> loaded(accounts.size());
    std::vector<std::thread> workers;
    for (size_t i = 0; i < accounts.size(); ++i) {
        accounts[i] = fixtures::account(QUuid::createUuid());
        // `i` is captured by value because the loop goes on changing it while the worker runs.
        workers.emplace_back([&, i] {
            store.savePassword(QStringLiteral("secret %1").arg(i), accounts[i]);
            loaded[i] = store.loadPassword(accounts[i].id);
            store.deletePassword(accounts[i].id);
        });
    }
    // The results may be read only after every worker has ended; a call that never came back would
    // hold the test here.
    for (std::thread& worker : workers)
        worker.join();
    for (size_t i = 0; i < accounts.size(); ++i)
        EXPECT_EQ(loaded[i], QStringLiteral("secret %1").arg(i));

    EXPECT_EQ(store.loadPassword(account.id), QStringLiteral("from a worker"));
    store.deletePassword(account.id);
}

}  // namespace
}  // namespace kaplo
