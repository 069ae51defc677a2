#pragma once

#include "Models/TeamOutboxModels.h"
#include "Sync/TeamAPIRecords.h"

#include <QString>

namespace kaplo {

class MailDatabase;
class SecretStoring;

// How the team outbox sends one change and what the server's answer makes of it. The functions run on a
// worker thread; the walk of the outbox in MailStore decides in what order and when.
namespace teamOutbox {

// What became of one attempt to send a change.
enum class Delivery {
    acknowledged,  // the server has it (a deletion of what it no longer has counts too)
    away,  // the server was not reached or asked to come back later: the change waits, and those after it
    held,  // this computer could not read what the change needs (the keyring): it waits, the server is fine
    refused,  // the server said no for good: the change is undone here
    sessionEnded,  // 401: the session's token is no longer valid
};

struct Attempt {
    Delivery delivery = Delivery::acknowledged;
    // Why it did not go: the server's own text, or the failure's.
    QString reason {};
};

// Sends the change as the session; a shared account goes with the password the secret store holds for
// it, which is never kept in the outbox itself. Never throws.
[[nodiscard]] Attempt send(const TeamSession& session, const TeamOutboxItem& item, SecretStoring& secrets);

// Puts the record back as it was before the refused change (`first`, the earliest pending change of
// the record), or removes the record the change made. Throws the cache's errors.
void undo(MailDatabase& database, const TeamOutboxItem& first);

// Words for the record the change touches, for the notice of a refusal: "the tray “Invoices”".
[[nodiscard]] QString describe(const TeamOutboxItem& item);

}  // namespace teamOutbox

}  // namespace kaplo
