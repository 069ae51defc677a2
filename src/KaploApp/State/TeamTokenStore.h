#pragma once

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

    // Creates the item or replaces its token. May throw KeychainError.
    virtual void save(const QString& token) = 0;
    // The stored token; none when there is no item, its bytes are not UTF-8, or the store fails.
    virtual std::optional<QString> load() = 0;
    // Removing a missing item succeeds. May throw KeychainError.
    virtual void remove() = 0;
};

// The generic Secret Service item with the service "com.fennowick.team.auth" and the account
// "active-session", holding the token's UTF-8 bytes.
class KeychainTeamTokenStore final : public TeamTokenStore {
public:
    void save(const QString& token) override;
    std::optional<QString> load() override;
    void remove() override;
};

// A token kept in memory, for tests; it never fails.
class InMemoryTeamTokenStore final : public TeamTokenStore {
public:
    void save(const QString& token) override;
    std::optional<QString> load() override;
    void remove() override;

private:
    std::mutex lock_;
    std::optional<QString> token_;
};

}  // namespace kaplo
