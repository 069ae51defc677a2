#pragma once

#include <QHash>
#include <QList>
#include <QString>

// Counts attempts per key (an e-mail address, a client address) within a sliding window and says when a
// key has had too many. Kept in memory: a restart forgives, which costs an attacker a restart they
// cannot cause.
class AttemptLimiter {
public:
    AttemptLimiter(int limit, double windowSeconds);

    [[nodiscard]] bool allows(const QString& key, double now);
    void count(const QString& key, double now);
    void forgive(const QString& key);

private:
    int limit_;
    double windowSeconds_;
    QHash<QString, QList<double>> attempts_;
};
