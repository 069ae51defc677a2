#include "Views/Reader/MessageReaderPane.h"
#include "Views/Reader/MessageDetailView.h"

#include "State/MailStore.h"
#include "Views/Reader/AttachmentFiles.h"
#include "Views/Reader/HTMLMailWebView.h"
#include "Views/Reader/MailViewTestSupport.h"
#include "Views/Reader/PlainTextMailView.h"
#include "Views/Reader/WebEngineSandbox.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/QtPrinting.h"
#include "support/gui/AccessibilityBus.h"
#include "support/gui/Screenshots.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

class ReaderPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        account = fixtures::account(QUuid::createUuid());
        // Nothing listens there: the store's server calls fail at once, after its marks have shown.
        account.host = QStringLiteral("127.0.0.1");
        account.port = 1;
        account.security = IMAPSecurityMode::plaintext;
        store().setAccounts({ account });
        view = std::make_unique<MessageDetailView>(store(), AttachmentServices { opener, dialogs, &files });
        view->resize(980, 720);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    MailStore& store() { return harness.store(); }

    [[nodiscard]] EmailMessage mail(quint32 uid, const QString& subject, const QString& text) const
    {
        EmailMessage message = fixtures::message(account.id, QStringLiteral("INBOX"), uid, subject,
            QStringLiteral("sender%1@example.com").arg(uid), 1'760'000'000 + uid * 60);
        message.from
            = { EmailAddress::make(QStringLiteral("Sender %1").arg(uid), message.from.constFirst().address) };
        message.bodyLoaded = true;
        message.textBody = text;
        return message;
    }

    void select(const EmailMessage& message, const QList<EmailMessage>& thread = {})
    {
        store().setSelectedMessageDetail(message);
        store().setSelectedThreadMessages(thread.isEmpty() ? QList<EmailMessage> { message } : thread);
    }

    [[nodiscard]] MessageReaderPane& pane() const { return *view->pane(); }
    template <typename T> [[nodiscard]] T* find(const QString& name) const
    {
        return view->findChild<T*>(name);
    }
    // The HTML view counts as the blank pending page while it covers the previous message's page.
    [[nodiscard]] QString bodyPage() const
    {
        const QWidget* page = find<QStackedWidget>(QStringLiteral("body"))->currentWidget();
        const auto* html = qobject_cast<const HTMLMailWebView*>(page);
        return html && html->isLoadingContent() ? QStringLiteral("pendingBody") : page->objectName();
    }
    [[nodiscard]] QList<QAbstractButton*> chips() const
    {
        return view->findChildren<QAbstractButton*>(QStringLiteral("threadChip"));
    }
    // Whether the named widget is there and shown.
    [[nodiscard]] bool visible(const QString& name) const
    {
        const QWidget* widget = find<QWidget>(name);
        return widget && widget->isVisible();
    }

    test::MailStoreHarness harness;
    IMAPAccount account;
    QTemporaryDir temporary;
    AttachmentFiles files { temporary.path() };
    std::shared_ptr<test::RecordingUrlOpener> opener = std::make_shared<test::RecordingUrlOpener>();
    std::shared_ptr<test::RecordingDialogs> dialogs = std::make_shared<test::RecordingDialogs>();
    std::unique_ptr<MessageDetailView> view;
};

TEST_F(ReaderPaneTest, PlaceholderWithoutSelectionAndAPaneForEachSelection)
{
    EXPECT_EQ(view->currentWidget()->objectName(), QStringLiteral("noSelection"));
    EXPECT_GE(view->minimumWidth(), 420);
    EXPECT_TRUE(view->findChild<QLabel*>() != nullptr);
    test::saveScreenshot(*view, QStringLiteral("reader-no-selection"));
    select(mail(1, QStringLiteral("Quarterly figures"), QStringLiteral("Hello Ann,\nthe figures are in.")));
    ASSERT_NE(view->pane(), nullptr);
    EXPECT_EQ(find<QLabel>(QStringLiteral("subject"))->text(), QStringLiteral("Quarterly figures"));
    EXPECT_EQ(bodyPage(), QStringLiteral("textBody"));
    test::saveScreenshot(*view, QStringLiteral("reader-plain-text"));
    store().setSelectedMessageDetail(std::nullopt);
    EXPECT_EQ(view->currentWidget()->objectName(), QStringLiteral("noSelection"));
}

TEST_F(ReaderPaneTest, ThreadStripPicksSwitchTheContentButNotTheHeader)
{
    const EmailMessage first = mail(1, QStringLiteral("Offer"), QStringLiteral("First text"));
    EmailMessage second = mail(2, QStringLiteral("Re: Offer"), QStringLiteral("Second text"));
    second.htmlBody = QStringLiteral("<p>Second <img src=\"https://tracker.example/p.gif\"></p>");
    second.attachments = { EmailAttachment { QStringLiteral("a"), QStringLiteral("offer.pdf"),
        QStringLiteral("application/pdf"), 52'000, std::nullopt, false, QByteArray("%PDF") } };
    select(first);
    EXPECT_FALSE(visible(QStringLiteral("threadStrip")));
    EXPECT_TRUE(chips().isEmpty());
    select(first, { first, second });
    ASSERT_EQ(chips().size(), 2);
    EXPECT_TRUE(visible(QStringLiteral("threadStrip")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("threadCount"))->text(), QStringLiteral("Thread (2)"));
    EXPECT_FALSE(pane().showsRemoteImagesBanner());
    EXPECT_FALSE(visible(QStringLiteral("attachmentsBar")));

    QTest::mouseClick(chips().at(1), Qt::LeftButton);
    EXPECT_EQ(pane().displayedMessage().id(), second.id());
    EXPECT_TRUE(QTest::qWaitFor([&] { return bodyPage() == QStringLiteral("htmlBody"); }, 30000));
    EXPECT_TRUE(visible(QStringLiteral("remoteImagesBanner")));
    EXPECT_TRUE(visible(QStringLiteral("attachmentsBar")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("attachmentName"))->text(), QStringLiteral("offer.pdf"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("subject"))->text(), QStringLiteral("Offer"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("senderName"))->text(), QStringLiteral("Sender 1"));
    QTest::qWait(500);
    test::saveScreenshot(*view, QStringLiteral("reader-thread-pick"));

    // Reply answers the picked message; the star marks the selected one.
    find<QToolButton>(QStringLiteral("replyButton"))->click();
    ASSERT_TRUE(store().composerContext());
    EXPECT_EQ(store().composerContext()->kind(), MailStore::ComposerContext::Kind::reply);
    EXPECT_EQ(store().composerContext()->message()->id(), second.id());
    find<QToolButton>(QStringLiteral("starButton"))->click();
    EXPECT_EQ(store().selectedMessageDetail()->id(), first.id());
    EXPECT_TRUE(store().selectedMessageDetail()->isFlagged);

    // "Load Images" allows the shown message only.
    find<QPushButton>(QStringLiteral("loadImagesButton"))->click();
    EXPECT_EQ(store().allowRemoteImagesForMessageIDs(), QSet<QString> { second.id() });
    EXPECT_FALSE(visible(QStringLiteral("remoteImagesBanner")));

    // Another selection drops the pick.
    const EmailMessage third = mail(3, QStringLiteral("Other"), QStringLiteral("Third text"));
    select(third);
    EXPECT_EQ(pane().displayedMessage().id(), third.id());
    EXPECT_EQ(bodyPage(), QStringLiteral("textBody"));
}

TEST_F(ReaderPaneTest, AnUnloadedPickThatCannotLoadChangesNothing)
{
    const EmailMessage first = mail(1, QStringLiteral("Offer"), QStringLiteral("First text"));
    EmailMessage orphan = mail(2, QStringLiteral("Re: Offer"), QStringLiteral("never shown"));
    orphan.accountID = QUuid::createUuid();
    orphan.bodyLoaded = false;
    EmailMessage unreachable = mail(3, QStringLiteral("Re: Offer"), QStringLiteral("never shown"));
    unreachable.bodyLoaded = false;
    select(first, { first, orphan, unreachable });
    QTest::mouseClick(chips().at(1), Qt::LeftButton);
    QTest::mouseClick(chips().at(2), Qt::LeftButton);
    QTest::qWait(500);
    EXPECT_EQ(pane().displayedMessage().id(), first.id());
    EXPECT_FALSE(store().bannerError().has_value());
}

TEST_F(ReaderPaneTest, DetailsShowFromThreeRecipientsOrAnyCc)
{
    struct Row {
        const char* name;
        int to;
        int cc;
        bool details;
    };
    const Row rows[]
        = { { "two To", 2, 0, false }, { "three To", 3, 0, true }, { "one Cc only", 0, 1, true } };
    quint32 uid = 10;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EmailMessage message = mail(++uid, QStringLiteral("Team"), QStringLiteral("text"));
        message.to.clear();
        for (int n = 0; n < row.to; ++n)
            message.to.append(EmailAddress::make(
                QStringLiteral("To %1").arg(n), QStringLiteral("to%1@example.com").arg(n)));
        for (int n = 0; n < row.cc; ++n)
            message.cc.append(EmailAddress::make(
                QStringLiteral("Cc %1").arg(n), QStringLiteral("cc%1@example.com").arg(n)));
        select(message);
        EXPECT_EQ(visible(QStringLiteral("detailsButton")), row.details);
        EXPECT_FALSE(visible(QStringLiteral("ccList")));
        if (row.cc > 0) {
            find<QPushButton>(QStringLiteral("detailsButton"))->click();
            EXPECT_TRUE(visible(QStringLiteral("ccList")));
            EXPECT_EQ(
                find<QLabel>(QStringLiteral("ccList"))->text(), QStringLiteral("Cc 0 <cc0@example.com>"));
            EXPECT_EQ(find<QPushButton>(QStringLiteral("detailsButton"))->text(), QStringLiteral("Less"));
        }
    }
}

// A long To line shows whole names only, then how many more there are: "Ann, Bo +78", never a name
// cut in the middle without a cue.
TEST_F(ReaderPaneTest, ALongToLineEndsWithTheCountOfTheNamesLeftOut)
{
    const struct {
        const char* name;
        int count;
        const char* nameStem;
    } rows[] = {
        { "eighty recipients", 80, "Recipient Number " },
        { "one name wider than the line", 2,
            "A Very Long Display Name That Alone Is Wider Than The Whole Line Of Recipients Number " },
    };
    quint32 uid = 40;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EmailMessage message = mail(++uid, QStringLiteral("All hands"), QStringLiteral("text"));
        message.to.clear();
        QStringList names;
        for (int n = 0; n < row.count; ++n) {
            names.append(QString::fromLatin1(row.nameStem) + QString::number(n));
            message.to.append(EmailAddress::make(names.last(), QStringLiteral("r%1@example.com").arg(n)));
        }
        select(message);
        const QString shown = find<QLabel>(QStringLiteral("toList"))->text();
        static const QRegularExpression cue(QStringLiteral(" \\+(\\d+)$"));
        const QRegularExpressionMatch more = cue.match(shown);
        ASSERT_TRUE(more.hasMatch()) << shown.toStdString();
        const QStringList listed = shown.left(more.capturedStart()).split(QStringLiteral(", "));
        EXPECT_EQ(listed.size() + more.captured(1).toInt(), row.count) << shown.toStdString();
        // Whole names, unless the first alone is too wide: then it is cut with an ellipsis.
        for (qsizetype index = 0; index < listed.size(); ++index) {
            if (listed.at(index) != names.at(index)) {
                EXPECT_EQ(listed.size(), 1);
                EXPECT_TRUE(listed.at(index).endsWith(QChar(0x2026))) << listed.at(index).toStdString();
            }
        }
    }
}

TEST_F(ReaderPaneTest, BodyShowsLoadingThenHTMLThenTextThenNothing)
{
    EmailMessage message = mail(1, QStringLiteral("Body"), QStringLiteral("The text"));
    message.bodyLoaded = false;
    store().setIsLoadingBody(true);
    select(message);
    EXPECT_EQ(bodyPage(), QStringLiteral("loadingBody"));
    message.bodyLoaded = true;
    message.htmlBody = QStringLiteral(" \n\t ");
    select(message);
    EXPECT_EQ(bodyPage(), QStringLiteral("textBody"));
    EXPECT_FALSE(pane().showsRemoteImagesBanner());
    // The HTML view shows once its page has loaded the message, not the previous page meanwhile.
    message.htmlBody = QStringLiteral("<p>HTML</p>");
    select(message);
    EXPECT_EQ(bodyPage(), QStringLiteral("pendingBody"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bodyPage() == QStringLiteral("htmlBody"); }, 30000));
    message.htmlBody.reset();
    message.textBody = QStringLiteral("   ");
    select(message);
    EXPECT_EQ(bodyPage(), QStringLiteral("emptyBody"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("emptyDescription"))->text(), message.snippet);
}

// While a message loads, a cover hides the previous message's page; the engine's widget beneath stays
// shown, so that it draws the new message meanwhile. The cover stays on top throughout, also for a
// message allowed remote content, whose page (and the engine's widget for it) is new, and goes when the
// load ends.
TEST_F(ReaderPaneTest, AnHTMLMessageShowsOnceLoadedWithThePreviousPageCoveredMeanwhile)
{
    EmailMessage first = mail(1, QStringLiteral("First"), QStringLiteral("text"));
    first.htmlBody = QStringLiteral("<body style=\"background:#c00000\"><p>First</p></body>");
    select(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bodyPage() == QStringLiteral("htmlBody"); }, 30000));
    auto* html = find<HTMLMailWebView>(QStringLiteral("htmlBody"));
    const auto coverOnTop = [&] {
        const QWidget* top = html->childAt(html->rect().center());
        return top && top->objectName() == QStringLiteral("htmlBodyCover");
    };
    EXPECT_FALSE(coverOnTop());
    for (const bool allowRemote : { false, true }) {
        EmailMessage next = mail(allowRemote ? 3 : 2, QStringLiteral("Next"), QStringLiteral("text"));
        next.htmlBody = QStringLiteral("<p>Next</p>");
        if (allowRemote)
            store().setAllowRemoteImagesForMessageIDs({ next.id() });
        select(next);
        EXPECT_EQ(bodyPage(), QStringLiteral("pendingBody"));
        bool coveredThroughout = true;
        // Looked at on every turn of the event loop until the load ends.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                if (!html->isLoadingContent())
                    return true;
                coveredThroughout = coveredThroughout && coverOnTop();
                return false;
            },
            30000));
        EXPECT_TRUE(coveredThroughout) << "remote content allowed: " << allowRemote;
        EXPECT_FALSE(coverOnTop()) << "remote content allowed: " << allowRemote;
    }
}

// A screen reader reads an HTML message down to its text: the heading, the paragraph and the link are
// on the accessibility bus, under the message's web document. It runs in a session of its own with the
// bus and Qt's bridge on (the "AccessibilityBusWebEngineTests" test); elsewhere it is skipped.
TEST_F(ReaderPaneTest, OnTheAccessibilityBusAnHTMLMessageIsReadDownToItsText)
{
    if (!test::onOwnAccessibilityBus())
        GTEST_SKIP() << "runs on an accessibility bus of its own, as AccessibilityBusWebEngineTests";
    EmailMessage message = mail(1, QStringLiteral("Quarterly figures"), QStringLiteral("text"));
    message.htmlBody = QStringLiteral("<h1>Quarterly figures</h1><p>Revenue rose by nine percent this "
                                      "quarter.</p><p><a href=\"https://example.com/report\">Read the full "
                                      "report</a></p>");
    select(message);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bodyPage() == QStringLiteral("htmlBody"); }, 30000));
    const auto heard = [](const QList<test::BusNode>& nodes, const QString& text) {
        return std::any_of(nodes.cbegin(), nodes.cend(),
            [&](const test::BusNode& node) { return node.name.contains(text) || node.text.contains(text); });
    };
    QList<test::BusNode> nodes;
    QString error;
    // The page's tree reaches the bus a moment after the page has loaded.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            nodes = test::readAccessibilityBus(true, &error);
            return heard(nodes, QStringLiteral("Revenue rose by nine percent"));
        },
        60'000))
        << error.toStdString();
    EXPECT_TRUE(std::any_of(nodes.cbegin(), nodes.cend(), [](const test::BusNode& node) {
        return node.role == QStringLiteral("link")
            && node.name.contains(QStringLiteral("Read the full report"));
    }));
    EXPECT_TRUE(std::any_of(nodes.cbegin(), nodes.cend(), [](const test::BusNode& node) {
        return node.role == QStringLiteral("heading") && node.spokenName().isEmpty() == false;
    }) || heard(nodes, QStringLiteral("Quarterly figures")));
}

// The icon-only buttons have names a screen reader can say; read and star name what they do now.
TEST_F(ReaderPaneTest, ReadButtonFlipsBeforeTheServerAnswers)
{
    EmailMessage message = mail(1, QStringLiteral("Unread"), QStringLiteral("text"));
    message.isRead = false;
    store().setMessages({ message });
    select(message);
    const std::pair<const char*, const char*> names[] = { { "replyButton", "Reply" },
        { "replyAllButton", "Reply All" }, { "forwardButton", "Forward" }, { "readButton", "Mark as Read" },
        { "starButton", "Star Message" }, { "trashButton", "Move to Trash" }, { "moreButton", "More" } };
    for (const auto& [objectName, name] : names)
        EXPECT_EQ(find<QToolButton>(QString::fromLatin1(objectName))->accessibleName(), name) << objectName;
    auto* read = find<QToolButton>(QStringLiteral("readButton"));
    EXPECT_EQ(read->toolTip(), QStringLiteral("Mark as Read (Ctrl+Shift+U)"));
    read->click();
    EXPECT_EQ(read->toolTip(), QStringLiteral("Mark as Unread (Ctrl+Shift+U)"));
    EXPECT_EQ(read->accessibleName(), QStringLiteral("Mark as Unread"));
    EXPECT_TRUE(store().selectedMessageDetail()->isRead);
}

TEST_F(ReaderPaneTest, AnUnquotedRemoteSourceStillShowsTheBanner)
{
    EmailMessage message = mail(1, QStringLiteral("Newsletter"), QStringLiteral("text"));
    message.htmlBody = QStringLiteral("<p>News</p><img src=http://127.0.0.1:9/pixel.gif>");
    ASSERT_FALSE(HTMLMailWebView::containsRemoteResources(*message.htmlBody));
    select(message);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane().showsRemoteImagesBanner(); }, 10000));
    EXPECT_TRUE(visible(QStringLiteral("remoteImagesBanner")));
    test::saveScreenshot(*view, QStringLiteral("reader-remote-images-banner"));
}

// A newsletter's remote images, all refused: the page tells of them once, which redraws the banner
// only (the thread chips are the same widgets before and after), and each image keeps to a small
// placeholder, so that the text after three hundred of them is still near the top.
TEST_F(ReaderPaneTest, ANewsletterWithHundredsOfBlockedImagesRedrawsOnlyTheBannerAndStaysShort)
{
    EmailMessage letter = mail(1, QStringLiteral("Newsletter"), QStringLiteral("text"));
    QString html = QStringLiteral("<html><head></head><body><p>Top of the news</p>");
    for (int image = 0; image < 300; ++image)
        html += QStringLiteral("<img src=http://cdn.news.example/%1.png width=\"600\" height=\"500\">")
                    .arg(image);
    html += QStringLiteral("<p>END-OF-NEWSLETTER</p></body></html>");
    letter.htmlBody = html;
    ASSERT_FALSE(HTMLMailWebView::containsRemoteResources(html));
    const EmailMessage earlier = mail(2, QStringLiteral("Earlier"), QStringLiteral("earlier"));
    select(letter, { earlier, letter });
    QWebEnginePage* page = pane().htmlView()->page();
    QSignalSpy told(pane().htmlView(), &HTMLMailWebView::remoteContentBlocked);
    QSignalSpy finished(page, &QWebEnginePage::loadFinished);
    const QList<QAbstractButton*> chipsBefore = chips();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane().showsRemoteImagesBanner(); }, 10000));
    QTest::qWait(500);
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(chips(), chipsBefore);
    EXPECT_LT(page->contentsSize().height(), 2000);
    EXPECT_TRUE(test::plainTextOf(*page).contains(QStringLiteral("END-OF-NEWSLETTER")));
    test::saveScreenshot(*view, QStringLiteral("reader-newsletter-blocked-images"));
}

// Selecting a cached message shows its list row first, without a body: the reader waits for the
// body instead of calling the message empty, and the previous message's conversation goes at once.
TEST_F(ReaderPaneTest, OpeningACachedMessageShowsNeitherAnEmptyPlaceholderNorThePreviousThread)
{
    const EmailMessage first = mail(1, QStringLiteral("Offer"), QStringLiteral("First text"));
    const EmailMessage reply = mail(2, QStringLiteral("Re: Offer"), QStringLiteral("Reply text"));
    EmailMessage letter = mail(3, QStringLiteral("Letter"), QString());
    letter.textBody.reset();
    letter.htmlBody = QStringLiteral("<p>LETTER-BODY</p>");
    letter.isRead = true;
    harness.database().saveAccount(account);
    harness.database().upsertMessages({ letter }, CorrespondenceEnvironment::reception);
    EmailMessage row = letter;
    row.htmlBody.reset();
    store().setMessages({ row });
    select(first, { first, reply });
    ASSERT_TRUE(visible(QStringLiteral("threadStrip")));

    QStringList pagesShown;
    QObject::connect(find<QStackedWidget>(QStringLiteral("body")), &QStackedWidget::currentChanged,
        view.get(), [&] { pagesShown.append(bodyPage()); });
    store().selectMessage(row.id());
    EXPECT_FALSE(visible(QStringLiteral("threadStrip")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bodyPage() == QStringLiteral("htmlBody"); }, 10000));
    EXPECT_FALSE(pagesShown.contains(QStringLiteral("emptyBody"))) << pagesShown.join(u' ').toStdString();
    EXPECT_FALSE(pagesShown.contains(QStringLiteral("loadingBody"))) << pagesShown.join(u' ').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !store().isLoadingDetail(); }, 10000));
    EXPECT_FALSE(visible(QStringLiteral("threadStrip")));
}

// The point of the view where the text first shows, in the coordinates of its viewport.
QPoint pointOfText(const PlainTextMailView& text, const QString& wanted)
{
    const QTextCursor found = text.document()->find(wanted);
    return found.isNull() ? QPoint(-1, -1) : text.cursorRect(found).center();
}

TEST_F(ReaderPaneTest, PlainTextReadsAsWrittenWithLinksQuotesAndRightToLeftParagraphs)
{
    select(mail(1, QStringLiteral("Plans"),
        QStringLiteral("Hello Ann,\nthe plans are at https://plans.example/q3 or write to bo@example.com.\n\n"
                       "> Can you send the plans?\n>> And the <b>budget</b>?\n\n"
                       "שלום, התוכניות מצורפות.\n\nBo")));
    ASSERT_EQ(bodyPage(), QStringLiteral("textBody"));
    auto* text = find<PlainTextMailView>(QStringLiteral("textBody"));
    ASSERT_NE(text, nullptr);
    QTest::qWait(200);
    test::saveScreenshot(*view, QStringLiteral("reader-plain-text-as-written"));
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("And the <b>budget</b>?")));

    // A paragraph reads in the direction of its own text; a quote is set in, deeper for a deeper one.
    const auto blockOf = [&](const QString& wanted) { return text->document()->find(wanted).block(); };
    EXPECT_EQ(blockOf(QStringLiteral("שלום")).layout()->textOption().textDirection(), Qt::RightToLeft);
    EXPECT_EQ(blockOf(QStringLiteral("Hello Ann")).layout()->textOption().textDirection(), Qt::LeftToRight);
    const qreal shallow = text->cursorRect(text->document()->find(QStringLiteral("Can you"))).left();
    const qreal deep = text->cursorRect(text->document()->find(QStringLiteral("And the"))).left();
    const qreal unquoted = text->cursorRect(text->document()->find(QStringLiteral("Hello Ann"))).left();
    EXPECT_GT(shallow, unquoted);
    EXPECT_GT(deep, shallow);

    // Links leave through the mail view's link rule.
    for (const auto& [shown, opened] :
        { std::pair { QStringLiteral("plans.example"), QUrl(QStringLiteral("https://plans.example/q3")) },
            std::pair { QStringLiteral("bo@example"), QUrl(QStringLiteral("mailto:bo@example.com")) } }) {
        SCOPED_TRACE(opened.toString().toStdString());
        opener->opened.clear();
        const QPoint point = pointOfText(*text, shown);
        QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, point);
        EXPECT_EQ(opener->opened, QList<QUrl> { opened });
    }
}

TEST_F(ReaderPaneTest, AFixedWidthFontKeepsTheColumnsOfAPlainTextTable)
{
    const QString table = QStringLiteral("Results:\n| Name  | Score |\n| Ann   |    91 |\n| Bo    |     7 |");
    select(mail(1, QStringLiteral("Scores"), table));
    auto* text = find<PlainTextMailView>(QStringLiteral("textBody"));
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->showsFixedWidth());
    store().setPlainTextInFixedWidth(true);
    EXPECT_TRUE(text->showsFixedWidth());
    // Judged by the glyphs: a monospace font need not declare its spacing.
    const QFontMetricsF metrics(text->document()->defaultFont());
    EXPECT_EQ(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'W'));
    QTest::qWait(200);
    test::saveScreenshot(*view, QStringLiteral("reader-plain-text-fixed-width-table"));
    // The bars of every row stand one above the other.
    const int header = pointOfText(*text, QStringLiteral("| Score")).x();
    EXPECT_EQ(pointOfText(*text, QStringLiteral("|    91")).x(), header);
    EXPECT_EQ(pointOfText(*text, QStringLiteral("|     7")).x(), header);
    store().setPlainTextInFixedWidth(false);
}

// Chromium ends a process that runs it as root with its sandbox on: such a run shows the HTML mail's
// text and says why, and never starts a web page.
TEST_F(ReaderPaneTest, RunAsRootWithTheSandboxOnHTMLMailShowsAsTextWithANotice)
{
    const QByteArray disabled = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const auto restore = qScopeGuard([&] {
        if (!disabled.isNull())
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", disabled);
    });
    if (!webEngineRefusesThisProcess())
        GTEST_SKIP() << "not root: the web engine runs with its sandbox here";
    // A reader made while the engine refuses this process.
    view = std::make_unique<MessageDetailView>(store(), AttachmentServices { opener, dialogs, &files });
    view->show();
    EmailMessage letter = mail(1, QStringLiteral("Newsletter"), QString());
    letter.textBody.reset();
    letter.htmlBody = QStringLiteral("<h1>Weekly</h1><p>HTML-ONLY-TEXT</p>");
    select(letter);
    EXPECT_EQ(bodyPage(), QStringLiteral("textBody"));
    EXPECT_EQ(pane().htmlView(), nullptr);
    EXPECT_TRUE(find<PlainTextMailView>(QStringLiteral("textBody"))
                    ->toPlainText()
                    .contains(QStringLiteral("HTML-ONLY-TEXT")));
    const QList<MailStore::Notice>& notices = store().notices();
    EXPECT_TRUE(std::any_of(notices.cbegin(), notices.cend(),
        [](const MailStore::Notice& notice) { return notice.text == webEngineRefusalMessage(); }));
    test::saveScreenshot(*view, QStringLiteral("reader-html-as-text-as-root"));
}

}  // namespace
}  // namespace kaplo
