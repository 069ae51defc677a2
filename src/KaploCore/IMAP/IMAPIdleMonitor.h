#pragma once

#include "Models/AccountModels.h"
#include "Networking/SocketTransport.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <thread>

namespace kaplo {

// The durations of an IMAPIdleMonitor's watch. The defaults are the product's; tests shorten them.
struct IMAPIdleTiming {
    // The first wait after a failed sign-in, and the wait after any failure once signed in.
    std::chrono::milliseconds firstBackoff { std::chrono::seconds(5) };
    std::chrono::milliseconds maxBackoff { std::chrono::seconds(60) };
    // Between two polls of a server without IDLE.
    std::chrono::milliseconds pollInterval { std::chrono::seconds(90) };
    // A server may send nothing at all while idle (RFC 2177 allows it; Cyrus does), and a session
    // that died without a word (a NAT entry dropped, a suspend) looks just the same. After this long
    // without a word the watch ends IDLE with DONE and issues it again on the same session: the
    // server's answer shows that the session lives, and a quiet server keeps it. Without an answer the
    // session is replaced.
    std::chrono::milliseconds idleSilenceLimit { std::chrono::seconds(240) };
    // The longest one IDLE command runs, however much the server says meanwhile: RFC 2177 lets a
    // server drop a client idle for 30 minutes, so the watch issues it again a minute sooner.
    std::chrono::milliseconds idleRenewal { std::chrono::minutes(29) };
};

// Watches one folder of one account in the background and calls its owner back, without arguments,
// whenever something changed on the server. It keeps a session in IDLE on the folder (EXAMINE, IDLE)
// and issues IDLE again on it before a quiet spell or a server's time limit could end it. It opens a
// fresh one when it fails or says BYE; when the fresh EXAMINE finds the folder in another state than
// the last one did, it reports a change, since whatever happened in between was never seen. It backs
// off while the server cannot be reached or refuses the sign-in (5, 10, 20, 40, then every 60
// seconds), and polls every 90 seconds when the server does not offer IDLE. It never stops by itself.
//
// Its owner hears of the server's health, though the watch retries by itself: when a fresh session
// cannot reach the folder (the server gone or unreachable, the sign-in refused, the folder refused),
// and again when the reason changes, then once when the watch idles or polls again. A session lost
// while idling is replaced without a word; only when its replacement fails is it told.
//
// start(), stop() and the destructor are called on the owner's thread. Each watch runs on its own
// thread with its own copies of the account and callbacks; the callbacks are called from there, one at
// a time, and must be safe to call from that thread.
class IMAPIdleMonitor {
public:
    using Timing = IMAPIdleTiming;
    // Returns the password, or the OAuth access token, to sign in with; may throw.
    using CredentialProvider = std::function<QString()>;
    using EventHandler = std::function<void()>;
    // Given the error that keeps the watch from its folder, or null when it has the folder again.
    using HealthHandler = std::function<void(const std::exception_ptr& failure)>;

    explicit IMAPIdleMonitor(
        SocketTransportFactory transportFactory = socketTransportFactory(), Timing timing = Timing());
    // Stops the running watch and waits for every watch of this monitor to end: their callbacks are
    // never called once the monitor is gone. A stopped watch ends promptly (it finishes an exchange
    // already under way, then ends IDLE and logs out when it was idling).
    ~IMAPIdleMonitor();
    IMAPIdleMonitor(const IMAPIdleMonitor&) = delete;
    IMAPIdleMonitor& operator=(const IMAPIdleMonitor&) = delete;

    // Stops the running watch, if any, without waiting for it, and starts a new one of `folderName` (as
    // the server names it). Later edits of the account do not reach the watch: start it again instead.
    void start(const IMAPAccount& account, const QString& folderName, CredentialProvider credentialProvider,
        EventHandler onEvent, HealthHandler onHealth = {});
    // The same, signing in with a fixed password.
    void start(
        const IMAPAccount& account, const QString& password, const QString& folderName, EventHandler onEvent);
    // Asks the running watch to end and returns at once. Its waits end immediately; when idling it sends
    // DONE and LOGOUT before it ends. No callback is made after it has noticed the request.
    void stop();
    [[nodiscard]] bool isWatching() const;

private:
    struct Watch {
        std::shared_ptr<std::atomic_bool> ended;
        std::jthread thread;
    };

    void forgetEndedWatches();

    const SocketTransportFactory transportFactory_;
    const Timing timing_;
    const std::thread::id ownerThread_ = std::this_thread::get_id();
    std::unique_ptr<Watch> current_;
    // Stopped watches still logging out; joined once they have ended, or by the destructor.
    std::list<Watch> stopping_;
};

}  // namespace kaplo
