/*
 * Opens the first HTML message in a running main window and films the screen meanwhile, to catch
 * the window turning black while it is made anew. The message goes through the database and the
 * store into the list, where a real click opens it. Screen grabs are collected until the body is
 * readable and a minimum time has passed, then every frame is tested for blackness. The frames are
 * also saved as one contact sheet.
 */
#include "Views/Shell/MainMailWindow.h"

#include "Views/Desk/MessageListModel.h"
#include "Views/Desk/MessageListView.h"
#include "Views/Reader/HTMLMailWebView.h"
#include "Views/Reader/MailViewTestSupport.h"
#include "Views/Reader/MessageDetailView.h"
#include "Views/Reader/MessageReaderPane.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/gui/MainWindowStartup.h"
#include "support/gui/Screenshots.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

// Whether nearly all of a picture is black, as a window is while it is made anew.
bool isBlack(const QImage& frame)
{
    // Shrinking to 160 by 100 gives 16,000 pixels whatever the window's size, so more than 14,400
    // must be dark. The margin lets a few lighter pixels, such as a title bar, remain in a black
    // frame.
    const QImage small = frame.scaled(160, 100).convertToFormat(QImage::Format_RGB32);
    int dark = 0;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x)
            dark += qGray(small.pixel(x, y)) < 24 ? 1 : 0;
    }
    return dark > small.width() * small.height() * 9 / 10;
}

// The frames side by side, four a row, for a person to look at.
QImage contactSheet(const QList<QImage>& frames)
{
    const QSize cell(315, 200);
    const int columns = 4;
    // Rounds up: 5 frames give (5 + 3) / 4 = 2 rows. With no frames, one blank row is still drawn,
    // since an image of zero height would be null.
    const int rows = int((frames.size() + columns - 1) / columns);
    QImage sheet(cell.width() * columns, cell.height() * std::max(rows, 1), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    // Index 5 lands in column 1 of row 1, at (315, 200). Each frame is stretched to its cell, so
    // proportions may change.
    for (int index = 0; index < frames.size(); ++index)
        painter.drawImage(
            QRect(QPoint(index % columns * cell.width(), index / columns * cell.height()), cell),
            frames.at(index));
    return sheet;
}

// What the screen shows of the window, grabbed from the display rather than drawn by the window:
// a window being made anew shows there, not in its own drawing.
QImage screenFrame(const QWidget& window)
{
    const QRect area = window.frameGeometry();
    return window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

TEST(MainWindowFirstHTMLMessageTest, TheWindowNeverGoesBlackWhileTheFirstHTMLMessageOpens)
{
    test::MailStoreHarness harness;
    MailStore& store = harness.store();
    MainMailWindow window { store };
    // Stops this test if the helper fails fatally, which by itself would only end the helper.
    ASSERT_NO_FATAL_FAILURE(test::showAfterStartUp(window, store));

    const QUuid accountID = QUuid::createUuid();
    harness.database().saveAccount(fixtures::account(accountID));
    EmailMessage letter = fixtures::message(accountID, QStringLiteral("INBOX"), 7,
        QStringLiteral("Spring programme"), QStringLiteral("club@example.com"), 1'760'000'000);
    letter.isRead = true;
    letter.bodyLoaded = true;
    // With no text body, the HTML is the only body the reader can show.
    letter.textBody.reset();
    letter.htmlBody = QStringLiteral("<h1>Spring programme</h1><p>FIRST-HTML-BODY: walks every Sunday.</p>");
    harness.database().upsertMessages({ letter }, CorrespondenceEnvironment::reception);
    store.setAccounts(harness.database().loadAccounts());
    store.navigate(SidebarDestination::reception());
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.messages().size() == 1; }, 10000));
    auto* list = window.findChild<MessageListView*>();
    ASSERT_NE(list, nullptr);
    const std::optional<int> row = list->model().row(letter.id());
    ASSERT_TRUE(row);
    // Lets the window settle so that frame 0 shows it as it was before the click.
    QTest::qWait(300);
    QList<QImage> frames { screenFrame(window) };

    const QModelIndex index = list->model().index(*row, 0);
    QTest::mouseClick(list->list().viewport(), Qt::LeftButton, {}, list->list().visualRect(index).center());
    auto* reader = window.findChild<MessageDetailView*>();
    // The pane is tested first because the later conditions reach through it. Loading must be over
    // and the view visible before the text counts as shown.
    const auto bodyShown = [&] {
        return reader->pane() && !reader->pane()->htmlView()->page()->isLoading()
            && reader->pane()->htmlView()->isVisible()
            && test::plainTextOf(*reader->pane()->htmlView()->page()).contains(u"FIRST-HTML-BODY");
    };
    // The window was made anew within about two seconds of the click before it was prepared.
    QElapsedTimer watched;
    watched.start();
    bool shown = false;
    // Watches for at least 3 seconds even if the body appears after one, since blackness may come
    // later; without a body it goes on for up to 30 seconds.
    while (watched.elapsed() < 3000 || (!shown && watched.elapsed() < 30000)) {
        frames.append(screenFrame(window));
        shown = shown || bodyShown();
        // qWait keeps the event loop running, without which neither the page nor the window would
        // progress between grabs.
        QTest::qWait(40);
    }
    // Saved ahead of the expectations, so the pictures exist when one fails.
    test::saveScreenshot(contactSheet(frames), QStringLiteral("first-html-message-frames"));
    test::saveScreenshot(frames.constLast(), QStringLiteral("first-html-message-opened"));
    EXPECT_TRUE(shown);
    for (qsizetype frame = 0; frame < frames.size(); ++frame)
        EXPECT_FALSE(isBlack(frames.at(frame)))
            << "frame " << frame << " of " << frames.size() << " is black";
}

}  // namespace
}  // namespace kaplo
