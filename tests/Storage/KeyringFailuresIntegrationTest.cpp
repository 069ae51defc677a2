#include "Storage/KeychainStore.h"

#include "support/CacheFixtures.h"
#include "support/GioSessionBus.h"
#include "support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <signal.h>

namespace kaplo {
namespace {

const QString secretService = QStringLiteral("org.freedesktop.secrets");

// A Secret Service of one test alone: its own session bus, and when asked a gnome-keyring-daemon
// on it whose keyring files and control socket lie in the test's own folders. The process's session
// bus (QtDBus's and libsecret's alike) is the first one it uses, so each test needs a process of its
// own, as CTest runs them.
class KeyringFailuresIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "gnome-keyring-daemon or dbus-daemon is not installed";
        static bool busTaken = false;
        if (busTaken)
            GTEST_SKIP() << "another test of this process has the session bus: run each test alone";
        busTaken = true;
        for (const char* folder : { "data", "runtime" })
            ASSERT_TRUE(QDir(home.path()).mkpath(QLatin1String(folder)));
        QFile::setPermissions(
            home.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The bus hands both to a daemon it starts on demand.
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.filePath(QStringLiteral("runtime"))));
    }

    void TearDown() override
    {
        if (bus && bus->isRunning()) {
            // The keyring daemon ends with its bus; it is stopped first so that it leaves nothing.
            if (const std::optional<uint> daemon = keyringDaemon())
                ::kill(static_cast<pid_t>(*daemon), SIGTERM);
        }
    }

    void startBus(test::PrivateSessionBus::Activation activation)
    {
        bus = std::make_unique<test::PrivateSessionBus>(activation);
        ASSERT_TRUE(bus->isRunning());
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus->address().toUtf8());
        ASSERT_TRUE(test::keepProcessWhenSessionBusCloses());
    }

    // Starts gnome-keyring-daemon unlocked with the login password, or replaces the one running as a
    // restart of the daemon does.
    void startKeyring(bool replace = false)
    {
        QProcess daemon;
        QStringList arguments { QStringLiteral("--unlock"), QStringLiteral("--components=secrets") };
        if (replace)
            arguments.prepend(QStringLiteral("--replace"));
        daemon.start(QStringLiteral("gnome-keyring-daemon"), arguments);
        ASSERT_TRUE(daemon.waitForStarted(5000));
        daemon.write("test");
        daemon.closeWriteChannel();
        ASSERT_TRUE(daemon.waitForFinished(10000));
        ASSERT_TRUE(waitForService());
    }

    // Whether the Secret Service answers on the bus within a few seconds.
    bool waitForService()
    {
        QDBusConnection watcher = bus->connect(QStringLiteral("watcher"));
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (watcher.interface()->isServiceRegistered(secretService))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // The process that owns the Secret Service's name, if any.
    std::optional<uint> keyringDaemon()
    {
        QDBusConnection watcher = bus->connect(QStringLiteral("watcher"));
        const QDBusReply<uint> owner = watcher.interface()->servicePid(secretService);
        return owner.isValid() ? std::optional(owner.value()) : std::nullopt;
    }

    // The case of the KeychainError that `operation` throws; none when it throws none.
    template <typename Operation> std::optional<KeychainError::Code> failureOf(const Operation& operation)
    {
        try {
            operation();
        } catch (const KeychainError& error) {
            messages.append(error.userMessage());
            return error.code();
        }
        return std::nullopt;
    }

    QTemporaryDir home;
    std::unique_ptr<test::PrivateSessionBus> bus;
    KeychainSecretStore store { QStringLiteral("com.fennowick.mail.imap") };
    const IMAPAccount account = fixtures::account(QUuid::createUuid());
    QStringList messages;
};

// A session without a keyring daemon, and without one to start: every operation says so.
TEST_F(KeyringFailuresIntegrationTest, NoSecretServiceRunning)
{
    startBus(test::PrivateSessionBus::Activation::none);
    EXPECT_EQ(failureOf([&] { store.savePassword(QStringLiteral("secret"), account); }),
        KeychainError::Code::serviceUnavailable);
    EXPECT_EQ(failureOf([&] { static_cast<void>(store.loadPassword(account.id)); }),
        KeychainError::Code::serviceUnavailable);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("no Secret Service is running")))
        << messages[0].toStdString();
}

// The bus starts the desktop's keyring daemon on demand, but nobody is there to unlock its login
// keyring: the service runs without a default collection it can use.
TEST_F(KeyringFailuresIntegrationTest, ADefaultCollectionThatCannotBeOpened)
{
    startBus(test::PrivateSessionBus::Activation::standard);
    EXPECT_EQ(failureOf([&] { store.savePassword(QStringLiteral("secret"), account); }),
        KeychainError::Code::noDefaultCollection);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_FALSE(messages[0].contains(QStringLiteral("no Secret Service"))) << messages[0].toStdString();
}

// The user locks the keyring while the program runs.
TEST_F(KeyringFailuresIntegrationTest, ALockedKeyring)
{
    startBus(test::PrivateSessionBus::Activation::none);
    startKeyring();
    store.savePassword(QStringLiteral("before"), account);

    QDBusConnection user = bus->connect(QStringLiteral("user"));
    QDBusMessage lock
        = QDBusMessage::createMethodCall(secretService, QStringLiteral("/org/freedesktop/secrets"),
            QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
    lock << QVariant::fromValue(QList<QDBusObjectPath> {
        QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login")) });
    ASSERT_EQ(user.call(lock).type(), QDBusMessage::ReplyMessage);

    EXPECT_EQ(failureOf([&] { store.savePassword(QStringLiteral("after"), account); }),
        KeychainError::Code::keyringLocked);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The keyring is locked.")))
        << messages[0].toStdString();
}

// The keyring daemon restarts while the program runs (a crash, an update, a new login): the session
// the program held is gone, and the next save opens a new one instead of failing until a restart.
TEST_F(KeyringFailuresIntegrationTest, ADaemonRestartedMidRunIsReachedAgain)
{
    startBus(test::PrivateSessionBus::Activation::none);
    startKeyring();
    store.savePassword(QStringLiteral("before the restart"), account);
    const std::optional<uint> first = keyringDaemon();

    startKeyring(true);
    ASSERT_NE(keyringDaemon(), first);
    EXPECT_EQ(
        failureOf([&] { store.savePassword(QStringLiteral("after the restart"), account); }), std::nullopt)
        << messages.value(0).toStdString();
    EXPECT_EQ(store.loadPassword(account.id), QStringLiteral("after the restart"));
}

}  // namespace
}  // namespace kaplo
