#pragma once

#include "Models/AccountModels.h"
#include "Models/MailError.h"

#include <QString>

#include <optional>

namespace kaplo {

// The failures of OAuth sign-in and token refresh.
class OAuth2Error final : public MailErrorFamily<OAuth2Error> {
public:
    enum class Code {
        missingClientID,  // payload: the provider
        missingTokens,  // payload: the account's e-mail address
        listenerFailed,  // payload: what went wrong
        authorizationDenied,  // payload: what the redirect said
        timedOut,  // no payload: the browser never came back
        cancelled,  // no payload: the user stopped the sign-in
        tokenExchangeFailed,  // payload: what the token endpoint said
    };

    [[nodiscard]] static OAuth2Error missingClientID(OAuth2Provider provider);
    [[nodiscard]] static OAuth2Error missingTokens(const QString& emailAddress);
    [[nodiscard]] static OAuth2Error listenerFailed(const QString& reason);
    [[nodiscard]] static OAuth2Error authorizationDenied(const QString& reason);
    [[nodiscard]] static OAuth2Error tokenExchangeFailed(const QString& reason);
    [[nodiscard]] static OAuth2Error timedOut();
    [[nodiscard]] static OAuth2Error cancelled();

    [[nodiscard]] Code code() const { return code_; }
    // The provider of missingClientID; none for the other cases.
    [[nodiscard]] std::optional<OAuth2Provider> provider() const { return provider_; }
    // The text payload of every other case.
    [[nodiscard]] const QString& detail() const { return detail_; }

    [[nodiscard]] QString userMessage() const override;
    [[nodiscard]] MailRecovery recovery() const override;

    bool operator==(const OAuth2Error& other) const
    {
        return code_ == other.code_ && provider_ == other.provider_ && detail_ == other.detail_;
    }
    // The same text under the name the sign-in code uses.
    [[nodiscard]] QString errorDescription() const { return userMessage(); }

private:
    OAuth2Error(Code code, std::optional<OAuth2Provider> provider, QString detail);

    Code code_;
    std::optional<OAuth2Provider> provider_;
    QString detail_;
};

namespace XOAUTH2Protocol {

// The XOAUTH2 initial client response: base64 of "user=" email ^A "auth=Bearer " token ^A ^A, one line.
[[nodiscard]] QString saslInitialResponse(const QString& email, const QString& accessToken);

}  // namespace XOAUTH2Protocol

}  // namespace kaplo
