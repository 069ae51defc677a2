#pragma once

// What the end-to-end tests of real client stores against the real team server program share: store
// timings that reconnect the event stream at once, and a check that a store operation threw nothing.

#include "State/MailStore.h"
#include "State/TeamSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>

namespace kaplo::test {

inline MailStoreTimings quickTeamTimings()
{
    using namespace std::chrono_literals;
    MailStoreTimings timings;
    timings.teamEvents.waitAfterRefusal = 100ms;
    timings.teamEvents.waitAfterFailure = 100ms;
    return timings;
}

template <typename T> void expectOk(const Awaited<T>& awaited)
{
    try {
        if (awaited.error)
            std::rethrow_exception(awaited.error);
    } catch (const MailError& error) {
        FAIL() << error.userMessage().toStdString();
    }
}

}  // namespace kaplo::test
