/*
 * Tests drive the update checker from version comparison through manifest decoding to a finished
 * download. The first group calls the pure functions directly with tables of inputs. The later
 * tests build a checker from a shared fixture, queue scripted answers on its local HTTP server,
 * run the returned coroutine to its end, and then read status texts, signals and files. Answers
 * must be queued before the call that consumes them: a feed for a check, then an installer for a
 * download. A download needs an offer left by an earlier check, so most download tests start by
 * making one.
 */
#include "State/UpdateChecker.h"

#include "support/UpdateFeedFixture.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::runToEnd;
using test::ScriptedHttpResponse;

// The remote release comes first and the running one second, as a version and build for either
// side. The build number counts only once the version numbers have turned out equal.
TEST(UpdateCheckerVersionsTest, NewerComparesNumbersAndOnlyThenBuilds)
{
    struct Row {
        const char* name;
        const char* remote;
        qint64 remoteBuild;
        const char* current;
        qint64 currentBuild;
        bool newer;
    };
    // The rows with dropped pieces are chosen so that the two possible readings give different
    // answers. Dropping x turns 1.x.3 into 1.3, which beats 1.2.9 but not 1.3.1; reading x as 0
    // would give 1.0.3, which loses to both. In the same way 1..4 has to be 1.4 to beat 1.3. Where
    // no numbers remain on either side, as with an empty version and beta, the versions tie and
    // build 2 beats build 1.
    const Row rows[] = {
        { "numbers, not text: 1.10 over 1.9", "1.10", 1, "1.9", 1, true },
        { "a missing number is 0: 1.2 equals 1.2.0", "1.2", 7, "1.2.0", 7, false },
        { "equal versions with a higher build", "1.2", 8, "1.2.0", 7, true },
        { "equal versions with a lower build", "1.2.0", 6, "1.2", 7, false },
        { "the build only breaks a tie", "2.0", 1, "1.9", 500, true },
        { "an older version with a far higher build", "1.9", 500, "2.0", 1, false },
        { "a piece that is no number is dropped: 1.x.3 as 1.3", "1.x.3", 1, "1.2.9", 1, true },
        { "1.x.3 is 1.3, not 1.0.3", "1.x.3", 1, "1.3.1", 1, false },
        { "a suffixed piece is dropped: 2.0-beta is 2", "2.0-beta", 1, "1.99", 1, true },
        { "two dots in a row give no piece", "1..4", 1, "1.3", 1, true },
        { "signed pieces", "+1.-1", 1, "1.0", 1, false },
        { "two empty versions compare builds", "", 2, "beta", 1, true },
        { "a piece beyond 64 bits is dropped", "1.99999999999999999999", 1, "1", 1, false },
    };
    for (const Row& row : rows) {
        // Puts the row's name into the failure output, since the expectation below is the same
        // source line for the whole table.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(UpdateChecker::isNewer(QString::fromLatin1(row.remote), row.remoteBuild,
                      QString::fromLatin1(row.current), row.currentBuild),
            row.newer);
    }
}

TEST(UpdateCheckerVersionsTest, TheRunningBuildReadsItsNumberOrOne)
{
    // A text counts as a number only as a whole: 12a is not cut down to 12 but falls back to 1. A
    // plus sign is accepted, a leading space and a hexadecimal prefix are not. The last row has
    // twenty digits, more than a signed 64-bit value can hold, and also gives 1 instead of a
    // wrapped or clamped number.
    const std::pair<const char*, qint64> rows[] = {
        { "12", 12 },
        { "12a", 1 },
        { "", 1 },
        { "+7", 7 },
        { " 7", 1 },
        { "0x10", 1 },
        { "99999999999999999999", 1 },
    };
    for (const auto& [text, number] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(UpdateChecker::buildNumber(QString::fromLatin1(text)), number);
        UpdateCheckerEnvironment environment;
        environment.buildText = QString::fromLatin1(text);
        // The empty text is tested through buildNumber alone; the rows with text must also give
        // the same number through a checker built from an environment.
        if (!environment.buildText.isEmpty()) {
            // The environment is moved from here, so the loop makes a new one on each pass and
            // nothing may read it after this line.
            EXPECT_EQ(UpdateChecker(std::move(environment)).currentBuild(), number);
        }
    }
}

// A row either decodes to an expected manifest, compared as a whole, or must throw. Optional
// fields may be absent, but a field that is present with the wrong shape fails the whole manifest
// instead of being ignored.
TEST(UpdateCheckerManifestTest, DecodesStrictly)
{
    const QString checksum(64, QLatin1Char('a'));
    struct Row {
        const char* name;
        QByteArray json;
        std::optional<FennowickReleaseManifest> expected;  // none: the decoding fails
    };
    // The last two values are the optional publishedAt and sha256, both empty here. The other
    // expected manifests are copies with one of them filled in.
    const FennowickReleaseManifest plain { QStringLiteral("1.4.2"), 42, QStringLiteral("https://h/f.tar.gz"),
        QStringLiteral("Notes"), std::nullopt, std::nullopt };
    FennowickReleaseManifest published = plain;
    published.publishedAt = QStringLiteral("2026-12-01T10:00:00Z");
    FennowickReleaseManifest checked = plain;
    // The checksum is expected back in capitals: decoding accepts either case of hex digit and
    // keeps the text as it was sent, so any comparison with a computed checksum has to allow for
    // case.
    checked.sha256 = checksum.toUpper();
    // The keys come without their braces, so that a row can append one more key before closing the
    // object. Rows that change or omit one of these required keys spell out the full text instead.
    const QByteArray base
        = R"("version":"1.4.2","build":42,"downloadURL":"https://h/f.tar.gz","releaseNotes":"Notes")";
    // Null is treated differently by field: a null publishedAt reads as absent, while null
    // releaseNotes is an error because the notes are required. A build of 42.0 equals 42 and
    // passes, but the string "42" is not converted. A checksum needs exactly 64 hex digits, so 63
    // letters a fail on length and 64 letters g fail on content.
    const Row rows[] = {
        { "without publishedAt", "{" + base + "}", plain },
        { "publishedAt null", "{" + base + R"(,"publishedAt":null})", plain },
        { "publishedAt kept as text", "{" + base + R"(,"publishedAt":"2026-12-01T10:00:00Z"})", published },
        { "extra keys are ignored", "{" + base + R"(,"minimumOS":"12","channels":[1,2]})", plain },
        { "a checksum in capitals", "{" + base + R"(,"sha256":")" + checksum.toUpper().toLatin1() + "\"}",
            checked },
        { "a whole float build",
            R"({"version":"1.4.2","build":42.0,"downloadURL":"https://h/f.tar.gz","releaseNotes":"Notes"})",
            plain },
        { "build as a string",
            R"({"version":"1.4.2","build":"42","downloadURL":"https://h/f.tar.gz","releaseNotes":"Notes"})",
            std::nullopt },
        { "build missing", R"({"version":"1.4.2","downloadURL":"https://h/f.tar.gz","releaseNotes":"Notes"})",
            std::nullopt },
        { "notes null",
            R"({"version":"1.4.2","build":42,"downloadURL":"https://h/f.tar.gz","releaseNotes":null})",
            std::nullopt },
        { "a short checksum", "{" + base + R"(,"sha256":")" + QByteArray(63, 'a') + "\"}", std::nullopt },
        { "a checksum that is no hex", "{" + base + R"(,"sha256":")" + QByteArray(64, 'g') + "\"}",
            std::nullopt },
        { "a checksum as a number", "{" + base + R"(,"sha256":12})", std::nullopt },
        { "an array", "[" + base + "]", std::nullopt },
        { "no JSON", "<html>Moved</html>", std::nullopt },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.expected) {
            EXPECT_EQ(decodeJson<FennowickReleaseManifest>(row.json), *row.expected);
        } else {
            // The expectation holds only for JsonDecodingError; a different exception type fails
            // the row too. The cast discards the result on purpose.
            EXPECT_THROW((void)decodeJson<FennowickReleaseManifest>(row.json), JsonDecodingError);
        }
    }
}

TEST(UpdateCheckerManifestTest, EncodesTheKeysItHas)
{
    const FennowickReleaseManifest release { QStringLiteral("1.4.2"), 42, QStringLiteral("https://h/f"),
        QStringLiteral("Notes"), std::nullopt, std::nullopt };
    const QJsonObject object = toJson(release);
    // Fields without a value leave no key behind, not even a null one. QJsonObject returns its
    // keys sorted, which is why the expected list is alphabetical and not in the order of the
    // struct.
    EXPECT_EQ(object.keys(),
        (QStringList { QStringLiteral("build"), QStringLiteral("downloadURL"), QStringLiteral("releaseNotes"),
            QStringLiteral("version") }));
    EXPECT_EQ(fromJson<FennowickReleaseManifest>(object), release);
}

// GoogleTest constructs this class anew for each test, so the server, the settings and the
// recorded folders do not carry over between tests. Within one test they are shared by every
// checker made from the fixture.
class UpdateCheckerTest : public ::testing::Test {
protected:
    test::UpdateFeedFixture fixture;
};

TEST_F(UpdateCheckerTest, TheFeedAddressComesFromThePreferencesAndIsWrittenBack)
{
    {
        // With no address stored in the settings yet, the checker falls back to its built-in feed
        // address. The inner scope destroys this checker and its settings before the next one is
        // made.
        UpdateCheckerEnvironment environment;
        environment.settings = std::make_unique<QSettings>(fixture.settingsPath, QSettings::IniFormat);
        const UpdateChecker checker(std::move(environment));
        EXPECT_EQ(checker.feedURLString(), QStringLiteral("https://fennowick.com/downloads/appcast.json"));
    }
    const auto checker = fixture.makeChecker(QStringLiteral("/feed.json"));
    EXPECT_EQ(checker->feedURLString(), fixture.server.url() + QStringLiteral("/feed.json"));
    QSignalSpy changed(checker.get(), &UpdateChecker::feedURLStringChanged);
    // Setting the value it already has must not emit the signal. The call after it does change the
    // value, so the count of 1 below covers both cases.
    checker->setFeedURLString(checker->feedURLString());
    checker->setFeedURLString(QStringLiteral(" https://example.org/f.json\n"));
    EXPECT_EQ(changed.size(), 1);
    // A separate QSettings object reads the address back. The spaces and the line break are still
    // there: the setter stores the text as given, and trimming is left to the check itself.
    EXPECT_EQ(QSettings(fixture.settingsPath, QSettings::IniFormat).value(UpdateChecker::feedURLKey),
        QStringLiteral(" https://example.org/f.json\n"));
}

TEST_F(UpdateCheckerTest, ANewerReleaseIsOfferedAndAlwaysShowsTheSheet)
{
    const auto checker = fixture.makeChecker();
    // Whitespace around the address must be removed before the request goes out; the recorded
    // target below shows that the check still reaches the normal path.
    checker->setFeedURLString(QStringLiteral("  \n") + checker->feedURLString() + QStringLiteral(" \t"));
    fixture.serveFeed(fixture.release(QStringLiteral("1.3.0"), 9));
    // A complete check emits the signal twice, once when it starts and once when it ends.
    QSignalSpy checking(checker.get(), &UpdateChecker::isCheckingChanged);

    // Passing false means that nobody asked for the sheet, yet it opens because a newer release
    // was found. ASSERT stops the test here if the coroutine does not finish, as the expectations
    // below would then read a half-finished state.
    ASSERT_TRUE(runToEnd(checker->checkForUpdates(false)));

    EXPECT_EQ(checking.size(), 2);
    EXPECT_FALSE(checker->isChecking());
    EXPECT_EQ(checker->availableRelease(), fixture.release(QStringLiteral("1.3.0"), 9));
    EXPECT_EQ(checker->statusMessage(), QStringLiteral("Fennowick 1.3.0 (Build 9) is available."));
    EXPECT_TRUE(checker->showUpdateSheet());
    const test::RecordedHttpRequest request = fixture.server.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/downloads/appcast.json");
    EXPECT_TRUE(request.body.isEmpty());
}

TEST_F(UpdateCheckerTest, NoNewerReleaseClearsTheOfferAndShowsTheSheetOnlyWhenAsked)
{
    const auto checker = fixture.makeChecker();
    fixture.serveFeed(fixture.release(QStringLiteral("1.3.0"), 9));
    ASSERT_TRUE(runToEnd(checker->checkForUpdates(true)));
    // The sheet flag stays set after a check, so it is cleared by hand; otherwise the later
    // expectation of false could not hold.
    checker->setShowUpdateSheet(false);

    // The running build is 1.2.0 (7). Version 1.2 with build 7 ties on both counts and is
    // therefore not newer, which clears the offer of 1.3.0. The status text names the running
    // 1.2.0, not the feed's spelling 1.2.
    fixture.serveFeed(fixture.release(QStringLiteral("1.2"), 7));
    ASSERT_TRUE(runToEnd(checker->checkForUpdates(false)));
    EXPECT_EQ(checker->availableRelease(), std::nullopt);
    EXPECT_EQ(checker->statusMessage(), QStringLiteral("Fennowick 1.2.0 (Build 7) is up to date."));
    EXPECT_FALSE(checker->showUpdateSheet());

    // Same feed again, this time with the check asked for: the sheet now opens even though there
    // is nothing to install.
    fixture.serveFeed(fixture.release(QStringLiteral("1.2"), 7));
    ASSERT_TRUE(runToEnd(checker->checkForUpdates(true)));
    EXPECT_TRUE(checker->showUpdateSheet());
}

// Each failure ends in its own text, shows the sheet when asked, and keeps the release found before.
TEST_F(UpdateCheckerTest, AFailedCheckSaysWhyAndKeepsAnEarlierOffer)
{
    struct Row {
        const char* name;
        std::optional<ScriptedHttpResponse> response;  // none: the feed answers its head, then nothing
        QString message;
    };
    // An HTTP error status has its own sentence, while decoding errors and the timeout share the
    // prefix "Could not check for updates". The broken feeds claim version 9.0, so accepting one
    // by mistake would replace the offer of 1.3.0 and show up below.
    const Row rows[] = {
        { "status 404", ScriptedHttpResponse::json(404, "{}"),
            QStringLiteral("Unable to reach update server (HTTP 404).") },
        { "status 500", ScriptedHttpResponse::json(500, "oops"),
            QStringLiteral("Unable to reach update server (HTTP 500).") },
        { "build missing",
            ScriptedHttpResponse::json(
                200, R"({"version":"9.0","downloadURL":"https://h/f","releaseNotes":"n"})"),
            QStringLiteral(
                "Could not check for updates: The data could not be read: \"build\" is missing.") },
        { "build as a string",
            ScriptedHttpResponse::json(
                200, R"({"version":"9.0","build":"3","downloadURL":"https://h/f","releaseNotes":"n"})"),
            QStringLiteral("Could not check for updates: The data could not be read: \"build\" should be a "
                           "number.") },
        { "a silent server", std::nullopt,
            QStringLiteral("Could not check for updates: The request timed out.") },
    };
    // One checker runs through the whole table, so the offer found here has to survive all the
    // failures in a row, not just one.
    const auto checker = fixture.makeChecker();
    fixture.serveFeed(fixture.release(QStringLiteral("1.3.0"), 9));
    ASSERT_TRUE(runToEnd(checker->checkForUpdates(true)));
    const auto offer = checker->availableRelease();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for each row, so that a sheet left open by the row before cannot pass for this
        // one.
        checker->setShowUpdateSheet(false);
        // For the row without a response the server sends a head and keeps the stream open, so the
        // check ends only when the request times out.
        fixture.server.enqueue(row.response.value_or(ScriptedHttpResponse::eventStream()));
        ASSERT_TRUE(runToEnd(checker->checkForUpdates(true)));
        EXPECT_EQ(checker->statusMessage(), row.message);
        EXPECT_EQ(checker->availableRelease(), offer);
        EXPECT_TRUE(checker->showUpdateSheet());
        EXPECT_FALSE(checker->isChecking());
    }
}

TEST_F(UpdateCheckerTest, AnUnusableAddressSendsNothing)
{
    struct Row {
        const char* name;
        QString address;
        bool allowLoopbackHTTP;
        QString message;
    };
    const QString refused
        = QStringLiteral("Could not check for updates: The update feed address must be an https address.");
    const Row rows[] = {
        { "blank", QStringLiteral(" \n "), true, QStringLiteral("Invalid update feed URL.") },
        { "not a URL", QStringLiteral("http://exa mple.org/feed"), true,
            QStringLiteral("Invalid update feed URL.") },
        { "plain http", QStringLiteral("http://127.0.0.1:1/feed.json"), false, refused },
        { "plain http elsewhere", QStringLiteral("http://198.18.0.1/feed.json"), true, refused },
        { "another scheme", QStringLiteral("file:///etc/passwd"), true, refused },
        { "relative", QStringLiteral("downloads/appcast.json"), true, refused },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The loopback permission is fixed when a checker is made, so each row needs its own.
        const auto checker = fixture.makeChecker(QStringLiteral("/feed"), row.allowLoopbackHTTP);
        checker->setFeedURLString(row.address);
        QSignalSpy checking(checker.get(), &UpdateChecker::isCheckingChanged);
        ASSERT_TRUE(runToEnd(checker->checkForUpdates(false)));
        EXPECT_EQ(checker->statusMessage(), row.message);
        EXPECT_FALSE(checker->showUpdateSheet());
        // The checking state never changes, which shows that the address is refused before the
        // check counts as started. This matters for the addresses that point elsewhere, since the
        // fixture's server could not record a request to them.
        EXPECT_TRUE(checking.isEmpty());
    }
    EXPECT_TRUE(fixture.server.requests().isEmpty());
}

TEST_F(UpdateCheckerTest, ACheckAskedForWhileOneRunsOnlyShowsTheSheet)
{
    const auto checker = fixture.makeChecker();
    // The final true keeps the response open after its head, so the first check stays in progress
    // until the test sends the body.
    fixture.server.enqueue(
        ScriptedHttpResponse { 200, {}, { { "Content-Type", "application/json" } }, true });
    // A QCoro task starts running when the function is called, up to its first suspension. It is
    // kept in a variable so that it can be awaited after the second call.
    QCoro::Task<> first = checker->checkForUpdates(false);
    // Waits until the request has reached the server, so the second check really overlaps the
    // first.
    ASSERT_TRUE(fixture.server.waitForStreams(1));
    EXPECT_TRUE(checker->isChecking());
    EXPECT_EQ(checker->statusMessage(), std::nullopt);

    // The second call returns at once without a request of its own. Its one effect is to open the
    // sheet, and it must not end the checking state that belongs to the first.
    ASSERT_TRUE(runToEnd(checker->checkForUpdates(true)));
    EXPECT_TRUE(checker->showUpdateSheet());
    EXPECT_TRUE(checker->isChecking());

    // Index 0 is the stream opened by the first check. Its body is sent only now, and the first
    // task then ends with the usual result.
    fixture.server.sendChunk(0, test::UpdateFeedFixture::feedBody(fixture.release(QStringLiteral("1.2"), 7)));
    fixture.server.finishStream(0);
    ASSERT_TRUE(runToEnd(std::move(first)));
    EXPECT_EQ(checker->statusMessage(), QStringLiteral("Fennowick 1.2.0 (Build 7) is up to date."));
    EXPECT_EQ(fixture.server.requests().size(), 1);
}

// --- Downloads ---------------------------------------------------------------------------------------

class UpdateDownloadTest : public UpdateCheckerTest {
protected:
    // A checker offering `release`.
    std::unique_ptr<UpdateChecker> offering(const FennowickReleaseManifest& release)
    {
        // EXPECT is used here because the ASSERT macros return without a value and cannot stand in
        // a function that returns one. A failed check is therefore reported while the caller goes
        // on with whatever checker it gets.
        auto checker = fixture.makeChecker();
        fixture.serveFeed(release);
        EXPECT_TRUE(runToEnd(checker->checkForUpdates(true)));
        EXPECT_EQ(checker->availableRelease(), release);
        return checker;
    }
    // Queues the fixture's installer bytes as one complete response. The status can be changed to
    // serve the same body with an error.
    void serveInstaller(int status = 200)
    {
        fixture.server.enqueue(ScriptedHttpResponse { status, fixture.installer, {}, false });
    }
    // A file that is missing or cannot be opened gives an empty array, so comparing the result
    // with the installer fails without a separate existence check.
    [[nodiscard]] QByteArray downloaded(const QString& name) const
    {
        QFile file(QDir(fixture.downloads).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(UpdateDownloadTest, AVerifiedInstallerIsKeptAndItsFolderShown)
{
    const auto checker = fixture.makeChecker();
    fixture.serveFeed(fixture.release(QStringLiteral("1.3.0"), 9));
    ASSERT_TRUE(runToEnd(checker->checkForUpdates(true)));
    serveInstaller();
    QSignalSpy downloading(checker.get(), &UpdateChecker::isDownloadingChanged);

    ASSERT_TRUE(runToEnd(checker->downloadAndShowUpdate()));

    // The same text goes to both status properties, and it names the file without its folder.
    const QString message = QStringLiteral(
        "Downloaded to Fennowick-1.3.0.tar.gz — install it from the opened folder to finish updating.");
    EXPECT_EQ(checker->statusMessage(), message);
    EXPECT_EQ(checker->downloadStatusMessage(), message);
    EXPECT_EQ(downloading.size(), 2);
    // An exact list, so a leftover temporary or partial file would fail here as well.
    EXPECT_EQ(fixture.downloadedEntries(), QStringList { QStringLiteral("Fennowick-1.3.0.tar.gz") });
    EXPECT_EQ(downloaded(QStringLiteral("Fennowick-1.3.0.tar.gz")), fixture.installer);
    EXPECT_EQ(fixture.shownFolders, QStringList { fixture.downloads });
    EXPECT_EQ(fixture.server.lastRequest().target, "/dl/Fennowick-1.3.0.tar.gz");
    // A finished download does not use up the offer; the same release can be downloaded again.
    EXPECT_TRUE(checker->availableRelease().has_value());

    // The next check starts from a clean slate.
    fixture.serveFeed(fixture.release(QStringLiteral("1.3.0"), 9));
    ASSERT_TRUE(runToEnd(checker->checkForUpdates(true)));
    EXPECT_EQ(checker->downloadStatusMessage(), std::nullopt);
}

TEST_F(UpdateDownloadTest, AnInstallerThatIsNotVerifiedLeavesNothing)
{
    struct Row {
        const char* name;
        std::optional<QString> checksum;
        QString message;
        int requests;
    };
    // The request counts show when a release is turned down. A wrong checksum can be noticed only
    // after the installer has arrived, hence 1; a missing one stops the download before anything
    // is sent, hence 0. That second row leaves its queued installer unused, so it should stay last
    // in the table.
    const Row rows[] = {
        { "a different checksum", QString(64, QLatin1Char('0')),
            QStringLiteral(
                "Download failed: The installer's SHA-256 checksum does not match the release feed."),
            1 },
        { "no checksum", std::nullopt,
            QStringLiteral("Download failed: The release feed gives no SHA-256 checksum for the installer."),
            0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FennowickReleaseManifest release = fixture.release(QStringLiteral("1.3.0"), 9);
        release.sha256 = row.checksum;
        const auto checker = offering(release);
        // Taken after the offer is made, so the feed request is not counted.
        const qsizetype before = fixture.server.requests().size();
        serveInstaller();
        ASSERT_TRUE(runToEnd(checker->downloadAndShowUpdate()));
        EXPECT_EQ(checker->statusMessage(), row.message);
        EXPECT_EQ(checker->downloadStatusMessage(), row.message);
        EXPECT_EQ(fixture.server.requests().size() - before, row.requests);
        EXPECT_TRUE(fixture.downloadedEntries().isEmpty())
            << fixture.downloadedEntries().join(u',').toStdString();
        EXPECT_TRUE(fixture.shownFolders.isEmpty());
        EXPECT_FALSE(checker->isDownloading());
    }
}

TEST_F(UpdateDownloadTest, HostileNamesBecomeAPlainNameInTheFolder)
{
    struct Row {
        const char* name;
        const char* path;
        const char* version;
        const char* saved;
    };
    // The saved name is the last part of the decoded path. ..%2F..%2Fevil.sh decodes to
    // ../../evil.sh and keeps evil.sh. Where that part is empty, a dot name, or holds a backslash
    // or NUL, the name is built from the version instead. Slashes in the version become dashes
    // there: ../../1.3 gives ..-..-1.3, which is a plain file name and no longer climbs out of the
    // folder.
    const Row rows[] = {
        { "no path", "/", "1.3.0", "Fennowick-1.3.0.tar.gz" },
        { "a folder address", "/dl/", "1.3.0", "Fennowick-1.3.0.tar.gz" },
        { "dot dot", "/dl/..", "1.3.0", "Fennowick-1.3.0.tar.gz" },
        { "escaped dot dot", "/dl/%2e%2e", "1.3.0", "Fennowick-1.3.0.tar.gz" },
        { "dot", "/dl/.", "1.3.0", "Fennowick-1.3.0.tar.gz" },
        { "an escaped slash keeps only the last name", "/dl/..%2F..%2Fevil.sh", "1.3.0", "evil.sh" },
        { "a backslash", "/dl/..%5C..%5Cevil", "1.3.0", "Fennowick-1.3.0.tar.gz" },
        { "a NUL", "/dl/a%00b.tar.gz", "1.3.0", "Fennowick-1.3.0.tar.gz" },
        { "a version with separators", "/", "../../1.3", "Fennowick-..-..-1.3.tar.gz" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Removes the folder itself and not just its files, so each row also shows that a download
        // works after the folder has gone, and its entries hold that row's file alone.
        ASSERT_TRUE(QDir(fixture.downloads).removeRecursively());
        // The fixture collects shown folders across downloads, so the list is emptied to count
        // this row's alone.
        fixture.shownFolders.clear();
        const auto checker
            = offering(fixture.release(QString::fromLatin1(row.version), 9, QString::fromLatin1(row.path)));
        serveInstaller();
        ASSERT_TRUE(runToEnd(checker->downloadAndShowUpdate()));
        EXPECT_EQ(fixture.downloadedEntries(), QStringList { QString::fromLatin1(row.saved) });
        EXPECT_EQ(downloaded(QString::fromLatin1(row.saved)), fixture.installer);
        EXPECT_EQ(fixture.shownFolders, QStringList { fixture.downloads });
        EXPECT_TRUE(checker->statusMessage()->startsWith(QStringLiteral("Downloaded to ")));
    }
    // Nothing outside the download folder was written.
    EXPECT_EQ(QDir(fixture.folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
        (QStringList { QStringLiteral("Downloads"), QStringLiteral("settings.conf") }));
}

TEST_F(UpdateDownloadTest, OnlyARegularFileOfTheNameIsReplaced)
{
    const QString name = QStringLiteral("Fennowick-1.3.0.tar.gz");
    ASSERT_TRUE(QDir().mkpath(fixture.downloads));
    {
        // The inner scope closes the file, and so flushes it, before the download tries to replace
        // it.
        QFile old(QDir(fixture.downloads).filePath(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older download");
    }
    const auto checker = offering(fixture.release(QStringLiteral("1.3.0"), 9));
    serveInstaller();
    ASSERT_TRUE(runToEnd(checker->downloadAndShowUpdate()));
    EXPECT_EQ(downloaded(name), fixture.installer);

    // A folder or a link of that name stays as it is.
    ASSERT_TRUE(QFile::remove(QDir(fixture.downloads).filePath(name)));
    // The folder gets a subfolder inside, so that removing or emptying it would be noticed and not
    // just replacing it.
    ASSERT_TRUE(QDir(fixture.downloads).mkpath(name + QStringLiteral("/inside")));
    // The checker still holds its offer after the earlier download, so a further installer is
    // enough and no new check is needed.
    serveInstaller();
    ASSERT_TRUE(runToEnd(checker->downloadAndShowUpdate()));
    EXPECT_EQ(checker->statusMessage(),
        QStringLiteral("Download failed: \"%1\" in %2 is not a file, so it was left in place.")
            .arg(name, fixture.downloads));
    EXPECT_TRUE(QFileInfo(QDir(fixture.downloads).filePath(name + QStringLiteral("/inside"))).isDir());
    EXPECT_EQ(fixture.downloadedEntries(), QStringList { name });

    ASSERT_TRUE(QDir(QDir(fixture.downloads).filePath(name)).removeRecursively());
    // The link's target is never created. If the download wrote through the link, the file would
    // appear there, which the later check for its absence would catch.
    const QString target = fixture.folder.filePath(QStringLiteral("target"));
    ASSERT_TRUE(QFile::link(target, QDir(fixture.downloads).filePath(name)));
    serveInstaller();
    ASSERT_TRUE(runToEnd(checker->downloadAndShowUpdate()));
    EXPECT_TRUE(
        checker->statusMessage()->endsWith(QStringLiteral("is not a file, so it was left in place.")));
    EXPECT_TRUE(QFileInfo(QDir(fixture.downloads).filePath(name)).isSymLink());
    EXPECT_FALSE(QFile::exists(target));
    // Three downloads ran but the folder was shown once: the two that failed must not open it.
    EXPECT_EQ(fixture.shownFolders, QStringList { fixture.downloads });
}

TEST_F(UpdateDownloadTest, OnlyHttpsAndASuccessStatusAreAccepted)
{
    {
        SCOPED_TRACE("plain http");
        FennowickReleaseManifest release = fixture.release(QStringLiteral("1.3.0"), 9);
        release.downloadURL = QStringLiteral("http://198.18.0.1/Fennowick-1.3.0.tar.gz");
        const auto checker = offering(release);
        // The address is refused before any request, as the unchanged count confirms. The decoder
        // does accept it, since offering a release with this address succeeds.
        const qsizetype before = fixture.server.requests().size();
        ASSERT_TRUE(runToEnd(checker->downloadAndShowUpdate()));
        EXPECT_EQ(checker->statusMessage(),
            QStringLiteral("Download failed: The installer's address is not an https address."));
        EXPECT_EQ(fixture.server.requests().size(), before);
    }
    {
        SCOPED_TRACE("status 404");
        const auto checker = offering(fixture.release(QStringLiteral("1.3.0"), 9));
        serveInstaller(404);
        ASSERT_TRUE(runToEnd(checker->downloadAndShowUpdate()));
        EXPECT_EQ(
            checker->statusMessage(), QStringLiteral("Download failed: The server answered with HTTP 404."));
    }
    {
        SCOPED_TRACE("a redirect to plain http elsewhere");
        const auto checker = offering(fixture.release(QStringLiteral("1.3.0"), 9));
        // The first address is acceptable and only the redirect leads to plain http on a host that
        // is not loopback, so the same rule has to be applied to redirect targets too.
        fixture.server.enqueue(ScriptedHttpResponse {
            302, {}, { { "Location", "http://198.18.0.1/Fennowick-1.3.0.tar.gz" } }, false });
        ASSERT_TRUE(runToEnd(checker->downloadAndShowUpdate()));
        EXPECT_EQ(checker->statusMessage(),
            QStringLiteral(
                "Download failed: The server redirected the request to an address that is not https."));
    }
    {
        SCOPED_TRACE("a redirect within the allowed addresses");
        const auto checker = offering(fixture.release(QStringLiteral("1.3.0"), 9));
        // A relative Location is resolved against the address that sent it, so the request stays
        // on the loopback server, and the installer queued next answers it.
        fixture.server.enqueue(
            ScriptedHttpResponse { 302, {}, { { "Location", "/mirror/Fennowick.tar.gz" } }, false });
        serveInstaller();
        ASSERT_TRUE(runToEnd(checker->downloadAndShowUpdate()));
        EXPECT_EQ(fixture.server.lastRequest().target, "/mirror/Fennowick.tar.gz");
        // The file is named after the address in the release, not after the redirect's last part,
        // Fennowick.tar.gz.
        EXPECT_EQ(downloaded(QStringLiteral("Fennowick-1.3.0.tar.gz")), fixture.installer);
    }
    // The blocks share one download folder. The single entry comes from the last block, so the
    // three refused downloads left no files.
    EXPECT_EQ(fixture.downloadedEntries(), QStringList { QStringLiteral("Fennowick-1.3.0.tar.gz") });
}

TEST_F(UpdateDownloadTest, ADownloadAskedForWhileOneRunsStartsNothing)
{
    const auto checker = offering(fixture.release(QStringLiteral("1.3.0"), 9));
    const qsizetype before = fixture.server.requests().size();
    // An open response without a body holds the first download in progress while the second is
    // asked for.
    fixture.server.enqueue(ScriptedHttpResponse { 200, {}, {}, true });
    QCoro::Task<> first = checker->downloadAndShowUpdate();
    ASSERT_TRUE(fixture.server.waitForStreams(1));
    EXPECT_TRUE(checker->isDownloading());
    ASSERT_TRUE(runToEnd(checker->downloadAndShowUpdate()));
    EXPECT_TRUE(checker->isDownloading());

    // The body arrives in two pieces, the first 1000 bytes and then the rest, so the saved file
    // also shows that pieces are joined in order.
    fixture.server.sendChunk(0, fixture.installer.left(1000));
    fixture.server.sendChunk(0, fixture.installer.mid(1000));
    fixture.server.finishStream(0);
    ASSERT_TRUE(runToEnd(std::move(first)));
    EXPECT_EQ(fixture.server.requests().size() - before, 1);
    EXPECT_EQ(downloaded(QStringLiteral("Fennowick-1.3.0.tar.gz")), fixture.installer);
}

TEST_F(UpdateDownloadTest, NothingHappensWithoutAnOfferOrWithAnAddressThatDoesNotParse)
{
    // No check has run on this checker, so it has no offer and the download returns without a
    // signal or a status text.
    const auto checker = fixture.makeChecker();
    QSignalSpy downloading(checker.get(), &UpdateChecker::isDownloadingChanged);
    ASSERT_TRUE(runToEnd(checker->downloadAndShowUpdate()));

    FennowickReleaseManifest release = fixture.release(QStringLiteral("1.3.0"), 9);
    // The space in the host makes the address unparsable. The feed still decodes, because the
    // manifest keeps the address as plain text, so the release is offered and the problem appears
    // only at download time.
    release.downloadURL = QStringLiteral("https://exa mple.org/f.tar.gz");
    const auto offered = offering(release);
    // Remembers the text from the check. Unlike a refused http address, which reports "Download
    // failed", an address that does not parse leaves this text as it was.
    const auto status = offered->statusMessage();
    QSignalSpy offeredDownloading(offered.get(), &UpdateChecker::isDownloadingChanged);
    ASSERT_TRUE(runToEnd(offered->downloadAndShowUpdate()));

    EXPECT_TRUE(downloading.isEmpty());
    EXPECT_TRUE(offeredDownloading.isEmpty());
    EXPECT_EQ(checker->statusMessage(), std::nullopt);
    EXPECT_EQ(offered->statusMessage(), status);
}

}  // namespace
}  // namespace kaplo
