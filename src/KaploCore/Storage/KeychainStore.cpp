#include "Storage/KeychainStore.h"

#include "Models/JsonCoding.h"
#include "Models/Logging.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QEventLoop>
#include <QLibrary>
#include <QStringDecoder>
#include <QThread>

#include <qt6keychain/keychain.h>

#include <algorithm>
#include <functional>
#include <future>
#include <initializer_list>
#include <memory>

namespace kaplo {
namespace {

// The one thread on which every QtKeychain job runs. QtKeychain queues jobs on a process-wide executor
// that belongs to the thread of the first job and hears of finished jobs through that thread's event
// loop: jobs started from several threads would race on it, and stall for good once it belongs to a
// thread that runs no event loop.
class KeychainThread {
public:
    static KeychainThread& instance()
    {
        static KeychainThread keychainThread;
        return keychainThread;
    }

    // Runs `job` on the keychain thread and waits for it to end; its exception reaches the caller.
    // Callers take turns, so the keychain thread never nests one caller's job inside another's.
    void run(const std::function<void()>& job)
    {
        Q_ASSERT(QThread::currentThread() != &thread_);
        const std::lock_guard turn(callerLock_);
        std::promise<void> done;
        QMetaObject::invokeMethod(
            &context_,
            [&job, &done] {
                try {
                    job();
                    done.set_value();
                } catch (...) {
                    done.set_exception(std::current_exception());
                }
            },
            Qt::QueuedConnection);
        done.get_future().get();
    }

private:
    KeychainThread()
    {
        thread_.setObjectName(QStringLiteral("keychain"));
        context_.moveToThread(&thread_);
        thread_.start();
    }

    ~KeychainThread()
    {
        thread_.quit();
        thread_.wait();
    }

    std::mutex callerLock_;
    QThread thread_;
    QObject context_;
};

// Called on the keychain thread: starts the job and serves the thread's events until it has finished.
void runToCompletion(QKeychain::Job& job, const QString& account)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(account);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

const QString secretService = QStringLiteral("org.freedesktop.secrets");

// The case of a failed job, from how the Secret Service stands now: none when it runs with an
// unlocked default collection, so that the job itself or the session it ran in failed.
std::optional<KeychainError> keyringFailure(const QKeychain::Job& job)
{
    const int status = static_cast<int>(job.error());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(secretService))
        return KeychainError::serviceUnavailable(status, job.errorString());
    QDBusMessage readAlias
        = QDBusMessage::createMethodCall(secretService, QStringLiteral("/org/freedesktop/secrets"),
            QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
    readAlias << QStringLiteral("default");
    const QDBusReply<QDBusObjectPath> collection = bus.call(readAlias);
    if (!collection.isValid() || collection.value().path() == QLatin1String("/"))
        return KeychainError::noDefaultCollection(status, job.errorString());
    QDBusMessage readLocked = QDBusMessage::createMethodCall(secretService, collection.value().path(),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    readLocked << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    const QDBusReply<QDBusVariant> locked = bus.call(readLocked);
    // An alias to a collection that does not answer: the daemon could not open or create it.
    if (!locked.isValid())
        return KeychainError::noDefaultCollection(status, job.errorString());
    if (locked.value().variant().toBool())
        return KeychainError::keyringLocked(status, job.errorString());
    return std::nullopt;
}

// Drops the Secret Service connection and session that libsecret keeps for the whole process, which
// QtKeychain's jobs share; the next job opens new ones. Where QtKeychain does not use libsecret there
// is nothing to drop.
void reopenSecretService()
{
    using Disconnect = void (*)();
    static const auto disconnect = reinterpret_cast<Disconnect>(
        QLibrary::resolve(QStringLiteral("secret-1"), 0, "secret_service_disconnect"));
    if (disconnect != nullptr)
        disconnect();
}

// Runs a job of the given kind, prepared by `prepare`, to its end on the keychain thread and returns
// it once its error is one of `accepted`; throws its KeychainError otherwise. A job that fails with
// QtKeychain's generic D-Bus error while the keyring is usable runs again in a new session.
template <typename Job>
std::unique_ptr<Job> finishedJob(const QString& service, const QString& account,
    std::initializer_list<QKeychain::Error> accepted, const std::function<void(Job&)>& prepare = {})
{
    const auto run = [&] {
        auto job = std::make_unique<Job>(service);
        if (prepare)
            prepare(*job);
        runToCompletion(*job, account);
        return job;
    };
    const auto isAccepted
        = [&](const Job& job) { return std::ranges::find(accepted, job.error()) != accepted.end(); };
    std::unique_ptr<Job> job = run();
    if (isAccepted(*job))
        return job;
    if (std::optional<KeychainError> failure = keyringFailure(*job))
        throw *failure;
    const int status = static_cast<int>(job->error());
    if (job->error() != QKeychain::OtherError)
        throw KeychainError::unexpectedStatus(status, job->errorString());
    qCInfo(logAuth).noquote() << "The keyring refused a job in a usable state, so the session is opened anew:"
                              << job->errorString();
    reopenSecretService();
    job = run();
    if (isAccepted(*job))
        return job;
    if (std::optional<KeychainError> failure = keyringFailure(*job))
        throw *failure;
    if (job->error() != QKeychain::OtherError)
        throw KeychainError::unexpectedStatus(static_cast<int>(job->error()), job->errorString());
    throw KeychainError::sessionLost(static_cast<int>(job->error()), job->errorString());
}

// The Secret Service keeps a text secret as a C string of UTF-8 bytes: a NUL or a lone surrogate
// would come back as a different password.
bool survivesAsSecretText(const QString& text)
{
    return !text.contains(QChar(u'\0')) && QString::fromUtf8(text.toUtf8()) == text;
}

// Gives the Secret Service items of one service and account the label a person sees in the keyring
// manager: QtKeychain names every item after its service alone, so that all accounts look alike there.
// The items are found by the attributes QtKeychain files them under. Where QtKeychain keeps its items
// outside the Secret Service (KWallet's own store) nothing is found and the item keeps that store's
// name. The secret is stored by then, so a label that cannot be set does not fail the write.
void labelItems(const QString& service, const QString& account, const QString& label)
{
    using Attributes = QMap<QString, QString>;
    qDBusRegisterMetaType<Attributes>();
    QDBusConnection bus = QDBusConnection::sessionBus();

    QDBusMessage search
        = QDBusMessage::createMethodCall(secretService, QStringLiteral("/org/freedesktop/secrets"),
            QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    search << QVariant::fromValue(
        Attributes { { QStringLiteral("server"), service }, { QStringLiteral("user"), account } });
    const QDBusReply<QList<QDBusObjectPath>> unlockedItems = bus.call(search);
    if (!unlockedItems.isValid())
        return;
    for (const QDBusObjectPath& item : unlockedItems.value()) {
        QDBusMessage rename = QDBusMessage::createMethodCall(secretService, item.path(),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        rename << QStringLiteral("org.freedesktop.Secret.Item") << QStringLiteral("Label")
               << QVariant::fromValue(QDBusVariant(label));
        bus.call(rename);
    }
}

// The label of an account's item: the program, what the item holds, and whose it is. The address with
// the server tells apart two accounts of one person, also two of one address on different servers.
QString accountItemLabel(const QString& content, const IMAPAccount& account)
{
    return QStringLiteral("Fennowick %1 for %2 (%3)").arg(content, account.emailAddress, account.host);
}

std::optional<QString> decodeUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

}  // namespace

QString KeychainError::userMessage() const
{
    switch (code_) {
    case Code::unexpectedStatus:
        if (detail_.isEmpty())
            return QCoreApplication::translate("kaplo::KeychainError", "Keyring error (%1)").arg(status_);
        return QCoreApplication::translate("kaplo::KeychainError", "Keyring error: %1 (%2)")
            .arg(detail_)
            .arg(status_);
    case Code::encodingError:
        return QCoreApplication::translate("kaplo::KeychainError", "Failed to encode credential data.");
    case Code::serviceUnavailable:
        return QCoreApplication::translate("kaplo::KeychainError",
            "The keyring is not available: no Secret Service is running in this session. "
            "Start your desktop's keyring (such as GNOME Keyring or KWallet) and try again.");
    case Code::keyringLocked:
        return QCoreApplication::translate("kaplo::KeychainError",
            "The keyring is locked. Unlock it in your desktop's keyring manager (such as "
            "Passwords and Keys), then try again.");
    case Code::noDefaultCollection:
        return QCoreApplication::translate("kaplo::KeychainError",
            "The keyring has no default collection that can keep passwords: it is missing or could not "
            "be opened. Set up a default keyring in your desktop's keyring manager (such as Passwords and "
            "Keys), then try again.");
    case Code::sessionLost:
        return QCoreApplication::translate("kaplo::KeychainError",
            "The connection to the Secret Service was lost, and a new one failed too. Try "
            "again; if it keeps failing, restart your desktop's keyring.");
    }
    Q_UNREACHABLE();
}

namespace keychain {

std::optional<QByteArray> readItem(const QString& service, const QString& account)
{
    std::optional<QByteArray> secret;
    KeychainThread::instance().run([&] {
        const auto job = finishedJob<QKeychain::ReadPasswordJob>(
            service, account, { QKeychain::NoError, QKeychain::EntryNotFound });
        if (job->error() == QKeychain::NoError)
            secret = job->binaryData();
    });
    return secret;
}

std::optional<QString> readTextItem(const QString& service, const QString& account)
{
    const std::optional<QByteArray> bytes = readItem(service, account);
    if (!bytes)
        return std::nullopt;
    return decodeUtf8(*bytes);
}

void writeItem(const QString& service, const QString& account, const QString& secret, const QString& label)
{
    KeychainThread::instance().run([&] {
        finishedJob<QKeychain::WritePasswordJob>(service, account, { QKeychain::NoError },
            [&](QKeychain::WritePasswordJob& job) { job.setTextData(secret); });
        labelItems(service, account, label);
    });
}

void deleteItem(const QString& service, const QString& account)
{
    KeychainThread::instance().run([&] {
        finishedJob<QKeychain::DeletePasswordJob>(
            service, account, { QKeychain::NoError, QKeychain::EntryNotFound });
    });
}

}  // namespace keychain

KeychainSecretStore::KeychainSecretStore(QString service)
    : service_(std::move(service))
    , legacyService_(QStringLiteral("com.kaplo.mail.imap"))
{
}

QString KeychainSecretStore::oauthService() const
{
    return service_ + QStringLiteral(".oauth");
}

void KeychainSecretStore::savePassword(const QString& password, const IMAPAccount& account)
{
    if (!survivesAsSecretText(password))
        throw KeychainError::encodingError();
    keychain::writeItem(service_, json::uuidText(account.id), password,
        accountItemLabel(QStringLiteral("password"), account));
}

std::optional<QString> KeychainSecretStore::loadPassword(
    const QUuid& accountID, const QString& serviceName) const
{
    return keychain::readTextItem(serviceName, json::uuidText(accountID));
}

std::optional<QString> KeychainSecretStore::loadPassword(const QUuid& accountID)
{
    if (std::optional<QString> password = loadPassword(accountID, service_))
        return password;
    if (legacyService_ != service_)
        return loadPassword(accountID, legacyService_);
    return std::nullopt;
}

void KeychainSecretStore::deletePassword(const QUuid& accountID)
{
    keychain::deleteItem(service_, json::uuidText(accountID));
    if (legacyService_ != service_)
        keychain::deleteItem(legacyService_, json::uuidText(accountID));
}

void KeychainSecretStore::saveOAuthTokens(const OAuthTokenBundle& tokens, const IMAPAccount& account)
{
    keychain::writeItem(oauthService(), json::uuidText(account.id),
        QString::fromUtf8(json::serialize(toJson(tokens))),
        accountItemLabel(QStringLiteral("OAuth2 tokens"), account));
}

std::optional<OAuthTokenBundle> KeychainSecretStore::loadOAuthTokens(const QUuid& accountID)
{
    const std::optional<QByteArray> bytes = keychain::readItem(oauthService(), json::uuidText(accountID));
    if (!bytes)
        return std::nullopt;
    try {
        return decodeJson<OAuthTokenBundle>(*bytes);
    } catch (const JsonDecodingError&) {
        return std::nullopt;
    }
}

void KeychainSecretStore::deleteOAuthTokens(const QUuid& accountID)
{
    keychain::deleteItem(oauthService(), json::uuidText(accountID));
}

void InMemorySecretStore::savePassword(const QString& password, const IMAPAccount& account)
{
    const std::lock_guard guard(lock_);
    storage_.insert(account.id, password);
}

std::optional<QString> InMemorySecretStore::loadPassword(const QUuid& accountID)
{
    const std::lock_guard guard(lock_);
    const auto found = storage_.constFind(accountID);
    if (found == storage_.cend())
        return std::nullopt;
    return *found;
}

void InMemorySecretStore::deletePassword(const QUuid& accountID)
{
    const std::lock_guard guard(lock_);
    storage_.remove(accountID);
}

void InMemorySecretStore::saveOAuthTokens(const OAuthTokenBundle& tokens, const IMAPAccount& account)
{
    const std::lock_guard guard(lock_);
    oauthStorage_.insert(account.id, tokens);
}

std::optional<OAuthTokenBundle> InMemorySecretStore::loadOAuthTokens(const QUuid& accountID)
{
    const std::lock_guard guard(lock_);
    const auto found = oauthStorage_.constFind(accountID);
    if (found == oauthStorage_.cend())
        return std::nullopt;
    return *found;
}

void InMemorySecretStore::deleteOAuthTokens(const QUuid& accountID)
{
    const std::lock_guard guard(lock_);
    oauthStorage_.remove(accountID);
}

MailRecovery KeychainError::recovery() const
{
    switch (code_) {
    // The secret service may be locked, starting or busy.
    case Code::unexpectedStatus:
        return MailRecovery::retryNow;
    case Code::encodingError:
        return MailRecovery::final;
    case Code::serviceUnavailable:
    case Code::keyringLocked:
    case Code::noDefaultCollection:
        return MailRecovery::needsSettings;
    // The keyring daemon may still be starting again.
    case Code::sessionLost:
        return MailRecovery::retryNow;
    }
    Q_UNREACHABLE();
}

}  // namespace kaplo
