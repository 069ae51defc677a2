#pragma once

// The app state over a generated cache, as the application builds it: for the benchmarks that drive
// the store itself (and the list that shows it).

#include "GeneratedMailbox.h"

#include "IMAP/IMAPSyncService.h"
#include "State/MailStore.h"
#include "Storage/KeychainStore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace kaplo::bench {

// A store over the generated cache of `messageCount` messages with its settings in a file of its own;
// the desktop's services are the real ones, which find no session bus here and stay silent.
struct StoreOverCache {
    explicit StoreOverCache(int messageCount)
    {
        GeneratedCache& cache = generatedCache(messageCount);
        database = std::shared_ptr<MailDatabase>(cache.database.get(), [](MailDatabase*) {});
        service = std::make_unique<IMAPSyncService>(database, std::make_shared<InMemorySecretStore>());
        MailStoreEnvironment environment;
        environment.settings
            = std::make_unique<QSettings>(settingsFolder.filePath("Fennowick.conf"), QSettings::IniFormat);
        store = std::make_unique<MailStore>(*service, std::move(environment));
        store->setDesks(database->loadDesks());
        store->setTrays(database->loadTrays(QStringLiteral("default")));
    }

    QTemporaryDir settingsFolder;
    std::shared_ptr<MailDatabase> database;
    std::unique_ptr<IMAPSyncService> service;
    std::unique_ptr<MailStore> store;
};

}  // namespace kaplo::bench
