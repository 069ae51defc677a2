#include "Storage/KeychainStore.h"

#include "Models/JsonCoding.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QEventLoop>
#include <QStringDecoder>
#include <QThread>

#include <qt6keychain/keychain.h>

#include <functional>
#include <future>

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

KeychainError errorOf(const QKeychain::Job& job)
{
    const int status = static_cast<int>(job.error());
    switch (job.error()) {
    // QtKeychain reports a missing keyring daemon or session bus as a D-Bus failure of its own words.
    case QKeychain::NoBackendAvailable:
    case QKeychain::OtherError:
        return KeychainError::serviceUnavailable(status, job.errorString());
    default:
        return KeychainError::unexpectedStatus(status, job.errorString());
    }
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
    const QString secretService = QStringLiteral("org.freedesktop.secrets");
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
            return QStringLiteral("Keyring error (%1)").arg(status_);
        return QStringLiteral("Keyring error: %1 (%2)").arg(detail_).arg(status_);
    case Code::encodingError:
        return QStringLiteral("Failed to encode credential data.");
    case Code::serviceUnavailable:
        return QStringLiteral(
            "The keyring is not available: no Secret Service is running in this session. "
            "Start your desktop's keyring (such as GNOME Keyring or KWallet) and try again.");
    }
    Q_UNREACHABLE();
}

namespace keychain {

std::optional<QByteArray> readItem(const QString& service, const QString& account)
{
    std::optional<QByteArray> secret;
    KeychainThread::instance().run([&] {
        QKeychain::ReadPasswordJob job(service);
        runToCompletion(job, account);
        switch (job.error()) {
        case QKeychain::NoError:
            secret = job.binaryData();
            return;
        case QKeychain::EntryNotFound:
            return;
        default:
            throw errorOf(job);
        }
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
        QKeychain::WritePasswordJob job(service);
        job.setTextData(secret);
        runToCompletion(job, account);
        if (job.error() != QKeychain::NoError)
            throw errorOf(job);
        labelItems(service, account, label);
    });
}

void deleteItem(const QString& service, const QString& account)
{
    KeychainThread::instance().run([&] {
        QKeychain::DeletePasswordJob job(service);
        runToCompletion(job, account);
        if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
            throw errorOf(job);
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
        return MailRecovery::needsSettings;
    }
    Q_UNREACHABLE();
}

}  // namespace kaplo
