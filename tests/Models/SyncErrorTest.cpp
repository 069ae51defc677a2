#include "Models/SyncError.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(SyncErrorTest, UserMessages)
{
    EXPECT_EQ(SyncError::missingCredentials(QStringLiteral("ada@example.com")).userMessage(),
        QStringLiteral("No saved password found in the keyring for ada@example.com."));
    EXPECT_EQ(SyncError::folderNotFound(QStringLiteral("Archive/2024")).userMessage(),
        QStringLiteral("Mailbox folder \"Archive/2024\" was not found."));
}

}  // namespace
}  // namespace kaplo
