#pragma once

#include "State/MailStore.h"

namespace kaplo {

// Sets private state of the store that the operations of other areas (start-up) would set.
class MailStoreTestPeer {
public:
    // As start-up does once its first view is loaded: from now on reloads may celebrate.
    static void setBootstrapped(MailStore& store) { store.hasBootstrappedSnapshot_ = true; }
    [[nodiscard]] static bool hasBootstrapped(const MailStore& store)
    {
        return store.hasBootstrappedSnapshot_;
    }
};

}  // namespace kaplo
