#include "State/TeamTokenStore.h"

#include "Storage/KeychainStore.h"

namespace kaplo {

namespace {

const QString tokenService = QStringLiteral("com.fennowick.team.auth");
const QString tokenAccount = QStringLiteral("active-session");

}  // namespace

void KeychainTeamTokenStore::save(const QString& token)
{
    keychain::writeItem(tokenService, tokenAccount, token);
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

void InMemoryTeamTokenStore::save(const QString& token)
{
    const std::lock_guard guard(lock_);
    token_ = token;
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
