#pragma once

#include "State/MailStore.h"

namespace kaplo {

// Sets private state of the store and runs the private steps that the operations of other areas
// (start-up) would.
class MailStoreTestPeer {
public:
    // As start-up does once its first view is loaded: from now on reloads may celebrate.
    static void setBootstrapped(MailStore& store) { store.hasBootstrappedSnapshot_ = true; }
    [[nodiscard]] static bool hasBootstrapped(const MailStore& store)
    {
        return store.hasBootstrappedSnapshot_;
    }
    // Start-up's first team steps.
    static QCoro::Task<> restoreTeamSession(MailStore& store)
    {
        return store.restoreTeamSessionIfAvailable();
    }
    static void startTeamEventStream(MailStore& store) { store.startTeamEventStream(); }
};

}  // namespace kaplo
