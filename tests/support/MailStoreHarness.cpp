#include "support/MailStoreHarness.h"

namespace kaplo::test {

MailStoreHarness::MailStoreHarness(MailStoreTimings timings, IMAPSyncService::Settings serviceSettings)
    : timings_(timings)
    , database_(std::make_shared<MailDatabase>(cache_.path()))
    , secrets_(std::make_shared<InMemorySecretStore>())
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

void MailStoreHarness::restartWith(std::function<void(MailStoreEnvironment&)> adjust)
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
