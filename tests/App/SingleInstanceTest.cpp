/*
 * Exercises how command line arguments become links and how several launches settle which one
 * runs. Each launch gets a socket path and a lock path, and claim() answers with its role:
 * primary, forwarded or elsewhere. A forwarded launch passes its links through the socket, and
 * they come out of the primary's activated signal. The launches share one test process, so the
 * primary needs the event loop that QSignalSpy::wait() runs.
 */
#include "Views/Shell/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(SingleInstanceTest, OnlyFennowickMailLinksAndFilesAreTakenFromTheArguments)
{
    // The schemes match in any letter case, and relative .eml paths resolve against the current
    // directory. A file URL naming a host is dropped, while the local one loses its escape:
    // a%20b.eml becomes "a b.eml".
    const QList<QUrl> links = incomingLinks({ QStringLiteral("FENNOWICK://join?code=ab12"),
        QStringLiteral("https://example.com/?code=1"), QStringLiteral("--verbose"), QString(),
        QStringLiteral("fennowick:join?code=x"), QStringLiteral("MAILTO:a@example.com?subject=Hi"),
        QStringLiteral("Saved mail/lunch.eml"), QStringLiteral("/tmp/offer.eml"),
        QStringLiteral("file:///home/ann/a%20b.eml"), QStringLiteral("file://server.example/share/x.eml") });
    EXPECT_EQ(links,
        QList<QUrl>({ QUrl(QStringLiteral("FENNOWICK://join?code=ab12")),
            QUrl(QStringLiteral("fennowick:join?code=x")),
            QUrl(QStringLiteral("MAILTO:a@example.com?subject=Hi")),
            QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("Saved mail/lunch.eml"))),
            QUrl::fromLocalFile(QStringLiteral("/tmp/offer.eml")),
            QUrl::fromLocalFile(QStringLiteral("/home/ann/a b.eml")) }));
}

// A second launch finds the first, hands it its invite link (another scheme goes nowhere) and ends.
TEST(SingleInstanceTest, ASecondLaunchHandsItsLinksToTheFirst)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fennowick.socket"));
    const QString lock = folder.filePath(QStringLiteral("fennowick.lock"));
    SingleInstance first(path, lock);
    ASSERT_EQ(first.claim({}), SingleInstance::Role::primary);
    // wait() counts just the emissions that arrive while it runs, so claim() must return before
    // the primary emits.
    QSignalSpy activated(&first, &SingleInstance::activated);

    SingleInstance second(path, lock);
    const QUrl invite(QStringLiteral("fennowick://join?code=ABC123&server=https://team.example.com"));
    EXPECT_EQ(second.claim({ invite }), SingleInstance::Role::forwarded);
    ASSERT_TRUE(activated.wait(5000));
    EXPECT_EQ(activated.at(0).at(0).value<QList<QUrl>>(), QList<QUrl>({ invite }));

    // A plain launch only asks for the window.
    SingleInstance third(path, lock);
    EXPECT_EQ(third.claim({}), SingleInstance::Role::forwarded);
    ASSERT_TRUE(activated.wait(5000));
    // The spy keeps earlier emissions, so this launch's signal is at index 1, with an empty list.
    EXPECT_TRUE(activated.at(1).at(0).value<QList<QUrl>>().isEmpty());
}

// The socket of an instance that ended without removing it does not stop the next start.
TEST(SingleInstanceTest, ASocketLeftBehindIsReplaced)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fennowick.socket"));
    const QString lock = folder.filePath(QStringLiteral("fennowick.lock"));
    {
        // A plain file occupies the socket path while nobody holds the lock, so the claim must
        // still succeed and leave a socket that later launches can reach.
        QFile leftOver(path);
        ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    }
    SingleInstance instance(path, lock);
    EXPECT_EQ(instance.claim({}), SingleInstance::Role::primary);
    QSignalSpy activated(&instance, &SingleInstance::activated);
    SingleInstance later(path, lock);
    EXPECT_EQ(later.claim({}), SingleInstance::Role::forwarded);
    EXPECT_TRUE(activated.wait(5000));
}

// The data folder decides which instance runs: a launch from another session (another runtime
// folder) with the same data folder never becomes a second writer of its cache.
TEST(SingleInstanceTest, ALaunchWithTheSameDataFolderButAnotherRuntimeFolderDoesNotRunTwice)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("run-a"));
    QDir(folder.path()).mkpath(QStringLiteral("run-b"));
    const QString dataFolder = folder.filePath(QStringLiteral("data/Fennowick"));
    const QString lock = dataFolder + QStringLiteral("/fennowick.lock");
    auto running
        = std::make_unique<SingleInstance>(folder.filePath(QStringLiteral("run-a/fennowick.socket")), lock);
    ASSERT_EQ(running->claim({}), SingleInstance::Role::primary);
    // The test makes just the two run folders itself; the data folder must grant no read access to
    // group or others after the claim.
    EXPECT_EQ(
        QFile::permissions(dataFolder) & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());

    SingleInstance otherSession(folder.filePath(QStringLiteral("run-b/fennowick.socket")), lock);
    // Nothing listens on the run-b socket, so the links can't be forwarded, yet the shared lock is
    // taken: the answer is elsewhere.
    EXPECT_EQ(otherSession.claim({}), SingleInstance::Role::elsewhere);

    // Destroying the primary frees the lock, so the same run-b paths now yield primary even though
    // otherSession still exists.
    running.reset();
    SingleInstance later(folder.filePath(QStringLiteral("run-b/fennowick.socket")), lock);
    EXPECT_EQ(later.claim({}), SingleInstance::Role::primary);
}

}  // namespace
}  // namespace kaplo
