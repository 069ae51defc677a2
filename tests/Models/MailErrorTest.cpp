#include "Models/MailError.h"
#include "Auth/OAuth2Provider.h"
#include "IMAP/IMAPError.h"
#include "Models/JsonCoding.h"
#include "Models/SyncError.h"
#include "Networking/HttpTransportError.h"
#include "Networking/SocketTransport.h"
#include "SMTP/SMTPError.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"
#include "Sync/TeamAPIRecords.h"
#include "support/CrossThreadErrors.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kaplo {
namespace {

using testing::expectCrossesCoAwait;
using testing::expectCrossesThreads;

class SampleError final : public MailErrorFamily<SampleError> {
public:
    [[nodiscard]] QString userMessage() const override { return QStringLiteral("Ünïcødé failure."); }
    [[nodiscard]] MailRecovery recovery() const override { return MailRecovery::final; }
};

TEST(MailErrorTest, WhatCarriesTheUserMessageAsUtf8)
{
    const SampleError error;
    EXPECT_STREQ(error.what(), "Ünïcødé failure.");
}

// Each family: its cases keep their classification, and one of them thrown on a worker thread is
// caught by its own type on this one.
template <typename Error> void expectRecoveries(const std::vector<std::pair<Error, MailRecovery>>& rows)
{
    for (const auto& [error, recovery] : rows) {
        SCOPED_TRACE(error.userMessage().toStdString());
        EXPECT_EQ(error.recovery(), recovery);
    }
    expectCrossesThreads(rows.front().first);
}

TEST(MailErrorTest, IMAPError)
{
    expectRecoveries<IMAPError>({
        { IMAPError::connectionFailed("refused"), MailRecovery::retryWhenOnline },
        { IMAPError::timedOut("30 s"), MailRecovery::retryWhenOnline },
        { IMAPError::tlsUpgradeFailed("untrusted"), MailRecovery::needsCertificate },
        { IMAPError::authenticationFailed("NO"), MailRecovery::needsSignIn },
        { IMAPError::commandFailed("NO"), MailRecovery::final },
        { IMAPError::protocolError("junk", "* 1 FETCH (((", 12), MailRecovery::final },
        { IMAPError::notConnected(), MailRecovery::retryNow },
        { IMAPError::invalidHostOrPort(), MailRecovery::needsSettings },
        { IMAPError::encryptionRequired(), MailRecovery::needsSettings },
    });
    expectCrossesCoAwait(IMAPError::protocolError("junk", "* 1 FETCH (((", 12));
}

TEST(MailErrorTest, SMTPError)
{
    expectRecoveries<SMTPError>({
        { SMTPError::commandRejected(451, "try later"), MailRecovery::retryNow },
        { SMTPError::commandRejected(501, "bad syntax"), MailRecovery::final },
        { SMTPError::commandRejected(550, "no such user"), MailRecovery::final },
        { SMTPError::commandRejected(552, "too large"), MailRecovery::final },
        { SMTPError::commandRejected(554, "rejected"), MailRecovery::final },
        { SMTPError::commandRejected(421, "closing"), MailRecovery::retryNow },
        { SMTPError::authenticationFailed("535"), MailRecovery::needsSignIn },
        { SMTPError::invalidMessage("line break"), MailRecovery::final },
        { SMTPError::deliveryUnknown("no reply"), MailRecovery::final },
        { SMTPError::protocolError("junk"), MailRecovery::retryNow },
        { SMTPError::notConnected(), MailRecovery::retryNow },
    });
}

TEST(MailErrorTest, SocketTransportError)
{
    expectRecoveries<SocketTransportError>({
        { SocketTransportError::connectionFailed("refused"), MailRecovery::retryWhenOnline },
        { SocketTransportError::timedOut("waiting for server data"), MailRecovery::retryWhenOnline },
        { SocketTransportError::tlsUpgradeFailed("untrusted"), MailRecovery::needsCertificate },
        { SocketTransportError::notConnected(), MailRecovery::retryNow },
        { SocketTransportError::invalidHostOrPort(), MailRecovery::needsSettings },
    });
}

TEST(MailErrorTest, HttpTransportError)
{
    using Code = HttpTransportError::Code;
    expectRecoveries<HttpTransportError>({
        { HttpTransportError(Code::timedOut, "slow"), MailRecovery::retryWhenOnline },
        { HttpTransportError(Code::connectionFailed, "refused"), MailRecovery::retryWhenOnline },
        { HttpTransportError(Code::transferFailed, "reset"), MailRecovery::retryWhenOnline },
        { HttpTransportError(Code::secureConnectionFailed, "untrusted"), MailRecovery::needsCertificate },
        { HttpTransportError(Code::redirectRefused, "http://elsewhere/"), MailRecovery::needsSettings },
    });
}

TEST(MailErrorTest, OAuth2Error)
{
    expectRecoveries<OAuth2Error>({
        { OAuth2Error::tokenExchangeFailed("invalid_grant"), MailRecovery::needsSignIn },
        { OAuth2Error::missingTokens("a@x"), MailRecovery::needsSignIn },
        { OAuth2Error::authorizationDenied("cancelled"), MailRecovery::needsSignIn },
        { OAuth2Error::missingClientID(OAuth2Provider::google), MailRecovery::needsSettings },
        { OAuth2Error::listenerFailed("port in use"), MailRecovery::retryNow },
    });
}

TEST(MailErrorTest, SyncError)
{
    expectRecoveries<SyncError>({
        { SyncError::missingCredentials("a@x"), MailRecovery::needsSignIn },
        { SyncError::folderNotFound("Archive"), MailRecovery::final },
    });
}

TEST(MailErrorTest, TeamSyncError)
{
    expectRecoveries<TeamSyncError>({
        { TeamSyncError::serverError(401, "Sign in first."), MailRecovery::needsSignIn },
        { TeamSyncError::serverError(0, "no reply"), MailRecovery::retryWhenOnline },
        { TeamSyncError::serverError(503, "busy"), MailRecovery::retryNow },
        { TeamSyncError::serverError(429, "slow down"), MailRecovery::retryNow },
        { TeamSyncError::serverError(409, "taken"), MailRecovery::final },
        { TeamSyncError::invalidServerURL(), MailRecovery::needsSettings },
        { TeamSyncError::insecureServerURL(), MailRecovery::needsSettings },
    });
}

TEST(MailErrorTest, MailDatabaseError)
{
    expectRecoveries<MailDatabaseError>({
        { MailDatabaseError(MailDatabaseError::Code::stepFailed, "disk I/O error"), MailRecovery::final },
    });
}

TEST(MailErrorTest, KeychainError)
{
    expectRecoveries<KeychainError>({
        { KeychainError::unexpectedStatus(7, "locked"), MailRecovery::retryNow },
        { KeychainError::encodingError(), MailRecovery::final },
    });
}

TEST(MailErrorTest, JsonDecodingError)
{
    JsonDecodingError error(JsonDecodingError::Code::missingKey, "id");
    error.prependPath("draft");
    expectRecoveries<JsonDecodingError>({ { error, MailRecovery::final } });
}

}  // namespace
}  // namespace kaplo
