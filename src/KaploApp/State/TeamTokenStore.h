#pragma once

#include "Sync/TeamAPIRecords.h"

#include <QString>

#include <mutex>
#include <optional>

namespace kaplo {

// Where the bearer token of the one stored team session lives, apart from the session's other fields
// in the preferences, so that the token never lands in a settings file. Every call blocks until the
// store has answered; call it off the main thread. A missing item is never an error.
class TeamTokenStore {
public:
    virtual ~TeamTokenStore() = default;

    // Creates the item or replaces its token with the session's. May throw KeychainError.
    virtual void save(const TeamSession& session) = 0;
    // The stored token; none when there is no item, its bytes are not UTF-8, or the store fails.
    virtual std::optional<QString> load() = 0;
    // Removing a missing item succeeds. May throw KeychainError.
    virtual void remove() = 0;
};

// The generic Secret Service item with the service "com.fennowick.team.auth" and the account
// "active-session", holding the token's UTF-8 bytes, labelled with the member's address and the server,
// such as "Fennowick Team Server sign-in for ann@example.com (https://team.example.com)".
class KeychainTeamTokenStore final : public TeamTokenStore {
public:
    void save(const TeamSession& session) override;
    std::optional<QString> load() override;
    void remove() override;
};

// A token kept in memory, for tests; it never fails.
class InMemoryTeamTokenStore final : public TeamTokenStore {
public:
    void save(const TeamSession& session) override;
    std::optional<QString> load() override;
    void remove() override;

private:
    std::mutex lock_;
    std::optional<QString> token_;
};

}  // namespace kaplo
