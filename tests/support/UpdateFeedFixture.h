#pragma once

#include "State/UpdateChecker.h"
#include "support/LocalHttpServer.h"
#include "support/StoreTasks.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace kaplo::test {

// An update checker whose feed and downloads come from a local HTTP server, with its settings and its
// download folder in a temporary folder, a build of 7 and the version 1.2.0. The folders it was asked
// to show are recorded.
class UpdateFeedFixture {
public:
    UpdateFeedFixture()
        : previousVersion_(QCoreApplication::applicationVersion())
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.0"));
        settingsPath = folder.filePath(QStringLiteral("settings.conf"));
        downloads = folder.filePath(QStringLiteral("Downloads"));
    }
    ~UpdateFeedFixture() { QCoreApplication::setApplicationVersion(previousVersion_); }
    UpdateFeedFixture(const UpdateFeedFixture&) = delete;
    UpdateFeedFixture& operator=(const UpdateFeedFixture&) = delete;

    // A checker reading the feed at `feedPath` on the local server.
    [[nodiscard]] std::unique_ptr<UpdateChecker> makeChecker(
        const QString& feedPath = QStringLiteral("/downloads/appcast.json"), bool allowLoopbackHTTP = true)
    {
        auto settings = std::make_unique<QSettings>(settingsPath, QSettings::IniFormat);
        settings->setValue(UpdateChecker::feedURLKey, server.url() + feedPath);
        UpdateCheckerEnvironment environment;
        environment.settings = std::move(settings);
        environment.showFolder = [this](const QString& folderPath) { shownFolders.append(folderPath); };
        environment.downloadFolder = downloads;
        environment.buildText = QStringLiteral("7");
        environment.requestTimeout = std::chrono::milliseconds(400);
        environment.allowLoopbackHTTP = allowLoopbackHTTP;
        return std::make_unique<UpdateChecker>(std::move(environment));
    }

    // A release of `version` and `build` whose installer is `installer` at `downloadPath` on the local
    // server, with the installer's checksum.
    [[nodiscard]] FennowickReleaseManifest release(const QString& version, qint64 build,
        const QString& downloadPath = QStringLiteral("/dl/Fennowick-1.3.0.tar.gz")) const
    {
        return { version, build, server.url() + downloadPath, QStringLiteral("Faster search.\nFewer clicks."),
            QStringLiteral("2026-12-01"), QString::fromLatin1(installerChecksum()) };
    }
    [[nodiscard]] static QByteArray feedBody(const FennowickReleaseManifest& release)
    {
        return QJsonDocument(toJson(release)).toJson(QJsonDocument::Compact);
    }
    // Answers the next request with the feed of `release`.
    void serveFeed(const FennowickReleaseManifest& release)
    {
        server.enqueue(ScriptedHttpResponse::json(200, feedBody(release)));
    }
    [[nodiscard]] QByteArray installerChecksum() const
    {
        return QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex();
    }

    // Everything in the download folder, hidden entries included.
    [[nodiscard]] QStringList downloadedEntries() const
    {
        return QDir(downloads).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir folder;
    LocalHttpServer server;
    QString settingsPath;
    QString downloads;
    QStringList shownFolders;
    QByteArray installer { QByteArray("Fennowick installer bytes\n").repeated(4000) };

private:
    QString previousVersion_;
};

}  // namespace kaplo::test
