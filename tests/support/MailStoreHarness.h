#pragma once

#include "IMAP/IMAPSyncService.h"
#include "State/MailStore.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"
#include "support/DesktopFakes.h"
#include "support/TemporaryCache.h"

#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace kaplo::test {

// A MailStore as the application builds it, over a sync service on a temporary cache, an in-memory
// secret store (or the one given) and an in-memory team-token store, with its settings in a file of its
// own and the desktop's services replaced by recording fakes. `adjustEnvironment` changes the rest of
// the store's environment (its IDLE watchers, network and wake sources, browser) before each build.
class MailStoreHarness {
public:
    using EnvironmentAdjustment = std::function<void(MailStoreEnvironment&)>;

    // `cachePath` names a cache file of another harness (in another process) to work on; by default
    // the harness has a temporary one of its own.
    explicit MailStoreHarness(MailStoreTimings timings = {}, IMAPSyncService::Settings serviceSettings = {},
        EnvironmentAdjustment adjustEnvironment = {}, std::shared_ptr<SecretStoring> secrets = {},
        const QString& cachePath = {});
    ~MailStoreHarness();

    [[nodiscard]] MailStore& store() { return *store_; }
    [[nodiscard]] IMAPSyncService& service() { return *service_; }
    [[nodiscard]] MailDatabase& database() { return *database_; }
    [[nodiscard]] SecretStoring& secrets() { return *secrets_; }
    // Where the store keeps the team session's token; it outlives restarts, as the keyring does.
    [[nodiscard]] InMemoryTeamTokenStore& teamTokens() { return *teamTokens_; }
    // The cache file, for a second connection (SqlProbe).
    [[nodiscard]] QString cachePath() const { return cachePath_; }
    // What the store asked of the notification service, the launcher and the sound player.
    [[nodiscard]] DesktopRecord& desktop() { return *desktop_.record; }
    [[nodiscard]] RecordingDesktop& desktopServices() { return desktop_; }

    // A fresh view of the settings file, as the next start of the application reads it.
    [[nodiscard]] std::unique_ptr<QSettings> settings() const;
    [[nodiscard]] QString settingsPath() const;
    // Destroys the store (its settings reach the file) and builds a new one over the same file.
    void restart();
    // Destroys the store; store() is invalid until restart().
    void destroyStore();
    // Rebuilds the store with `adjust` applied to its environment, this time and at every restart.
    void restartWith(EnvironmentAdjustment adjust);

private:
    void build();

    MailStoreTimings timings_;
    EnvironmentAdjustment adjustEnvironment_;
    QTemporaryDir settingsFolder_;
    TemporaryCache cache_;
    QString cachePath_;
    std::shared_ptr<MailDatabase> database_;
    std::shared_ptr<SecretStoring> secrets_;
    std::shared_ptr<InMemoryTeamTokenStore> teamTokens_ { std::make_shared<InMemoryTeamTokenStore>() };
    std::unique_ptr<IMAPSyncService> service_;
    RecordingDesktop desktop_;
    std::unique_ptr<MailStore> store_;
};

}  // namespace kaplo::test
