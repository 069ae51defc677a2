#pragma once

#include "Models/JsonCoding.h"

#include <QJsonObject>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace kaplo {

// The release feed: one JSON object naming the newest published build and where its installer is.
// Decoded strictly (see JsonCoding.h): "version", "build" (an integer), "downloadURL" and
// "releaseNotes" are required; "publishedAt" (carried as text, never read) and "sha256" may be missing
// or null. Other keys are ignored.
struct FennowickReleaseManifest {
    QString version {};
    qint64 build = 0;
    QString downloadURL {};
    QString releaseNotes {};
    std::optional<QString> publishedAt {};
    // The installer's SHA-256 as 64 hexadecimal digits (either letter case); any other text fails the
    // decoding. A download is kept only when its checksum matches this one.
    std::optional<QString> sha256 {};

    bool operator==(const FennowickReleaseManifest&) const = default;
};

QJsonObject toJson(const FennowickReleaseManifest& manifest);
template <> FennowickReleaseManifest fromJson<FennowickReleaseManifest>(const QJsonValue& value);

// What the checker needs of the desktop; tests replace each part. Left empty, each part is the
// application's own.
struct UpdateCheckerEnvironment {
    // The preference store; none means QSettings of the organisation "Fennowick".
    std::unique_ptr<QSettings> settings {};
    // Shows a folder in the desktop's file manager; none means `xdg-open` on the folder.
    std::function<void(const QString& folderPath)> showFolder {};
    // Where installers are saved; empty means the user's Downloads folder, else the temporary folder.
    QString downloadFolder {};
    // The running build's number as text; empty means the one the program was built with.
    QString buildText {};
    // How long a request may stay silent before it fails.
    std::chrono::milliseconds requestTimeout { std::chrono::seconds(12) };
    // Plain http is refused everywhere, except to this machine's loopback addresses when this is set
    // (for the tests' local servers).
    bool allowLoopbackHTTP = false;
};

// Finds out, on request only, whether a newer build has been published, and downloads its installer.
// Everything is reported through the properties, each of which announces a change only when an
// assignment changes its value.
//
// A hostile feed or download server must never place an unchecked file nor get anything run: the feed
// and the installer come over https only (with a 2xx status, redirects included); an installer is kept
// only when its SHA-256 matches the feed's "sha256", under a plain file name inside the download folder,
// replacing at most a regular file of that name; and nothing downloaded is opened: its folder is shown.
//
// Main thread only. A check asked for while one runs, and a download asked for while one runs, start
// nothing more.
class UpdateChecker final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString feedURLString READ feedURLString WRITE setFeedURLString NOTIFY feedURLStringChanged)
    Q_PROPERTY(
        bool showUpdateSheet READ showUpdateSheet WRITE setShowUpdateSheet NOTIFY showUpdateSheetChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY isCheckingChanged)
    Q_PROPERTY(bool isDownloading READ isDownloading NOTIFY isDownloadingChanged)
    Q_PROPERTY(std::optional<FennowickReleaseManifest> availableRelease READ availableRelease NOTIFY
            availableReleaseChanged)
    Q_PROPERTY(std::optional<QString> statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(bool checkFailed READ checkFailed NOTIFY checkFailedChanged)
    Q_PROPERTY(std::optional<QString> downloadStatusMessage READ downloadStatusMessage NOTIFY
            downloadStatusMessageChanged)

public:
    static constexpr QLatin1StringView feedURLKey { "kaplo.updater.feedURL" };
    static constexpr QLatin1StringView defaultFeedURL { "https://fennowick.com/downloads/appcast.json" };

    explicit UpdateChecker(UpdateCheckerEnvironment environment = {}, QObject* parent = nullptr);
    ~UpdateChecker() override;

    // The application's instance, made on first use and kept for the life of the process.
    [[nodiscard]] static UpdateChecker& shared();

    // Whether a release of `remoteVersion` and `remoteBuild` is newer than the running one: the dotted
    // versions compare number by number (a missing number counts as 0, a piece that is no number is
    // dropped), and only equal versions compare their builds.
    [[nodiscard]] static bool isNewer(
        const QString& remoteVersion, qint64 remoteBuild, const QString& currentVersion, qint64 currentBuild);
    // A build number's text read as a decimal integer (an optional sign, digits only); 1 otherwise.
    [[nodiscard]] static qint64 buildNumber(const QString& text);

    // The application's version, else "0.1.0".
    [[nodiscard]] QString currentVersion() const;
    [[nodiscard]] qint64 currentBuild() const;

    // Reads the feed and reports the outcome in `statusMessage`; a newer release is put on offer in
    // `availableRelease` and always shows the sheet, any other outcome shows it when
    // `presentResultSheet` is set. A failure keeps an earlier offer. Never fails to its caller.
    QCoro::Task<> checkForUpdates(bool presentResultSheet);
    // Downloads the offered release's installer into the download folder, keeps it only when its
    // checksum matches, and shows the folder; the outcome lands in `statusMessage` and
    // `downloadStatusMessage`. Nothing without an offer or with an address that does not parse.
    QCoro::Task<> downloadAndShowUpdate();

    [[nodiscard]] const QString& feedURLString() const { return feedURLString_; }
    [[nodiscard]] bool showUpdateSheet() const { return showUpdateSheet_; }
    [[nodiscard]] bool isChecking() const { return isChecking_; }
    [[nodiscard]] bool isDownloading() const { return isDownloading_; }
    [[nodiscard]] const std::optional<FennowickReleaseManifest>& availableRelease() const
    {
        return availableRelease_;
    }
    // The latest outcome of a check or a download, one line for the user.
    [[nodiscard]] const std::optional<QString>& statusMessage() const { return statusMessage_; }
    // Whether the latest check failed (a bad feed address, no answer, an HTTP error or an unreadable
    // feed); its message is in `statusMessage`.
    [[nodiscard]] bool checkFailed() const { return checkFailed_; }
    // The outcome of the latest download, until the next check starts. The sheet shows it under an
    // offered release, where a check's outcome stays hidden.
    [[nodiscard]] const std::optional<QString>& downloadStatusMessage() const
    {
        return downloadStatusMessage_;
    }

    // Stores the address and writes it to the preferences, an unchanged one included.
    void setFeedURLString(const QString& value);
    void setShowUpdateSheet(bool value);

Q_SIGNALS:
    void feedURLStringChanged();
    void showUpdateSheetChanged();
    void isCheckingChanged();
    void isDownloadingChanged();
    void availableReleaseChanged();
    void statusMessageChanged();
    void downloadStatusMessageChanged();
    void checkFailedChanged();

private:
    template <typename T> void assign(T& field, const T& value, void (UpdateChecker::*changed)())
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT(this->*changed)();
    }
    void setIsChecking(bool value) { assign(isChecking_, value, &UpdateChecker::isCheckingChanged); }
    void setIsDownloading(bool value) { assign(isDownloading_, value, &UpdateChecker::isDownloadingChanged); }
    void setAvailableRelease(const std::optional<FennowickReleaseManifest>& value)
    {
        assign(availableRelease_, value, &UpdateChecker::availableReleaseChanged);
    }
    void setStatusMessage(const std::optional<QString>& value)
    {
        assign(statusMessage_, value, &UpdateChecker::statusMessageChanged);
    }
    void setCheckFailed(bool value) { assign(checkFailed_, value, &UpdateChecker::checkFailedChanged); }
    void reportFailedCheck(const QString& message);
    void setDownloadStatusMessage(const std::optional<QString>& value)
    {
        assign(downloadStatusMessage_, value, &UpdateChecker::downloadStatusMessageChanged);
    }

    // https, or http to a loopback address where the environment allows it.
    [[nodiscard]] bool isAllowedAddress(const QUrl& url) const;
    // Starts a GET that never reads a cache, fails after the silence of the request time-out and
    // follows only redirects to allowed addresses.
    [[nodiscard]] QNetworkReply* get(const QUrl& url);
    // The outcome of the feed request, for `statusMessage`, and the release it offers.
    void applyFeedReply(QNetworkReply& reply, bool presentResultSheet);
    // Downloads, verifies and places the installer; the outcome for `statusMessage`.
    QCoro::Task<QString> downloadInstaller(FennowickReleaseManifest release, QUrl url);
    [[nodiscard]] QString downloadFolder() const;

    std::unique_ptr<QSettings> settings_;
    std::function<void(const QString&)> showFolder_;
    QString downloadFolder_;
    QString buildText_;
    std::chrono::milliseconds requestTimeout_;
    bool allowLoopbackHTTP_;
    // A child, so that it and its replies go after the QPointers of running operations are cleared.
    QNetworkAccessManager* network_;

    QString feedURLString_ {};
    bool showUpdateSheet_ { false };
    bool isChecking_ { false };
    bool isDownloading_ { false };
    std::optional<FennowickReleaseManifest> availableRelease_ {};
    std::optional<QString> statusMessage_ {};
    std::optional<QString> downloadStatusMessage_ {};
    bool checkFailed_ { false };
};

}  // namespace kaplo
