#include "State/TeamTokenStore.h"

#include "Storage/KeychainStore.h"
#include "support/TestServers.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

// Against the real Secret Service that tests/support/with-keyring.sh provides: the team token is the
// item "active-session" of "com.fennowick.team.auth", holding the token's UTF-8 bytes.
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

    store.save(QStringLiteral("first"));
    store.save(QStringLiteral("tök-✓"));
    EXPECT_EQ(store.load(), QStringLiteral("tök-✓"));
    EXPECT_EQ(keychain::readItem(QStringLiteral("com.fennowick.team.auth"), QStringLiteral("active-session")),
        QStringLiteral("tök-✓").toUtf8());

    store.remove();
    EXPECT_EQ(store.load(), std::nullopt);
    EXPECT_NO_THROW(store.remove());
}

}  // namespace
}  // namespace kaplo
