#pragma once

#include "TeamStore.h"

#include <QString>

// Counts attempts per key (an e-mail address, a client address) within a sliding window and says when a
// key has had too many. The counts are kept in the team store, so that every process of the server
// serving one database counts the same attempts, and a restart forgives nothing.

namespace kaplo::teamserver {

class AttemptLimiter {
public:
    // `kind` names the count in the store (such as "sign-in/email").
    AttemptLimiter(TeamStore& store, QString kind, int limit, double windowSeconds);

    [[nodiscard]] bool allows(const QString& key, double now);
    void count(const QString& key, double now);
    void forgive(const QString& key);

private:
    TeamStore& store_;
    QString kind_;
    int limit_;
    double windowSeconds_;
    int counted_ = 0;
};

}  // namespace kaplo::teamserver
