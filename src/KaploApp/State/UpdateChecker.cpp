#include "State/UpdateChecker.h"

#include "State/Preferences.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>

#include <QCoroSignal>

#include <filesystem>

namespace kaplo {

QJsonObject toJson(const FennowickReleaseManifest& manifest)
{
    return json::ObjectWriter()
        .set("version", manifest.version)
        .set("build", manifest.build)
        .set("downloadURL", manifest.downloadURL)
        .set("releaseNotes", manifest.releaseNotes)
        .set("publishedAt", manifest.publishedAt)
        .set("sha256", manifest.sha256)
        .object();
}

template <> FennowickReleaseManifest fromJson<FennowickReleaseManifest>(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    FennowickReleaseManifest manifest {
        reader.required<QString>("version"),
        reader.required<qint64>("build"),
        reader.required<QString>("downloadURL"),
        reader.required<QString>("releaseNotes"),
        reader.optional<QString>("publishedAt"),
        reader.optional<QString>("sha256"),
    };
    static const QRegularExpression sha256Digits(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    if (manifest.sha256 && !sha256Digits.match(*manifest.sha256).hasMatch()) {
        JsonDecodingError error(
            JsonDecodingError::Code::invalidValue, QStringLiteral("not 64 hexadecimal digits"));
        error.prependPath(QStringLiteral("sha256"));
        throw error;
    }
    return manifest;
}

namespace {

#ifdef FENNOWICK_BUILD
const QString builtBuildText = QStringLiteral(FENNOWICK_BUILD);
#else
const QString builtBuildText = QStringLiteral("1");
#endif

constexpr const char* refusedRedirectProperty = "kaploRefusedRedirect";

// A decimal integer text: an optional sign, then digits only, within the 64-bit range.
std::optional<qint64> wholeNumber(const QString& text)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    return ok ? std::optional(number) : std::nullopt;
}

QList<qint64> versionNumbers(const QString& version)
{
    QList<qint64> numbers;
    for (const QString& piece : version.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        if (const std::optional<qint64> number = wholeNumber(piece))
            numbers.append(*number);
    }
    return numbers;
}

// Deletes the reply once the operation that made it is done with it, unless its manager took it along.
class ScopedReply {
public:
    explicit ScopedReply(QNetworkReply* reply)
        : reply_(reply)
    {
    }
    ~ScopedReply()
    {
        if (reply_)
            reply_->deleteLater();
    }
    ScopedReply(const ScopedReply&) = delete;
    ScopedReply& operator=(const ScopedReply&) = delete;

    [[nodiscard]] QNetworkReply* get() const { return reply_; }

private:
    QPointer<QNetworkReply> reply_;
};

QCoro::Task<> finishing(QNetworkReply* reply)
{
    auto finished = qCoro(reply, &QNetworkReply::finished);
    co_await finished;
}

// The status of an HTTP answer, none when no answer came.
std::optional<int> httpStatus(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? std::optional(status.toInt()) : std::nullopt;
}

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

// No usable answer came: none at all, a refused redirect, or a successful one that broke off.
bool failedBeforeAnswer(const QNetworkReply& reply, const std::optional<int>& status)
{
    return reply.property(refusedRedirectProperty).toBool() || !status
        || (isSuccess(*status) && reply.error() != QNetworkReply::NoError);
}

// Why a request got no usable answer, in one sentence for the user.
QString failureDescription(const QNetworkReply& reply)
{
    if (reply.property(refusedRedirectProperty).toBool())
        return QCoreApplication::translate(
            "kaplo::UpdateChecker", "The server redirected the request to an address that is not https.");
    switch (reply.error()) {
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        // Only the transfer time-out cancels a request here.
        return QCoreApplication::translate("kaplo::UpdateChecker", "The request timed out.");
    default:
        return reply.errorString();
    }
}

QString downloadFailed(const QString& reason)
{
    return QCoreApplication::translate("kaplo::UpdateChecker", "Download failed: %1").arg(reason);
}

// The installer's name inside the download folder: the address's last path segment when it is a plain
// file name, else one made from the version. Neither may name another folder or a special entry.
QString installerFileName(const FennowickReleaseManifest& release, const QUrl& url)
{
    const QString path = url.path(QUrl::FullyDecoded);
    const QString lastSegment = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const auto isPlain = [](const QString& name) {
        return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
            && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
            && !name.contains(QChar(0));
    };
    if (isPlain(lastSegment))
        return lastSegment;
    QString version = release.version;
    version.replace(QLatin1Char('/'), QLatin1Char('-'))
        .replace(QLatin1Char('\\'), QLatin1Char('-'))
        .replace(QChar(0), QLatin1Char('-'));
    return QStringLiteral("Fennowick-%1.tar.gz").arg(version);
}

void openFolderWithXdgOpen(const QString& folderPath)
{
    QProcess::startDetached(QStringLiteral("xdg-open"), { folderPath });
}

}  // namespace

UpdateChecker::UpdateChecker(UpdateCheckerEnvironment environment, QObject* parent)
    : QObject(parent)
    , settings_(environment.settings ? std::move(environment.settings) : userSettings())
    , showFolder_(environment.showFolder ? std::move(environment.showFolder) : openFolderWithXdgOpen)
    , downloadFolder_(std::move(environment.downloadFolder))
    , buildText_(environment.buildText.isEmpty() ? builtBuildText : std::move(environment.buildText))
    , requestTimeout_(environment.requestTimeout)
    , allowLoopbackHTTP_(environment.allowLoopbackHTTP)
    , network_(new QNetworkAccessManager(this))
{
    const QVariant storedFeedURL = settings_->value(feedURLKey);
    feedURLString_
        = storedFeedURL.typeId() == QMetaType::QString ? storedFeedURL.toString() : QString(defaultFeedURL);
}

UpdateChecker::~UpdateChecker() = default;

UpdateChecker& UpdateChecker::shared()
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    static const QPointer<UpdateChecker> instance = new UpdateChecker({}, QCoreApplication::instance());
    Q_ASSERT(instance);
    return *instance;
}

bool UpdateChecker::isNewer(
    const QString& remoteVersion, qint64 remoteBuild, const QString& currentVersion, qint64 currentBuild)
{
    const QList<qint64> remote = versionNumbers(remoteVersion);
    const QList<qint64> current = versionNumbers(currentVersion);
    for (qsizetype i = 0; i < std::max(remote.size(), current.size()); ++i) {
        const qint64 remoteNumber = remote.value(i, 0);
        const qint64 currentNumber = current.value(i, 0);
        if (remoteNumber != currentNumber)
            return remoteNumber > currentNumber;
    }
    return remoteBuild > currentBuild;
}

qint64 UpdateChecker::buildNumber(const QString& text)
{
    return wholeNumber(text).value_or(1);
}

QString UpdateChecker::currentVersion() const
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("0.1.0") : version;
}

qint64 UpdateChecker::currentBuild() const
{
    return buildNumber(buildText_);
}

void UpdateChecker::setFeedURLString(const QString& value)
{
    assign(feedURLString_, value, &UpdateChecker::feedURLStringChanged);
    settings_->setValue(feedURLKey, value);
}

void UpdateChecker::setShowUpdateSheet(bool value)
{
    assign(showUpdateSheet_, value, &UpdateChecker::showUpdateSheetChanged);
}

bool UpdateChecker::isAllowedAddress(const QUrl& url) const
{
    if (url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return allowLoopbackHTTP_ && url.scheme() == QLatin1String("http")
        && QHostAddress(url.host()).isLoopback();
}

QNetworkReply* UpdateChecker::get(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(requestTimeout_.count()));
    QNetworkReply* reply = network_->get(request);
    connect(reply, &QNetworkReply::redirected, reply, [this, reply](const QUrl& target) {
        if (isAllowedAddress(target)) {
            Q_EMIT reply->redirectAllowed();
            return;
        }
        reply->setProperty(refusedRedirectProperty, true);
        reply->abort();
    });
    return reply;
}

QCoro::Task<> UpdateChecker::checkForUpdates(bool presentResultSheet)
{
    Q_ASSERT(QThread::currentThread() == thread());
    const auto presentIfAsked = [this, presentResultSheet] {
        if (presentResultSheet)
            setShowUpdateSheet(true);
    };
    if (isChecking_) {
        presentIfAsked();
        co_return;
    }
    const QUrl url(feedURLString_.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty()) {
        reportFailedCheck(tr("Invalid update feed URL."));
        presentIfAsked();
        co_return;
    }
    if (!isAllowedAddress(url)) {
        reportFailedCheck(
            tr("Could not check for updates: The update feed address must be an https address."));
        presentIfAsked();
        co_return;
    }

    setIsChecking(true);
    setCheckFailed(false);
    setStatusMessage(std::nullopt);
    setDownloadStatusMessage(std::nullopt);
    const QPointer<UpdateChecker> self(this);
    const ScopedReply reply(get(url));
    QCoro::Task<> finished = finishing(reply.get());
    co_await finished;
    if (!self)
        co_return;
    applyFeedReply(*reply.get(), presentResultSheet);
    setIsChecking(false);
}

void UpdateChecker::reportFailedCheck(const QString& message)
{
    setCheckFailed(true);
    setStatusMessage(message);
}

void UpdateChecker::applyFeedReply(QNetworkReply& reply, bool presentResultSheet)
{
    const std::optional<int> status = httpStatus(reply);
    if (failedBeforeAnswer(reply, status)) {
        reportFailedCheck(tr("Could not check for updates: %1").arg(failureDescription(reply)));
    } else if (!isSuccess(*status)) {
        reportFailedCheck(tr("Unable to reach update server (HTTP %1).").arg(*status));
    } else {
        try {
            const auto release = decodeJson<FennowickReleaseManifest>(reply.readAll());
            if (isNewer(release.version, release.build, currentVersion(), currentBuild())) {
                setAvailableRelease(release);
                setStatusMessage(
                    tr("Fennowick %1 (Build %2) is available.").arg(release.version).arg(release.build));
                setShowUpdateSheet(true);
                return;
            }
            setAvailableRelease(std::nullopt);
            setStatusMessage(
                tr("Fennowick %1 (Build %2) is up to date.").arg(currentVersion()).arg(currentBuild()));
        } catch (const JsonDecodingError& error) {
            reportFailedCheck(tr("Could not check for updates: %1").arg(error.userMessage()));
        }
    }
    if (presentResultSheet)
        setShowUpdateSheet(true);
}

QCoro::Task<> UpdateChecker::downloadAndShowUpdate()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (!availableRelease_ || isDownloading_)
        co_return;
    const FennowickReleaseManifest release = *availableRelease_;
    const QUrl url(release.downloadURL, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        co_return;

    setIsDownloading(true);
    const QPointer<UpdateChecker> self(this);
    QCoro::Task<QString> download = downloadInstaller(release, url);
    const QString outcome = co_await download;
    if (!self)
        co_return;
    setStatusMessage(outcome);
    setDownloadStatusMessage(outcome);
    setIsDownloading(false);
}

QString UpdateChecker::downloadFolder() const
{
    if (!downloadFolder_.isEmpty())
        return downloadFolder_;
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return downloads.isEmpty() ? QDir::tempPath() : downloads;
}

QCoro::Task<QString> UpdateChecker::downloadInstaller(FennowickReleaseManifest release, QUrl url)
{
    if (!isAllowedAddress(url))
        co_return downloadFailed(tr("The installer's address is not an https address."));
    if (!release.sha256)
        co_return downloadFailed(tr("The release feed gives no SHA-256 checksum for the installer."));
    const QString folder = downloadFolder();
    if (!QDir().mkpath(folder))
        co_return downloadFailed(tr("The folder %1 could not be created.").arg(folder));

    // Written beside its destination under a hidden name, so that nothing unchecked ever carries the
    // installer's name and the verified file moves into place in one step.
    QTemporaryFile partial(QDir(folder).filePath(QStringLiteral(".Fennowick-download-XXXXXX")));
    if (!partial.open())
        co_return downloadFailed(partial.errorString());
    QCryptographicHash checksum(QCryptographicHash::Sha256);
    std::optional<QString> writeFailure;

    const ScopedReply reply(get(url));
    // Each piece goes to the disk as it arrives: an installer is too large to hold in memory.
    const auto takeArrivedBytes = [&, source = reply.get()] {
        if (writeFailure || !source->isOpen())
            return;
        const QByteArray bytes = source->readAll();
        if (partial.write(bytes) != bytes.size()) {
            writeFailure = partial.errorString();
            source->abort();
            return;
        }
        checksum.addData(bytes);
    };
    connect(reply.get(), &QIODevice::readyRead, reply.get(), takeArrivedBytes);
    const QPointer<UpdateChecker> self(this);
    QCoro::Task<> finished = finishing(reply.get());
    co_await finished;
    if (!self)
        co_return QString();
    takeArrivedBytes();

    const std::optional<int> status = httpStatus(*reply.get());
    if (writeFailure)
        co_return downloadFailed(*writeFailure);
    if (failedBeforeAnswer(*reply.get(), status))
        co_return downloadFailed(failureDescription(*reply.get()));
    if (!isSuccess(*status))
        co_return downloadFailed(tr("The server answered with HTTP %1.").arg(*status));
    if (!partial.flush())
        co_return downloadFailed(partial.errorString());
    if (QString::fromLatin1(checksum.result().toHex()).compare(*release.sha256, Qt::CaseInsensitive) != 0)
        co_return downloadFailed(tr("The installer's SHA-256 checksum does not match the release feed."));
    partial.close();

    const QString fileName = installerFileName(release, url);
    const std::filesystem::path destination
        = QFile::encodeName(QDir(folder).filePath(fileName)).toStdString();
    std::error_code error;
    const std::filesystem::file_status existing = std::filesystem::symlink_status(destination, error);
    if (std::filesystem::exists(existing) && !std::filesystem::is_regular_file(existing)) {
        co_return downloadFailed(
            QStringLiteral("\"%1\" in %2 is not a file, so it was left in place.").arg(fileName, folder));
    }
    // Replaces a file of that name in one step; never a folder.
    std::filesystem::rename(QFile::encodeName(partial.fileName()).toStdString(), destination, error);
    if (error)
        co_return downloadFailed(QString::fromStdString(error.message()));
    partial.setAutoRemove(false);
    showFolder_(folder);
    co_return tr("Downloaded to %1 — install it from the opened folder to finish updating.").arg(fileName);
}

}  // namespace kaplo
