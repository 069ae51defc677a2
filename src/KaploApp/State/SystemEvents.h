#pragma once

#include <QDBusConnection>
#include <QObject>

class QSocketNotifier;

#include <chrono>
#include <functional>

namespace kaplo {

// Tells whether the network can be used. The store installs one at start-up and catches up when the
// network returns; tests install one they drive themselves.
class NetworkPathMonitor {
public:
    // Called on the main thread with whether the current path can be used: once at start when the
    // monitor knows, then at every change.
    using PathHandler = std::function<void(bool satisfied)>;

    virtual ~NetworkPathMonitor() = default;
    // Main thread; once.
    virtual void start(PathHandler onPathUpdate) = 0;
};

// Tells that the computer woke from sleep.
class WakeObserver {
public:
    // Called on the main thread after every resume.
    using WakeHandler = std::function<void()>;

    virtual ~WakeObserver() = default;
    // Main thread; once.
    virtual void start(WakeHandler onWake) = 0;
};

// The network path from QNetworkInformation. Its reachability counts as usable from the site's
// network up (a mail server may be on the company's network); "unknown" is no report. Without a
// backend that can tell reachability the monitor reports nothing, so the store stays online and never
// catches up on its account.
class ReachabilityPathMonitor final : public QObject, public NetworkPathMonitor {
    Q_OBJECT
public:
    // Loads the backend QNetworkInformation offers for reachability (the default one first).
    ReachabilityPathMonitor();
    // Whether a backend was loaded.
    [[nodiscard]] bool hasBackend() const { return hasBackend_; }
    void start(PathHandler onPathUpdate) override;

private:
    bool hasBackend_ = false;
};

// Resume from suspend as logind announces it: PrepareForSleep(false) of org.freedesktop.login1.Manager
// on the system bus. Without the bus or logind nothing is ever reported.
class LogindWakeObserver final : public QObject, public WakeObserver {
    Q_OBJECT
public:
    explicit LogindWakeObserver(QDBusConnection bus = QDBusConnection::systemBus());
    void start(WakeHandler onWake) override;

private Q_SLOTS:
    void onPrepareForSleep(bool goingToSleep);

private:
    QDBusConnection bus_;
    WakeHandler onWake_;
};

// A single-shot timer on the boot-time clock (CLOCK_BOOTTIME), which keeps counting while the computer
// sleeps: a wait that spans a suspend ends at its time after the resume instead of that much later, as
// a QTimer on the monotonic clock would. Main thread.
class BootTimeTimer final : public QObject {
    Q_OBJECT
public:
    explicit BootTimeTimer(QObject* parent = nullptr);
    ~BootTimeTimer() override;
    BootTimeTimer(const BootTimeTimer&) = delete;
    BootTimeTimer& operator=(const BootTimeTimer&) = delete;

    // Fires `timeout` once, `delay` of boot time from now; restarting replaces the earlier time.
    void start(std::chrono::milliseconds delay);

Q_SIGNALS:
    void timeout();

private:
    void expired();

    int descriptor_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kaplo
