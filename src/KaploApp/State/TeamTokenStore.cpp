#include "State/TeamTokenStore.h"

#include "Storage/KeychainStore.h"

namespace kaplo {

namespace {

const QString tokenService = QStringLiteral("com.fennowick.team.auth");
const QString tokenAccount = QStringLiteral("active-session");

}  // namespace

void KeychainTeamTokenStore::save(const TeamSession& session)
{
    keychain::writeItem(tokenService, tokenAccount, session.token,
        QStringLiteral("Fennowick Team Server sign-in for %1 (%2)")
            .arg(session.user.email, session.serverURL));
}

std::optional<QString> KeychainTeamTokenStore::load()
{
    try {
        return keychain::readTextItem(tokenService, tokenAccount);
    } catch (const KeychainError&) {
        // An unreachable keyring restores no session: the user starts local only and signs in again.
        return std::nullopt;
    }
}

void KeychainTeamTokenStore::remove()
{
    keychain::deleteItem(tokenService, tokenAccount);
}

void InMemoryTeamTokenStore::save(const TeamSession& session)
{
    const std::lock_guard guard(lock_);
    token_ = session.token;
}

std::optional<QString> InMemoryTeamTokenStore::load()
{
    const std::lock_guard guard(lock_);
    return token_;
}

void InMemoryTeamTokenStore::remove()
{
    const std::lock_guard guard(lock_);
    token_.reset();
}

}  // namespace kaplo
