/*
 * Checks the update sheet against a checker that talks to a scripted release feed. A test queues
 * what the server will answer, runs a check or clicks a button, and compares the sheet's visible
 * text and buttons with what that state should show. Replies that are held open let a test look at
 * the sheet halfway through a check or download before it finishes the stream. The checker's show
 * flag is shared by the sheet, which clears it on closing, and by the main window's host, which
 * presents a sheet while it is set.
 */
#include "Views/Shell/UpdateCheckerSheet.h"

#include "Views/Shell/MainWindowSheets.h"
#include "support/MailStoreHarness.h"
#include "support/UpdateFeedFixture.h"
#include "support/gui/Screenshots.h"
#include "support/gui/WindowActivation.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::runToEnd;
using test::ScriptedHttpResponse;

// What a person reads on the sheet, the visible parts only.
struct SheetText {
    QString symbol;
    QString title;
    QString installed;
    QString releaseVersion;  // empty without the release box
    QString notes;
    QString downloadOutcome;
    QString status;
    QString busy;
    QStringList buttons;  // the visible buttons, "(disabled)" after a disabled one
};

class UpdateCheckerSheetTest : public ::testing::Test {
protected:
    // The sheet is built on the checker, and the checker on the fixture's feed, so they are made
    // in this order. No feed reply is set up yet; a test does that before its first check.
    void SetUp() override
    {
        checker = fixture.makeChecker();
        sheet = std::make_unique<UpdateCheckerSheet>(*checker);
    }

    // A missing label is recorded as a failure under its name and null is returned, so the test
    // goes on; visibleText then gives an empty string.
    [[nodiscard]] QLabel* label(const char* name) const
    {
        auto* found = sheet->findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The label's text while it shows, else nothing.
    [[nodiscard]] QString visibleText(const char* name) const
    {
        // isVisibleTo asks whether the label would show if the sheet did, so the answer does not
        // depend on the sheet being on screen. A hidden label that still holds old text reads as
        // empty.
        const QLabel* found = label(name);
        return found != nullptr && found->isVisibleTo(sheet.get()) ? found->text() : QString();
    }
    [[nodiscard]] QPushButton* button(const QString& text) const
    {
        for (QPushButton* candidate : sheet->findChildren<QPushButton*>()) {
            // Button texts carry a doubled ampersand so that Qt does not take it for a mnemonic.
            // Undoing that lets tests write "Download & Show in Folder" as a person reads it;
            // text() returns a copy, so the button itself is unchanged.
            if (candidate->text().replace(QStringLiteral("&&"), QStringLiteral("&")) == text)
                return candidate;
        }
        return nullptr;
    }
    [[nodiscard]] SheetText read() const
    {
        SheetText text { label("symbol")->property("symbol").toString(), visibleText("title"),
            visibleText("installed"), visibleText("releaseVersion"), visibleText("notes"),
            visibleText("downloadOutcome"), visibleText("status"), visibleText("busy"), {} };
        for (const QPushButton* candidate : sheet->findChildren<QPushButton*>()) {
            if (candidate->isVisibleTo(sheet.get())) {
                text.buttons.append(candidate->text().replace(QStringLiteral("&&"), QStringLiteral("&"))
                    + (candidate->isEnabled() ? QString() : QStringLiteral(" (disabled)")));
            }
        }
        return text;
    }
    // Leaves the checker with a finished check and a release to offer: 1.3.0 (Build 9) against the
    // installed 1.2.0 (Build 7). The feed has to be served before the check starts, as the check
    // fetches it.
    void offer(const QString& notes = QStringLiteral("Faster search.\nFewer clicks."))
    {
        FennowickReleaseManifest release = fixture.release(QStringLiteral("1.3.0"), 9);
        release.releaseNotes = notes;
        fixture.serveFeed(release);
        ASSERT_TRUE(runToEnd(checker->checkForUpdates(true)));
    }
    // Queues an empty 200 reply that stays open until the test calls finishStream, which keeps the
    // checker busy for as long as the test needs. It must be queued before the click that sends
    // the request.
    void holdNextReply() { fixture.server.enqueue(ScriptedHttpResponse { 200, {}, {}, true }); }

    // Destroyed in reverse order: the sheet goes before the checker it refers to, and the checker
    // before the fixture that serves it.
    test::UpdateFeedFixture fixture;
    std::unique_ptr<UpdateChecker> checker;
    std::unique_ptr<UpdateCheckerSheet> sheet;
};

TEST_F(UpdateCheckerSheetTest, AReleaseOnOfferShowsItsBoxAndTheDownloadButton)
{
    offer();
    sheet->show();
    const SheetText text = read();
    EXPECT_EQ(text.symbol, QStringLiteral("arrow.down.circle.fill"));
    EXPECT_EQ(text.title, QStringLiteral("Update Available"));
    EXPECT_EQ(text.installed, QStringLiteral("Installed: v1.2.0 (Build 7)"));
    EXPECT_EQ(text.releaseVersion, QStringLiteral("Version 1.3.0 (Build 9)"));
    EXPECT_EQ(text.notes, QStringLiteral("Faster search.\nFewer clicks."));
    EXPECT_EQ(text.status, QString());
    EXPECT_EQ(text.busy, QString());
    EXPECT_EQ(
        text.buttons, (QStringList { QStringLiteral("Close"), QStringLiteral("Download & Show in Folder") }));
    // Plain text keeps markup in a feed's notes from being rendered as rich text.
    EXPECT_EQ(label("notes")->textFormat(), Qt::PlainText);
    test::saveScreenshot(*sheet, QStringLiteral("update-sheet-offer"));
    EXPECT_EQ(sheet->width(), 440);
}

TEST_F(UpdateCheckerSheetTest, UpToDateAndCheckingStates)
{
    // An offer comes first so that the second check has something to take away: the release box
    // must disappear once the feed names the installed version.
    offer();
    fixture.serveFeed(fixture.release(QStringLiteral("1.2.0"), 7));
    ASSERT_TRUE(runToEnd(checker->checkForUpdates(true)));
    sheet->show();
    SheetText text = read();
    EXPECT_EQ(text.symbol, QStringLiteral("checkmark.seal.fill"));
    EXPECT_EQ(text.title, QStringLiteral("Fennowick Updates"));
    EXPECT_EQ(text.releaseVersion, QString());
    EXPECT_EQ(text.status, QStringLiteral("Fennowick 1.2.0 (Build 7) is up to date."));
    EXPECT_EQ(text.buttons, (QStringList { QStringLiteral("Close"), QStringLiteral("Check Again") }));
    test::saveScreenshot(*sheet, QStringLiteral("update-sheet-up-to-date"));

    holdNextReply();
    QTest::mouseClick(button(QStringLiteral("Check Again")), Qt::LeftButton);
    // The click only starts the request. Waiting until the server holds the stream makes sure the
    // sheet is read while the check is in progress.
    ASSERT_TRUE(fixture.server.waitForStreams(1));
    text = read();
    EXPECT_EQ(text.status, QString());
    EXPECT_EQ(text.busy, QStringLiteral("Checking release feed…"));
    EXPECT_EQ(
        text.buttons, (QStringList { QStringLiteral("Close"), QStringLiteral("Check Again (disabled)") }));
    test::saveScreenshot(*sheet, QStringLiteral("update-sheet-checking"));

    // The held reply ends with an empty body, which holds no release, so this check fails despite
    // its status of 200.
    fixture.server.finishStream(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !checker->isChecking(); }));
    text = read();
    // Only the prefix is compared, since the rest is the reason for the failure.
    EXPECT_TRUE(text.status.startsWith(QStringLiteral("Could not check for updates: ")))
        << text.status.toStdString();
    EXPECT_EQ(text.busy, QString());
    EXPECT_EQ(text.symbol, QStringLiteral("exclamationmark.triangle.fill")) << "no success seal on a failure";
    test::saveScreenshot(*sheet, QStringLiteral("update-sheet-check-failed"));
}

// A feed without a checksum still offers the release and says where to get it; only the download,
// which could not verify the installer, is not offered.
TEST_F(UpdateCheckerSheetTest, AReleaseWithoutAChecksumSaysWhereToGetIt)
{
    FennowickReleaseManifest release = fixture.release(QStringLiteral("1.3.0"), 9);
    // The version is still newer than the installed one, so the offer stands and only the button
    // list shrinks to Close.
    release.sha256.reset();
    fixture.serveFeed(release);
    ASSERT_TRUE(runToEnd(checker->checkForUpdates(true)));
    sheet->show();
    const SheetText text = read();
    EXPECT_EQ(text.title, QStringLiteral("Update Available"));
    EXPECT_EQ(text.releaseVersion, QStringLiteral("Version 1.3.0 (Build 9)"));
    EXPECT_EQ(visibleText("getFrom"), QStringLiteral("Download it from: ") + release.downloadURL);
    EXPECT_EQ(text.buttons, (QStringList { QStringLiteral("Close") }));
    test::saveScreenshot(*sheet, QStringLiteral("update-sheet-no-checksum"));
}

// A download's outcome shows under the release box; a failed check keeps the offer and its text stays
// hidden.
TEST_F(UpdateCheckerSheetTest, ADownloadsOutcomeShowsUnderTheReleaseBox)
{
    offer();
    sheet->show();
    holdNextReply();
    QTest::mouseClick(button(QStringLiteral("Download & Show in Folder")), Qt::LeftButton);
    ASSERT_TRUE(fixture.server.waitForStreams(1));
    SheetText text = read();
    EXPECT_EQ(text.busy, QStringLiteral("Downloading installer…"));
    EXPECT_EQ(text.buttons,
        (QStringList { QStringLiteral("Close"), QStringLiteral("Download & Show in Folder (disabled)") }));
    test::saveScreenshot(*sheet, QStringLiteral("update-sheet-downloading"));

    // These bytes are not what the feed's checksum was made from, so the download completes and
    // then fails verification.
    fixture.server.sendChunk(0, "not the installer");
    fixture.server.finishStream(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !checker->isDownloading(); }));
    text = read();
    EXPECT_EQ(text.releaseVersion, QStringLiteral("Version 1.3.0 (Build 9)"));
    EXPECT_EQ(text.downloadOutcome,
        QStringLiteral("Download failed: The installer's SHA-256 checksum does not match the release feed."));
    EXPECT_EQ(text.status, QString());
    test::saveScreenshot(*sheet, QStringLiteral("update-sheet-download-failed"));

    // A failing check after an offer: the release stays on the sheet, the earlier download's
    // outcome is cleared, and the failure is not put in the status line.
    fixture.server.enqueue(ScriptedHttpResponse::json(404, "{}"));
    ASSERT_TRUE(runToEnd(checker->checkForUpdates(true)));
    text = read();
    EXPECT_EQ(text.title, QStringLiteral("Update Available"));
    EXPECT_EQ(text.downloadOutcome, QString());
    EXPECT_EQ(text.status, QString());
    EXPECT_EQ(
        text.buttons, (QStringList { QStringLiteral("Close"), QStringLiteral("Download & Show in Folder") }));
}

TEST_F(UpdateCheckerSheetTest, LongNotesScrollInsideABoundedBox)
{
    QStringList lines;
    for (int i = 1; i <= 60; ++i)
        lines.append(QStringLiteral("Change %1: <b>not bold</b>, plain text as written.").arg(i));
    // Sixty lines are far more than the box can show, so its height must stop at the maximum while
    // the label keeps the full text.
    offer(lines.join(u'\n'));
    const QImage picture = test::saveScreenshot(*sheet, QStringLiteral("update-sheet-long-notes"));
    // The picture is in device pixels, so it is divided by the ratio: on a display with ratio 2,
    // 880 pixels make the expected 440.
    EXPECT_EQ(picture.width() / picture.devicePixelRatio(), 440);
    const auto* scroll = sheet->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->height(), UpdateCheckerSheet::maximumNotesHeight);
    EXPECT_LT(sheet->height(), 480);
    EXPECT_EQ(read().notes, lines.join(u'\n'));
}

TEST_F(UpdateCheckerSheetTest, ReturnPressesNoButtonAndEscapeCloses)
{
    fixture.serveFeed(fixture.release(QStringLiteral("1.2.0"), 7));
    ASSERT_TRUE(runToEnd(checker->checkForUpdates(true)));
    // The check raised the flag even though no newer release was found. Asserting it here gives
    // meaning to the later check that Escape clears it.
    ASSERT_TRUE(checker->showUpdateSheet());
    sheet->show();
    // Key presses and focus need an active window.
    ASSERT_TRUE(test::activateWindow(*sheet));
    // Return is sent both to the sheet and straight to the focused button. The request count is
    // compared as well as isChecking, because a quick check could have started and ended within
    // the wait.
    const qsizetype requests = fixture.server.requests().size();
    button(QStringLiteral("Check Again"))->setFocus();
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    QTest::keyClick(button(QStringLiteral("Check Again")), Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_FALSE(checker->isChecking());
    EXPECT_EQ(fixture.server.requests().size(), requests);
    EXPECT_TRUE(sheet->isVisible());

    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(checker->showUpdateSheet());

    // Closing cleared the flag, so it is raised again by hand; otherwise the last expectation
    // would hold without the Close button doing anything.
    checker->setShowUpdateSheet(true);
    sheet->show();
    QTest::mouseClick(button(QStringLiteral("Close")), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(checker->showUpdateSheet());
}

// The main window presents the sheet while the checker asks for it, and closing it resets the flag.
TEST_F(UpdateCheckerSheetTest, TheMainWindowPresentsTheSheetTheCheckerRaises)
{
    test::MailStoreHarness harness;
    QMainWindow window;
    window.resize(900, 600);
    window.show();
    // The host presents a sheet of its own, not the fixture's, though both work on the same
    // checker. It is declared last so that it is destroyed before the window and store it uses.
    const MainWindowSheetsHost host(harness.store(), window, { updateCheckerSheet(*checker) });
    // Pending events are processed first so that the host can act on a changed flag. The result is
    // null when no sheet is up or when the current one is of another type.
    const auto shown = [&] {
        QApplication::processEvents();
        return qobject_cast<UpdateCheckerSheet*>(host.currentSheet());
    };
    EXPECT_EQ(shown(), nullptr);

    offer();
    UpdateCheckerSheet* presented = shown();
    ASSERT_NE(presented, nullptr);
    EXPECT_TRUE(presented->isVisible());
    QTest::keyClick(presented, Qt::Key_Escape);
    EXPECT_FALSE(checker->showUpdateSheet());
    EXPECT_EQ(shown(), nullptr);

    // The flag alone drives the host here, with no new check: raising it brings the sheet back,
    // and lowering it takes the sheet away without a key press or click.
    checker->setShowUpdateSheet(true);
    ASSERT_NE(shown(), nullptr);
    checker->setShowUpdateSheet(false);
    EXPECT_EQ(shown(), nullptr);
}

}  // namespace
}  // namespace kaplo
