#pragma once

#include "State/SystemEvents.h"

namespace kaplo::test {

// A network path monitor the test drives: `handler` reports a path change as the system would.
class FakePathMonitor final : public NetworkPathMonitor {
public:
    void start(PathHandler onPathUpdate) override { handler = std::move(onPathUpdate); }
    PathHandler handler;
};

// A wake observer the test drives: `handler` reports a resume from sleep.
class FakeWakeObserver final : public WakeObserver {
public:
    void start(WakeHandler onWake) override { handler = std::move(onWake); }
    WakeHandler handler;
};

}  // namespace kaplo::test
