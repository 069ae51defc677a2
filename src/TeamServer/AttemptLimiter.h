#pragma once

#include "TeamStore.h"

#include <QString>

#include <optional>

// Slows down whoever guesses: each key (a client address, an e-mail address tried from one) has a few
// tries freely, then waits after every further try, each wait twice the last up to the longest. Nobody
// is locked out for good, and a key that has not been guessing is not slowed by the guesses of others.
// The counts are kept in the team store, checked and counted in one atomic step there, so that every
// process of the server serving one database counts the same tries, and a restart forgives nothing.

namespace kaplo::teamserver {

struct AttemptPolicy {
    int freeTries = 10;
    double firstWait = 30;
    double longestWait = 15 * 60;
    // How long a count is kept after its last try, or after the end of the wait that try began.
    double memory = 15 * 60;
};

class AttemptLimiter {
public:
    // `kind` names the count in the store (such as "sign-in/client").
    AttemptLimiter(TeamStore& store, QString kind, AttemptPolicy policy);

    // Counts a try of `key` at `now` and returns none when the key may try now; otherwise counts
    // nothing and returns the seconds it has yet to wait.
    [[nodiscard]] std::optional<double> take(const QString& key, double now);
    // Takes back one counted try, of a sign-in that succeeded; a wait already begun stays.
    void giveBack(const QString& key, double now);
    void forgive(const QString& key);

    // The count after a try at `now`, and whether the try counts.
    [[nodiscard]] static std::pair<AttemptCount, bool> tried(
        const AttemptCount& stored, double now, const AttemptPolicy& policy);

private:
    TeamStore& store_;
    QString kind_;
    AttemptPolicy policy_;
    int counted_ = 0;
};

}  // namespace kaplo::teamserver
