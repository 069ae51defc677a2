#pragma once

// The real team server program from the build tree, on a free loopback port with a throw-away data
// folder (or another's, whose key a second process on the same database needs). The including target
// defines FENNOWICK_TEAM_SERVER_PATH.

#include "support/TemporaryPostgresDatabase.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <optional>

namespace kaplo::test {

class TeamServerProcess {
public:
    // `arguments` go to the program beside its data folder and port, to every admin command too. With
    // `keepLog` its log (stderr) is kept for `log()` instead of passed on. With `descriptorLimit` it may
    // open no more descriptors than that (soft and hard RLIMIT_NOFILE), as a service manager may set.
    explicit TeamServerProcess(QStringList arguments = {}, std::optional<QString> dataFolder = std::nullopt,
        bool keepLog = false, std::optional<rlim_t> descriptorLimit = std::nullopt)
        : arguments_(std::move(arguments))
        , keepLog_(keepLog)
        , dataFolder_(dataFolder.value_or(data_.path()))
    {
        if (descriptorLimit) {
            process_.setChildProcessModifier([limit = *descriptorLimit] {
                const rlimit lowered { limit, limit };
                ::setrlimit(RLIMIT_NOFILE, &lowered);
            });
        }
        start(0);
    }
    ~TeamServerProcess() { stop(); }
    TeamServerProcess(const TeamServerProcess&) = delete;
    TeamServerProcess& operator=(const TeamServerProcess&) = delete;

    [[nodiscard]] QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    [[nodiscard]] quint16 port() const { return port_; }
    [[nodiscard]] QString dataFolder() const { return dataFolder_; }
    [[nodiscard]] pid_t pid() const { return static_cast<pid_t>(process_.processId()); }

    // The first line the program printed, naming where it listens and where its data is.
    [[nodiscard]] QByteArray greeting() const { return greeting_; }

    // Ends the server as the service manager would, and waits for it.
    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        process_.waitForFinished(10'000);
    }
    // Stops it; true when it ended as asked, neither crashed nor stopped by a sanitizer's report.
    [[nodiscard]] bool stoppedCleanly()
    {
        stop();
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }
    // What it logged so far; all of it once it has stopped. The log goes to a file rather than a pipe:
    // a pipe is read only while the test runs an event loop, and the server would stop once it is full.
    [[nodiscard]] QByteArray log() const
    {
        QFile file(logFile_.filePath(QStringLiteral("stderr.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Ends it at once, whatever it is doing.
    void kill()
    {
        ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
        process_.waitForFinished(10'000);
    }
    // Starts it again over the same data on the same port.
    void restart() { start(port_); }

    // Runs an admin command of the program over the server's data folder and returns what it printed.
    [[nodiscard]] QString command(const QStringList& arguments) const
    {
        QProcess process;
        process.start(QStringLiteral(FENNOWICK_TEAM_SERVER_PATH),
            QStringList { QStringLiteral("--data"), dataFolder_ } + arguments_ + arguments);
        EXPECT_TRUE(process.waitForFinished(30'000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

private:
    void start(quint16 port)
    {
        process_.setProcessChannelMode(
            keepLog_ ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
        if (keepLog_)
            process_.setStandardErrorFile(logFile_.filePath(QStringLiteral("stderr.log")), QIODevice::Append);
        process_.start(QStringLiteral(FENNOWICK_TEAM_SERVER_PATH),
            QStringList {
                QStringLiteral("--data"), dataFolder_, QStringLiteral("--port"), QString::number(port) }
                + arguments_);
        ASSERT_TRUE(process_.waitForStarted(10'000));
        // The first line names the address it listens on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return process_.canReadLine(); }, 30'000));
        greeting_ = process_.readLine();
        const qsizetype colon = greeting_.indexOf(':', greeting_.indexOf("127.0.0.1"));
        port_ = static_cast<quint16>(
            greeting_.mid(colon + 1, greeting_.indexOf(' ', colon) - colon - 1).toUInt());
        ASSERT_NE(port_, 0) << greeting_.constData();
    }

    QStringList arguments_;
    bool keepLog_ = false;
    QTemporaryDir logFile_;
    QTemporaryDir data_;
    QString dataFolder_;
    QProcess process_;
    QByteArray greeting_;
    quint16 port_ = 0;
};

// Two processes of the server on one PostgreSQL database of their own, as behind a load balancer; the
// second shares the first one's data folder and so its key. Both keep their logs.
struct TeamServerProcessPair {
    TemporaryPostgresDatabase database;
    QStringList onDatabase { QStringLiteral("--database"), database.address() };
    TeamServerProcess first { onDatabase, std::nullopt, true };
    TeamServerProcess second { onDatabase, first.dataFolder(), true };
};

}  // namespace kaplo::test
