#include "support/gui/Screenshots.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdio>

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

    // Runs the program until it has saved its first frame to `screenshot`; its exit status. With a
    // `mountScript`, the program runs in a private mount namespace once that shell script, which finds
    // the home in $HOME, has run; the script ends by starting the program with `exec "$@"`.
    int runUntilFirstFrame(
        const QString& screenshot, const QString& mountScript = {}, const QStringList& files = {})
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        const QStringList arguments
            = QStringList { QStringLiteral(FENNOWICK_APP_PATH), QStringLiteral("--first-frame"), screenshot }
            + files;
        if (mountScript.isEmpty())
            program.start(arguments.first(), arguments.mid(1));
        else
            program.start(QStringLiteral("unshare"),
                QStringList { ::geteuid() == 0 ? QStringLiteral("-m") : QStringLiteral("-rm"),
                    QStringLiteral("sh"), QStringLiteral("-ec"), mountScript, QStringLiteral("sh") }
                    + arguments);
        const bool finished = program.waitForFinished(60000);
        if (!finished) {
            program.kill();
            program.waitForFinished();
        }
        errors = QString::fromLocal8Bit(program.readAllStandardError());
        std::fputs(qPrintable(errors), stderr);
        if (!finished) {
            ADD_FAILURE() << "the program did not show its first frame within a minute";
            return -1;
        }
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    // What the last run wrote to its standard error.
    QString errors;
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

// For the programs this test starts: the web engine's sandbox as a user has it, neither flag that turns
// it off set; the flags come back when the test ends.
class SandboxLeftOn {
public:
    SandboxLeftOn()
    {
        for (const char* name : names) {
            saved_.append(qgetenv(name));
            qunsetenv(name);
        }
    }
    ~SandboxLeftOn()
    {
        for (qsizetype index = 0; index < saved_.size(); ++index) {
            if (!saved_[index].isNull())
                qputenv(names[index], saved_[index]);
        }
    }
    SandboxLeftOn(const SandboxLeftOn&) = delete;
    SandboxLeftOn& operator=(const SandboxLeftOn&) = delete;

private:
    static constexpr const char* names[] = { "QTWEBENGINE_DISABLE_SANDBOX", "QTWEBENGINE_CHROMIUM_FLAGS" };
    QList<QByteArray> saved_;
};

// Chromium refuses to run as root with its sandbox and would end the program at its first HTML message;
// the program says so where it was started from, and runs on.
TEST(FennowickProgramTest, RunAsRootWithTheSandboxOnSaysWhyHTMLMailShowsAsText)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "not root";
    const SandboxLeftOn sandbox;
    NewUser user;
    const QString screenshot = test::screenshotPath(QStringLiteral("program-as-root"));
    ASSERT_EQ(user.runUntilFirstFrame(screenshot), 0);
    EXPECT_TRUE(user.errors.contains(QStringLiteral("Fennowick is running as root")));
    EXPECT_TRUE(user.errors.contains(QStringLiteral("HTML mail is shown as plain text.")));
}

// The same for a message file with an HTML part opened from the command line: its window shows the text
// and says why, where the web engine would have ended the program.
TEST(FennowickProgramTest, RunAsRootWithTheSandboxOnAnHTMLMessageFileOpensAsText)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "not root";
    const SandboxLeftOn sandbox;
    NewUser user;
    QFile message(user.path(QStringLiteral("sale.eml")));
    ASSERT_TRUE(message.open(QIODevice::WriteOnly));
    message.write("From: Shop News <news@shop.example>\r\nTo: ann@example.com\r\nSubject: Winter sale\r\n"
                  "Date: Tue, 14 Nov 2023 22:13:20 +0000\r\nMIME-Version: 1.0\r\n"
                  "Content-Type: text/html; charset=utf-8\r\n\r\n"
                  "<html><body><h1>Winter sale</h1><p>Everything half price.</p></body></html>\r\n");
    message.close();
    const QString screenshot = test::screenshotPath(QStringLiteral("program-as-root-message-file"));
    ASSERT_EQ(user.runUntilFirstFrame(screenshot, {}, { message.fileName() }), 0) << "the program ran on";
    EXPECT_FALSE(user.errors.contains(QStringLiteral("Running as root without --no-sandbox")));
}

// A private mount namespace lets a test put a small file system of its own over the data folder.
bool canMountPrivately()
{
    return QProcess::execute(QStringLiteral("unshare"),
               { ::geteuid() == 0 ? QStringLiteral("-m") : QStringLiteral("-rm"), QStringLiteral("true") })
        == 0;
}

// The lock beside the cache that cannot be written is not taken for another running Fennowick: the
// start-up error says what stands in the way, the full disk with what it has left.
TEST(FennowickProgramTest, ADataFolderThatCannotBeWrittenIsNamedAtStart)
{
    if (!canMountPrivately())
        GTEST_SKIP() << "no private mount namespace here";
    struct Row {
        const char* name;
        QString script;
        QString expected;
    };
    const QString start = QStringLiteral("exec \"$@\"\n");
    QList<Row> rows {
        { "full-disk",
            "mount -t tmpfs -o size=64k,mode=0700 tmpfs \"$XDG_DATA_HOME/Fennowick\"\n"
            "cat /dev/zero > \"$XDG_DATA_HOME/Fennowick/filler\" 2>/dev/null || true\n"
                + start,
            QStringLiteral("The disk holding the mail cache is full (0 bytes free). Make room on it, then "
                           "try again.") },
        { "read-only-disk", "mount -t tmpfs -o ro,mode=0700 tmpfs \"$XDG_DATA_HOME/Fennowick\"\n" + start,
            QStringLiteral("Failed to open mail cache: its folder %1 is on a read-only disk.") },
    };
    // Root writes anywhere: the program runs as another user, who may enter the folder but not write
    // in it, and draws without the test's display, which that user may not use.
    if (::geteuid() == 0)
        rows.append({ "folder-not-writable",
            QStringLiteral("chmod 0755 \"$HOME\" \"$XDG_DATA_HOME\" \"$XDG_DATA_HOME/Fennowick\"\n"
                           "chown 65534 \"$XDG_RUNTIME_DIR\"\n"
                           "exec setpriv --reuid=65534 --regid=65534 --clear-groups env "
                           "QT_QPA_PLATFORM=offscreen \"$@\"\n"),
            QStringLiteral("Failed to open mail cache: Fennowick may not write to its folder %1.") });
    for (const Row& row : std::as_const(rows)) {
        SCOPED_TRACE(row.name);
        NewUser user;
        const QString dataFolder = user.path(QStringLiteral("data/Fennowick"));
        ASSERT_TRUE(QDir().mkpath(dataFolder));
        // Made beforehand, writable by all, so that a program of another user can save its frame.
        const QString screenshot = test::screenshotPath(QStringLiteral("program-lock-%1").arg(row.name));
        QFile frameFile(screenshot);
        ASSERT_TRUE(frameFile.open(QIODevice::WriteOnly));
        frameFile.close();
        frameFile.setPermissions(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadOther
            | QFileDevice::WriteOther | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ASSERT_EQ(user.runUntilFirstFrame(screenshot, row.script), 0);
        EXPECT_TRUE(user.errors.contains(QString(row.expected).replace(QStringLiteral("%1"), dataFolder)))
            << user.errors.toStdString();
        EXPECT_FALSE(user.errors.contains(QStringLiteral("already running")));
        const QImage frame(screenshot);
        ASSERT_FALSE(frame.isNull());
        EXPECT_LT(frame.width(), 700);
    }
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
