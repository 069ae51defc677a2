#include "support/gui/Screenshots.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

// The program as a new user starts it: an empty private home, no settings, no cache, no account.
struct NewUser {
    NewUser()
    {
        for (const char* folder : { "data", "config", "cache", "runtime" })
            EXPECT_TRUE(QDir(home.path()).mkpath(QLatin1String(folder)));
        QFile::setPermissions(
            path(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    [[nodiscard]] QString path(const QString& relative) const { return home.filePath(relative); }

    // Runs the program until it has saved its first frame to `screenshot`; its exit status.
    int runUntilFirstFrame(const QString& screenshot)
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(FENNOWICK_APP_PATH), { QStringLiteral("--first-frame"), screenshot });
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished();
            ADD_FAILURE() << "the program did not show its first frame within a minute";
            return -1;
        }
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    QTemporaryDir home;
};

TEST(FennowickProgramTest, ANewUserGetsTheMainWindowOverAFreshCache)
{
    NewUser user;
    const QString screenshot = test::screenshotPath(QStringLiteral("program-first-run"));
    QFile::remove(screenshot);
    ASSERT_EQ(user.runUntilFirstFrame(screenshot), 0);
    EXPECT_TRUE(QFileInfo::exists(user.path(QStringLiteral("data/Fennowick/fennowick.sqlite"))));
    const QImage frame(screenshot);
    ASSERT_FALSE(frame.isNull());
    EXPECT_GE(frame.width(), 1260);
    EXPECT_GE(frame.height(), 800);
}

TEST(FennowickProgramTest, ACacheThatCannotOpenShowsTheStartupError)
{
    NewUser user;
    ASSERT_TRUE(QDir().mkpath(user.path(QStringLiteral("data/Fennowick/fennowick.sqlite"))));
    const QString screenshot = test::screenshotPath(QStringLiteral("program-startup-error"));
    QFile::remove(screenshot);
    ASSERT_EQ(user.runUntilFirstFrame(screenshot), 0);
    const QImage frame(screenshot);
    ASSERT_FALSE(frame.isNull());
    EXPECT_LT(frame.width(), 700);
}

// --help, --help-all, --version and an unknown option answer where no window can open: no display, no
// platform chosen.
TEST(FennowickProgramTest, HelpAndVersionAnswerWithoutADisplay)
{
    struct Row {
        const char* argument;
        const char* expected;
        int exitCode = 0;
    };
    for (const Row& row : { Row { "--help", "mailto: links" }, Row { "--help-all", "mailto: links" },
             Row { "--version", "Fennowick " }, Row { "--no-such-option", "mailto: links", 1 } }) {
        SCOPED_TRACE(row.argument);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            environment.remove(QLatin1String(name));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(FENNOWICK_APP_PATH), { QLatin1String(row.argument) });
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), row.exitCode);
        EXPECT_TRUE(program.readAllStandardOutput().contains(row.expected));
    }
}

}  // namespace
}  // namespace kaplo
