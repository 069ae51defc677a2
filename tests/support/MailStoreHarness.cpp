#include "support/MailStoreHarness.h"

namespace kaplo::test {

MailStoreHarness::MailStoreHarness(MailStoreTimings timings, IMAPSyncService::Settings serviceSettings,
    EnvironmentAdjustment adjustEnvironment, std::shared_ptr<SecretStoring> secrets, const QString& cachePath)
    : timings_(timings)
    , adjustEnvironment_(std::move(adjustEnvironment))
    , cachePath_(cachePath.isEmpty() ? cache_.path() : cachePath)
    , database_(std::make_shared<MailDatabase>(cachePath_))
    , secrets_(secrets ? std::move(secrets) : std::make_shared<InMemorySecretStore>())
    , service_(std::make_unique<IMAPSyncService>(database_, secrets_, std::move(serviceSettings)))
{
    build();
}

MailStoreHarness::~MailStoreHarness() = default;

std::unique_ptr<QSettings> MailStoreHarness::settings() const
{
    return std::make_unique<QSettings>(settingsPath(), QSettings::IniFormat);
}

QString MailStoreHarness::settingsPath() const
{
    return settingsFolder_.filePath(QStringLiteral("Fennowick.conf"));
}

void MailStoreHarness::restart()
{
    destroyStore();
    build();
}

void MailStoreHarness::destroyStore()
{
    store_.reset();
}

void MailStoreHarness::restartWith(EnvironmentAdjustment adjust)
{
    adjustEnvironment_ = std::move(adjust);
    restart();
}

void MailStoreHarness::build()
{
    MailStoreEnvironment environment;
    environment.settings = settings();
    environment.desktop = desktop_.manager.get();
    environment.timings = timings_;
    environment.teamTokens = teamTokens_;
    if (adjustEnvironment_)
        adjustEnvironment_(environment);
    store_ = std::make_unique<MailStore>(*service_, std::move(environment));
}

}  // namespace kaplo::test
