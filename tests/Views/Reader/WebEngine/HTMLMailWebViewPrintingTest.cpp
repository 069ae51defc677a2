/*
 * Drives a real web view through print and PDF export requests, with recording dialogs standing in
 * for the user. A test applies descriptions holding the mail's HTML, a print counter and an export
 * counter; a raised counter is what asks for output. Results come back asynchronously, so the
 * tests wait on signals, files or recorded dialog calls before checking them. The last two tests
 * bypass the view and run export jobs that need no visible message.
 */
#include "Views/Reader/HTMLMailWebView.h"
#include "Views/Reader/MailPage.h"
#include "Views/Reader/MailPrinting.h"

#include "Views/Reader/MailViewTestSupport.h"
#include "support/QtPrinting.h"
#include "support/gui/Screenshots.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::plainTextOf;
using Description = HTMLMailWebView::Description;

// Looks only at the five-byte PDF signature. A missing or still empty file gives false, so this
// can also be polled while a print is running.
bool isPDFFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

class HTMLMailWebViewPrintingTest : public ::testing::Test {
protected:
    // A failed assertion here makes GoogleTest skip the test body, so no test runs without its
    // temporary directory or an exposed window.
    void SetUp() override
    {
        ASSERT_TRUE(files.isValid());
        view.resize(700, 500);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    [[nodiscard]] bool applyAndWait(const Description& description)
    {
        // The spy has to exist before apply(), or an early signal would be missed. The result says
        // that loading ended in time, not that it succeeded, because the signal's own flag is not
        // read.
        QSignalSpy finished(view.page(), &QWebEnginePage::loadFinished);
        view.apply(description);
        return finished.wait(60000);
    }

    QTemporaryDir files;
    // Declared before the view because the view's initializer uses it; members are initialized in
    // declaration order.
    std::shared_ptr<test::RecordingDialogs> dialogs = std::make_shared<test::RecordingDialogs>();
    HTMLMailWebView view { std::make_shared<test::RecordingUrlOpener>(), dialogs };
};

TEST_F(HTMLMailWebViewPrintingTest, EqualDescriptionsLoadOnceAndTheFirstCountersAreOnlyRecorded)
{
    QSignalSpy started(view.page(), &QWebEnginePage::loadStarted);
    // Both counters start above zero, at 3 and 2, yet no dialog may open: the first description
    // only sets the values that later ones are compared with.
    const Description first { QStringLiteral("<p>Quarterly figures</p>"), false, 3, 2,
        QStringLiteral("Q.pdf"), {} };
    ASSERT_TRUE(applyAndWait(first));
    view.apply(first);
    // Gives a wrongly started second load time to show up before the count is checked.
    QTest::qWait(300);
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(dialogs->printDialogs, 0);
    EXPECT_TRUE(dialogs->offeredNames.isEmpty());
    EXPECT_TRUE(plainTextOf(*view.page()).contains(QStringLiteral("Quarterly figures")));
    test::saveScreenshot(view, QStringLiteral("html-mail-view-fragment"));

    // Going from 3 to 4 opens one dialog, and applying 4 again opens none. The HTML is unchanged,
    // so the load count stays at 1.
    Description printAgain = first;
    printAgain.printRequestID = 4;
    view.apply(printAgain);
    view.apply(printAgain);
    EXPECT_EQ(dialogs->printDialogs, 1);
    EXPECT_EQ(started.size(), 1);
}

TEST_F(HTMLMailWebViewPrintingTest, BigMailShowsAndAMessageChosenWhileItIsPreparedWins)
{
    // Each line is 30 characters, so the loop stops after 100,000 of them. That is beyond the 2 MB
    // that QWebEnginePage::setHtml() can display.
    QString big;
    while (big.size() < 3'000'000)
        big += QStringLiteral("<p>A line of a long mail.</p>\n");
    view.apply({ big + QStringLiteral("<p>END-OF-FIRST</p>"), false, 0, 0, {}, {} });
    // Applied without returning to the event loop, so the short reply overtakes the big mail
    // before it.
    view.apply({ QStringLiteral("<p>Short reply</p>"), false, 0, 0, {}, {} });
    ASSERT_TRUE(QTest::qWaitFor([&] { return plainTextOf(*view.page()).contains(u"Short reply"); }, 180000));
    // Leaves time for a late result of the big mail to replace the reply, which the next check
    // would catch.
    QTest::qWait(500);
    EXPECT_FALSE(plainTextOf(*view.page()).contains(u"END-OF-FIRST"));

    view.apply({ big + QStringLiteral("<p>END-OF-SECOND</p>"), false, 0, 0, {}, {} });
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return plainTextOf(*view.page()).contains(u"END-OF-SECOND"); }, 180000));
}

TEST_F(HTMLMailWebViewPrintingTest, APrintArrivingWithTheNextMessagePrintsTheShownPage)
{
    const QString printed = files.filePath(QStringLiteral("printed.pdf"));
    dialogs->printTo = printed;
    ASSERT_TRUE(applyAndWait({ QStringLiteral("<p>Old message</p>"), false, 0, 0, {}, {} }));
    // Both handlers are connected after the old message has loaded, so its own load adds no event.
    QStringList events;
    QObject::connect(
        &view, &QWebEngineView::printFinished, [&](bool ok) { events.append(ok ? "printed" : "failed"); });
    QObject::connect(view.page(), &QWebEnginePage::loadStarted, [&] { events.append("next message loads"); });
    // New HTML and a print counter raised from 0 to 1 arrive together. The print must finish
    // before the new load begins, or the paper would show the wrong message.
    view.apply({ QStringLiteral("<p>New message</p>"), false, 1, 0, {}, {} });
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() >= 2; }, 60000))
        << events.join(u',').toStdString();
    EXPECT_EQ(events, (QStringList { "printed", "next message loads" }));
    EXPECT_TRUE(isPDFFile(printed));
    ASSERT_TRUE(QTest::qWaitFor([&] { return plainTextOf(*view.page()).contains(u"New message"); }, 10000));
}

TEST_F(HTMLMailWebViewPrintingTest, PDFExportOffersTheNameAndWritesOnlyWhenConfirmed)
{
    // This first description records export counter 0; the 1, 2 and 3 below each count as a new
    // request.
    ASSERT_TRUE(
        applyAndWait({ QStringLiteral("<p>Invoice</p>"), false, 0, 0, QStringLiteral("Invoice.PDF"), {} }));
    // Cancelled: nothing is written; a later request opens the dialog again.
    view.apply({ QStringLiteral("<p>Invoice</p>"), false, 0, 1, QStringLiteral("Invoice.PDF"), {} });
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs->offeredNames.size() == 1; }, 60000));
    // The suffix check is case-sensitive: Invoice.PDF gains a second ending, while Invoice.pdf
    // further down is offered unchanged.
    EXPECT_EQ(dialogs->offeredNames.constFirst(), QStringLiteral("Invoice.PDF.pdf"));
    EXPECT_EQ(dialogs->filters.constFirst(), QStringLiteral("PDF (*.pdf)"));
    EXPECT_TRUE(QDir(files.path()).isEmpty());

    const QString saved = files.filePath(QStringLiteral("Invoice.pdf"));
    dialogs->saveTo = saved;
    view.apply({ QStringLiteral("<p>Invoice</p>"), false, 0, 2, QStringLiteral("Invoice.pdf"), {} });
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(saved); }, 60000));
    EXPECT_EQ(dialogs->offeredNames.constLast(), QStringLiteral("Invoice.pdf"));
    EXPECT_TRUE(isPDFFile(saved));
    EXPECT_TRUE(dialogs->messages.isEmpty());

    // A place nothing can be written (not even by root): the user is told which file failed and why.
    dialogs->saveTo = QStringLiteral("/proc/fennowick-pdf/Invoice.pdf");
    view.apply({ QStringLiteral("<p>Invoice</p>"), false, 0, 3, QStringLiteral("Invoice.pdf"), {} });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs->messages.isEmpty(); }, 60000));
    // Only the start is compared, since the reason after the colon comes from the failure itself.
    EXPECT_TRUE(dialogs->messages.constFirst().startsWith(
        QStringLiteral("PDF Not Saved: Could not save “Invoice.pdf” in /proc/fennowick-pdf: ")))
        << dialogs->messages.constFirst().toStdString();
}

TEST_F(HTMLMailWebViewPrintingTest, PlainTextMessagesExportFromAHiddenPage)
{
    const QString saved = files.filePath(QStringLiteral("note.pdf"));
    dialogs->saveTo = saved;
    // The empty subject makes the offered name fall back to Correspondence.pdf. The flag true
    // selects export; false in the second call selects printing.
    exportOrPrintPlainText(QStringLiteral("Line one\nLine two"), QString(), QStringLiteral("ann@example.com"),
        QStringLiteral("Mar 3, 2026 at 9:41"), true, dialogs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(saved); }, 60000));
    EXPECT_EQ(dialogs->offeredNames, QStringList { QStringLiteral("Correspondence.pdf") });
    EXPECT_TRUE(isPDFFile(saved));

    const QString printed = files.filePath(QStringLiteral("printed.pdf"));
    dialogs->printTo = printed;
    exportOrPrintPlainText(QStringLiteral("Body"), QStringLiteral("Subject"),
        QStringLiteral("ann@example.com"), QStringLiteral("Mar 3, 2026 at 9:41"), false, dialogs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isPDFFile(printed); }, 60000));
    // Still one after both calls, so the export did not open a print dialog.
    EXPECT_EQ(dialogs->printDialogs, 1);
}

TEST_F(HTMLMailWebViewPrintingTest, AnExportJobWhosePageNeverLoadsEndsWithNothingShown)
{
    // One millisecond is too short for the page to load, so the job gives up. The QPointer turns
    // null once the job is destroyed, which is how the test sees its end without owning it.
    const QPointer<ExportJob> job = ExportJob::start(QStringLiteral("<p>never seen</p>"), true,
        QStringLiteral("x.pdf"), dialogs, std::chrono::milliseconds(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return job.isNull(); }, 5000));
    // A load finishing after the timeout must not open a dialog either.
    QTest::qWait(300);
    EXPECT_TRUE(dialogs->offeredNames.isEmpty());
    EXPECT_EQ(dialogs->printDialogs, 0);
}

}  // namespace
}  // namespace kaplo
