#include "State/SystemEvents.h"

#include <QNetworkInformation>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <system_error>

#include <sys/timerfd.h>
#include <unistd.h>

namespace kaplo {

namespace {

const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString logindPath = QStringLiteral("/org/freedesktop/login1");
const QString logindManager = QStringLiteral("org.freedesktop.login1.Manager");

// None for "unknown", which says nothing about the path.
std::optional<bool> isUsable(QNetworkInformation::Reachability reachability)
{
    switch (reachability) {
    case QNetworkInformation::Reachability::Unknown:
        return std::nullopt;
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
        return false;
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        return true;
    }
    return std::nullopt;
}

}  // namespace

// --- ReachabilityPathMonitor ----------------------------------------------------------------------------

ReachabilityPathMonitor::ReachabilityPathMonitor()
{
    // In Qt 6.4 the default backend on Linux is NetworkManager only; the GLib one stands in for it
    // where NetworkManager or the system bus is missing.
    hasBackend_ = QNetworkInformation::loadDefaultBackend()
        || QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    hasBackend_ = hasBackend_ && QNetworkInformation::instance()
        && QNetworkInformation::instance()->supports(QNetworkInformation::Feature::Reachability);
}

void ReachabilityPathMonitor::start(PathHandler onPathUpdate)
{
    if (!hasBackend_)
        return;
    QNetworkInformation* information = QNetworkInformation::instance();
    const auto report
        = [onPathUpdate = std::move(onPathUpdate)](QNetworkInformation::Reachability reachability) {
              if (const std::optional<bool> usable = isUsable(reachability))
                  onPathUpdate(*usable);
          };
    connect(information, &QNetworkInformation::reachabilityChanged, this, report);
    report(information->reachability());
}

// --- LogindWakeObserver ---------------------------------------------------------------------------------

LogindWakeObserver::LogindWakeObserver(QDBusConnection bus)
    : bus_(std::move(bus))
{
}

void LogindWakeObserver::start(WakeHandler onWake)
{
    onWake_ = std::move(onWake);
    if (bus_.isConnected())
        bus_.connect(logindService, logindPath, logindManager, QStringLiteral("PrepareForSleep"), this,
            SLOT(onPrepareForSleep(bool)));
}

void LogindWakeObserver::onPrepareForSleep(bool goingToSleep)
{
    if (!goingToSleep && onWake_)
        onWake_();
}

// --- BootTimeTimer --------------------------------------------------------------------------------------

BootTimeTimer::BootTimeTimer(QObject* parent)
    : QObject(parent)
    , descriptor_(timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (descriptor_ < 0)
        throw std::system_error(errno, std::generic_category(), "timerfd_create(CLOCK_BOOTTIME)");
    notifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &BootTimeTimer::expired);
}

BootTimeTimer::~BootTimeTimer()
{
    delete notifier_;
    ::close(descriptor_);
}

void BootTimeTimer::start(std::chrono::milliseconds delay)
{
    using namespace std::chrono;
    // A zero time would disarm the timer instead of firing it at once.
    const nanoseconds wait = std::max<nanoseconds>(delay, nanoseconds(1));
    itimerspec firing {};
    firing.it_value.tv_sec = duration_cast<seconds>(wait).count();
    firing.it_value.tv_nsec = (wait % seconds(1)).count();
    timerfd_settime(descriptor_, 0, &firing, nullptr);
}

void BootTimeTimer::expired()
{
    std::uint64_t expirations = 0;
    // Reading clears the descriptor's readiness; a restart since the wake-up leaves nothing to read.
    if (::read(descriptor_, &expirations, sizeof expirations) != sizeof expirations)
        return;
    Q_EMIT timeout();
}

}  // namespace kaplo
