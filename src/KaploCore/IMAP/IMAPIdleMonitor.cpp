#include "IMAP/IMAPIdleMonitor.h"

#include "IMAP/IMAPConnection.h"

#include <QtGlobal>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>

#include <time.h>

namespace kaplo {

namespace {

using std::chrono::milliseconds;

// A clock that keeps running while the computer sleeps, so that a back-off or poll that spans a
// suspend ends on time after it rather than that much later.
struct BootTimeClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<BootTimeClock>;
    [[maybe_unused]] static constexpr bool is_steady = true;

    static time_point now() noexcept
    {
        timespec now {};
        clock_gettime(CLOCK_BOOTTIME, &now);
        return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
    }
};

// A condition variable waits on the monotonic clock, which stands still during a suspend: the boot-time
// deadline is looked at again at least this often, which bounds how late a wait ends after a resume.
constexpr milliseconds kSleepRecheck { 1000 };

// Waits for `duration` of boot time, or until a stop is requested, whichever comes first.
void waitUnlessStopped(milliseconds duration, const std::stop_token& stop)
{
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    const BootTimeClock::time_point deadline = BootTimeClock::now() + duration;
    for (;;) {
        const auto left = deadline - BootTimeClock::now();
        if (left <= BootTimeClock::duration::zero() || stop.stop_requested())
            return;
        const auto slice = std::min<BootTimeClock::duration>(left, kSleepRecheck);
        // Nothing notifies `wake`: the wait ends at its time-out, or at once when a stop is requested.
        wake.wait_for(lock, stop, slice, [] { return false; });
    }
}

struct WatchSettings {
    IMAPAccount account;
    QString folderName;
    IMAPIdleMonitor::CredentialProvider credentialProvider;
    IMAPIdleMonitor::EventHandler onEvent;
    IMAPIdleMonitor::HealthHandler onHealth;
    SocketTransportFactory transportFactory;
    IMAPIdleMonitor::Timing timing;
};

void notifyOwner(const WatchSettings& settings)
{
    try {
        settings.onEvent();
    } catch (...) {
        // The owner's reaction is its own business; the watch goes on.
    }
}

// What the owner was last told of the watch's health: it hears of a failure and of a changed one (by
// its text), and of the recovery once, not of every retry.
class HealthReport {
public:
    explicit HealthReport(const IMAPIdleMonitor::HealthHandler& handler)
        : handler_(handler)
    {
    }

    // Called in a catch block: the failure is the exception being handled.
    void failed(const std::exception& error)
    {
        const QByteArray text(error.what());
        if (told_ == text)
            return;
        told_ = text;
        tell(std::current_exception());
    }
    void reachedFolder()
    {
        if (std::exchange(told_, std::nullopt))
            tell(nullptr);
    }

private:
    void tell(const std::exception_ptr& failure) const
    {
        if (!handler_)
            return;
        try {
            handler_(failure);
        } catch (...) {
            // As with notifyOwner: the watch goes on.
        }
    }

    const IMAPIdleMonitor::HealthHandler& handler_;
    std::optional<QByteArray> told_;
};

// What EXAMINE showed of the watched folder: any change of its messages moves one of these.
struct FolderState {
    quint32 uidValidity = 0;
    quint32 uidNext = 0;
    qint64 exists = 0;
    // 0 without CONDSTORE; with it, flag changes too move it.
    qint64 highestModSeq = 0;

    bool operator==(const FolderState&) const = default;
};

FolderState folderState(const IMAPFolderSelection& selection)
{
    return { selection.uidValidity, selection.uidNext, selection.exists, selection.highestModSeq };
}

double seconds(milliseconds duration)
{
    return std::chrono::duration<double>(duration).count();
}

// Idles on the selected folder until a stop is requested (true) or the server says BYE (false), calling
// the owner back for each change, also once for changes told between DONE and its answer. IDLE is issued
// again (DONE, then IDLE, as RFC 2177 advises) after a quiet spell of the silence limit and at the latest
// when it has run for the renewal time; the answer to DONE must come within its own time-out, so a dead
// session fails here and a quiet live one is kept. Failures reach the caller.
bool idleUntilStopped(IMAPConnection& connection, const WatchSettings& settings, const std::stop_token& stop)
{
    const IMAPIdleMonitor::Timing& timing = settings.timing;
    while (!stop.stop_requested()) {
        connection.startIdle();
        const BootTimeClock::time_point renewal = BootTimeClock::now() + timing.idleRenewal;
        for (;;) {
            const auto left = std::chrono::duration_cast<milliseconds>(renewal - BootTimeClock::now());
            if (left <= milliseconds::zero() || stop.stop_requested())
                break;
            std::optional<IMAPIdleEvent> event;
            try {
                event = connection.waitForIdleEvent(seconds(std::min(left, timing.idleSilenceLimit)), stop);
            } catch (const SocketTransportError& error) {
                if (error.code() != SocketTransportError::Code::timedOut)
                    throw;
                break;
            }
            if (event && event->kind == IMAPIdleEvent::Kind::bye)
                return false;
            if (event)
                notifyOwner(settings);
        }
        // Stopped while idling: disconnect() ends IDLE and logs out.
        if (stop.stop_requested())
            return true;
        const QList<IMAPIdleEvent> news = connection.stopIdle();
        const auto isBye = [](const IMAPIdleEvent& event) { return event.kind == IMAPIdleEvent::Kind::bye; };
        if (!std::all_of(news.cbegin(), news.cend(), isBye))
            notifyOwner(settings);
        if (std::any_of(news.cbegin(), news.cend(), isBye))
            return false;
    }
    return true;
}

// One cycle on a fresh connection, up to the point where the connection has to be closed. Returns how
// long to wait before the next cycle after a failure, or nothing when the next cycle may start at once.
// `lastState` is what the EXAMINE of the cycle before showed, and becomes what this one's shows.
std::optional<milliseconds> runCycle(IMAPConnection& connection, const WatchSettings& settings,
    milliseconds& backoff, std::optional<FolderState>& lastState, HealthReport& health,
    const std::stop_token& stop)
{
    const IMAPIdleMonitor::Timing& timing = settings.timing;
    try {
        const QString secret = settings.credentialProvider();
        connection.connectAndAuthenticate(settings.account.username, secret, settings.account.authMethod);
    } catch (const std::exception& error) {
        health.failed(error);
        return backoff;
    }
    backoff = timing.firstBackoff;

    if (!connection.supportsCapability(QStringLiteral("IDLE"))) {
        health.reachedFolder();
        connection.disconnect();
        waitUnlessStopped(timing.pollInterval, stop);
        if (!stop.stop_requested())
            notifyOwner(settings);
        return std::nullopt;
    }

    std::optional<FolderState> state;
    try {
        state = folderState(connection.selectFolder(settings.folderName, true));
    } catch (const std::exception& error) {
        health.failed(error);
        return timing.firstBackoff;
    }
    health.reachedFolder();
    // The first EXAMINE of a watch has nothing to compare with: its owner synced when it started it.
    const bool changedUnseen = lastState && *lastState != *state;
    lastState = state;
    if (changedUnseen)
        notifyOwner(settings);
    try {
        if (!idleUntilStopped(connection, settings, stop))
            return timing.firstBackoff;
    } catch (...) {
        // IDLE refused, a read failure, or no answer to DONE: start afresh.
        return timing.firstBackoff;
    }
    return std::nullopt;
}

void watch(const std::stop_token& stop, const WatchSettings& settings)
{
    const IMAPIdleMonitor::Timing& timing = settings.timing;
    milliseconds backoff = timing.firstBackoff;
    std::optional<FolderState> lastState;
    HealthReport health(settings.onHealth);
    while (!stop.stop_requested()) {
        const IMAPAccount& account = settings.account;
        IMAPConnection connection(account.host, account.port, account.security, settings.transportFactory);
        const std::optional<milliseconds> failureWait
            = runCycle(connection, settings, backoff, lastState, health, stop);
        // Ends IDLE with DONE when the watch was stopped while idling, then logs out; never fails.
        connection.disconnect();
        if (!failureWait || stop.stop_requested())
            continue;
        waitUnlessStopped(*failureWait, stop);
        backoff = std::min(2 * *failureWait, timing.maxBackoff);
    }
}

}  // namespace

IMAPIdleMonitor::IMAPIdleMonitor(SocketTransportFactory transportFactory, Timing timing)
    : transportFactory_(std::move(transportFactory))
    , timing_(timing)
{
}

IMAPIdleMonitor::~IMAPIdleMonitor()
{
    stop();
    for (Watch& watch : stopping_)
        watch.thread.join();
}

void IMAPIdleMonitor::start(const IMAPAccount& account, const QString& folderName,
    CredentialProvider credentialProvider, EventHandler onEvent, HealthHandler onHealth)
{
    stop();
    auto ended = std::make_shared<std::atomic_bool>(false);
    WatchSettings settings { account, folderName, std::move(credentialProvider), std::move(onEvent),
        std::move(onHealth), transportFactory_, timing_ };
    std::jthread thread([ended, settings = std::move(settings)](const std::stop_token& stop) {
        watch(stop, settings);
        ended->store(true);
    });
    current_ = std::make_unique<Watch>(Watch { std::move(ended), std::move(thread) });
}

void IMAPIdleMonitor::start(
    const IMAPAccount& account, const QString& password, const QString& folderName, EventHandler onEvent)
{
    start(
        account, folderName, [password] { return password; }, std::move(onEvent));
}

void IMAPIdleMonitor::stop()
{
    // Called on the owner's thread only: the watch handles have no lock.
    Q_ASSERT(std::this_thread::get_id() == ownerThread_);
    forgetEndedWatches();
    if (!current_)
        return;
    current_->thread.request_stop();
    stopping_.push_back(std::move(*current_));
    current_.reset();
}

bool IMAPIdleMonitor::isWatching() const
{
    return current_ != nullptr;
}

void IMAPIdleMonitor::forgetEndedWatches()
{
    stopping_.remove_if([](Watch& watch) {
        if (!watch.ended->load())
            return false;
        watch.thread.join();
        return true;
    });
}

}  // namespace kaplo
