#include "State/TeamTokenStore.h"

#include "State/TeamSupport.h"
#include "Storage/KeychainStore.h"
#include "support/KeyringLabels.h"
#include "support/QtPrinting.h"
#include "support/TestServers.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

// Against the real Secret Service that tests/support/with-keyring.sh provides: the team token is the
// item "active-session" of "com.fennowick.team.auth", holding the token's UTF-8 bytes, and a keyring
// manager names the member and the server it signs in to.
TEST(TeamTokenStoreIntegrationTest, TheTokenIsOneItemThatSavingReplacesAndRemovingDeletes)
{
    if (qEnvironmentVariable("FENNOWICK_KEYRING") != QLatin1String("1")) {
        if (test::serversRequired())
            FAIL() << "no Secret Service: run the tests through tests/support/with-keyring.sh";
        GTEST_SKIP() << "no Secret Service (FENNOWICK_KEYRING is not set)";
    }
    KeychainTeamTokenStore store;
    store.remove();
    EXPECT_EQ(store.load(), std::nullopt);

    const QString service = QStringLiteral("com.fennowick.team.auth");
    const QString account = QStringLiteral("active-session");
    store.save(test::teamSession(QStringLiteral("https://team.example.com"), "first", TeamRole::member));
    store.save(test::teamSession(QStringLiteral("https://team.example.com"), "tök-✓", TeamRole::member));
    EXPECT_EQ(store.load(), QStringLiteral("tök-✓"));
    EXPECT_EQ(keychain::readItem(service, account), QStringLiteral("tök-✓").toUtf8());
    EXPECT_EQ(test::keyringLabels(service, account),
        QStringList { "Fennowick Team Server sign-in for ann@example.com (https://team.example.com)" });

    store.remove();
    EXPECT_EQ(store.load(), std::nullopt);
    EXPECT_NO_THROW(store.remove());
}

}  // namespace
}  // namespace kaplo
