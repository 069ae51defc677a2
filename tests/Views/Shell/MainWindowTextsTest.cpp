// The main window walked through its main states at its default and its minimum size, as a user
// meets them with a mailbox of real size: every label and button shows its whole text (none cut off,
// none broken onto a second line it does not need), every action of the reader's bars is in reach,
// and the texts read right: counts in the singular for one, plain words for "all done", the program's
// name in the title, one clock for the reminder times. The verdicts of the overview and End Day count
// mail waiting in Reception, and the layout holds still under the pointer. The sheets, the composer and
// every tab of the settings show whole texts too.
//
// CTest runs these tests once more in German (German.MainWindowTextsTest), whose texts run about a third
// longer: there the checks of English words are left out and the screenshots end in "-de".

#include "Views/Shell/MainMailWindow.h"

#include "Storage/MailDatabase.h"
#include "Views/Composer/ComposeView.h"
#include "Views/Composer/ComposerWindows.h"
#include "Views/Desk/DashboardCards.h"
#include "Views/Desk/EndDaySheet.h"
#include "Views/Desk/MessageListHeader.h"
#include "Views/Desk/MyDeskDashboardView.h"
#include "Views/Look/LineLimitedLabel.h"
#include "Views/Reader/ReaderPopovers.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Shell/CelebrationAndUndoBanners.h"
#include "Views/Shell/MainWindowSheets.h"
#include "Views/Shell/MainWindowToolbar.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/StoreTasks.h"
#include "support/gui/MainWindowStartup.h"
#include "support/gui/Screenshots.h"
#include "support/gui/TestLanguage.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

const QUuid accountID = QUuid::fromString(QStringLiteral("{0B1A7A52-3C2D-4E5F-8A9B-0C1D2E3F4A5B}"));

// Why a widget's text is not whole, or nothing when it is. A label that may cut its text by design
// (a line-limited one) is not asked.
QString textFault(const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (qobject_cast<const LineLimitedLabel*>(label) || label->text().isEmpty()
            || label->textFormat() == Qt::RichText)
            return {};
        const QString text = label->text();
        if (!label->wordWrap()) {
            if (label->width() < label->sizeHint().width())
                return QStringLiteral("cut off: \"%1\" is %2 px wide of %3")
                    .arg(text)
                    .arg(label->width())
                    .arg(label->sizeHint().width());
            return {};
        }
        // A wrapping label whose text fits on one line in its width keeps it on one line.
        const QFontMetrics metrics = label->fontMetrics();
        const bool fitsOneLine
            = !text.contains(u'\n') && metrics.boundingRect(text).width() <= label->contentsRect().width();
        if (fitsOneLine && label->heightForWidth(label->width()) > metrics.lineSpacing() * 3 / 2)
            return QStringLiteral("wrapped needlessly: \"%1\"").arg(text);
        return {};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        // Some buttons draw their own face: what counts is room for the text and the icon beside it.
        const QString text = QString(button->text()).remove(u'&');
        if (text.isEmpty())
            return {};
        const int needed = button->fontMetrics().horizontalAdvance(text)
            + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        if (button->width() < needed)
            return QStringLiteral("cut off: button \"%1\" is %2 px wide for %3")
                .arg(text)
                .arg(button->width())
                .arg(needed);
    }
    return {};
}

// Every text a user reads on `widget`: what it shows, and what it says to a screen reader or in a tip.
QStringList textsOf(const QWidget& widget)
{
    QStringList texts { widget.accessibleName(), widget.accessibleDescription(), widget.toolTip() };
    if (widget.isWindow())
        texts.append(widget.windowTitle());
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        texts.append(label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        texts.append(button->text());
    for (const QAction* action : widget.actions())
        texts.append(action->text());
    texts.removeAll(QString());
    return texts;
}

// Why a text reads wrong, or nothing: the program's name standing for "all done", a developer's word,
// or a count of one with a noun in the plural.
QString wordingFault(const QString& text)
{
    static const QRegularExpression nameAsState(
        QStringLiteral("Fennowick (achieved|celebration)|& Fennowick|Lottie"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression oneInPlural(QStringLiteral(
        "(?<![\\d.,])\\b1 (items|messages|people|folders|search results|archived items|need action)\\b"));
    if (nameAsState.match(text).hasMatch())
        return QStringLiteral("the program's name as a word: \"%1\"").arg(text);
    if (oneInPlural.match(text).hasMatch())
        return QStringLiteral("one in the plural: \"%1\"").arg(text);
    return {};
}

class MainWindowTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness.database().saveAccount(fixtures::account(accountID));
        QList<EmailMessage> reception;
        for (quint32 uid = 1; uid <= 124; ++uid)
            reception.append(mail(uid, QStringLiteral("Quarterly invoice reminder %1").arg(uid)));
        harness.database().upsertMessages(reception, CorrespondenceEnvironment::reception);
        QList<EmailMessage> desk;
        for (quint32 uid = 200; uid <= 206; ++uid) {
            EmailMessage message = mail(uid, QStringLiteral("Contract draft v%1").arg(uid));
            message.workflow.deskID = QStringLiteral("default");
            message.workflow.environment = CorrespondenceEnvironment::desk;
            message.workflow.trayID = QStringLiteral("invoice");
            desk.append(message);
        }
        harness.database().upsertMessages(desk, CorrespondenceEnvironment::reception);

        ASSERT_NO_FATAL_FAILURE(test::showAfterStartUp(window, store));
        store.setAccounts(harness.database().loadAccounts());
        settle();
    }

    static EmailMessage mail(quint32 uid, const QString& subject)
    {
        EmailMessage message = fixtures::message(accountID, QStringLiteral("INBOX"), uid, subject,
            QStringLiteral("billing%1@example.com").arg(uid), 1'776'000'000 + uid * 60);
        message.from
            = { EmailAddress::make(QStringLiteral("Billing Office"), message.from.constFirst().address) };
        message.bodyLoaded = true;
        message.textBody = QStringLiteral("Please find the invoice attached.");
        return message;
    }

    void settle()
    {
        QApplication::processEvents();
        QTest::qWait(350);
        QApplication::processEvents();
    }

    void go(const SidebarDestination& destination)
    {
        store.navigate(destination);
        ASSERT_TRUE(test::runToEnd(store.reloadActiveView()));
        settle();
    }

    // Every shown widget of `top` whose text is not whole or reads wrong.
    static QStringList textFaults(const QWidget& top)
    {
        QStringList faults;
        QList<const QWidget*> widgets { &top };
        for (const QWidget* widget : top.findChildren<QWidget*>())
            widgets.append(widget);
        for (const QWidget* widget : widgets) {
            if (!widget->isVisible())
                continue;
            QStringList found { textFault(*widget) };
            for (const QString& text : textsOf(*widget))
                found.append(wordingFault(text));
            found.removeAll(QString());
            for (const QString& fault : found)
                faults.append(widget->objectName() + QStringLiteral(" ") + fault);
        }
        return faults;
    }

    // The buttons of the reader's bar that are hidden or lie outside the window.
    QStringList actionsOutOfReach() const
    {
        QStringList missing;
        for (const QWidget* bar : window.findChildren<QWidget*>()) {
            const QString name = bar->objectName();
            if (!bar->isVisible()
                || (name != QStringLiteral("receptionRoutingBar")
                    && name != QStringLiteral("deskPropertiesBar")))
                continue;
            for (const QAbstractButton* button : bar->findChildren<QAbstractButton*>()) {
                const QRect inWindow(button->mapTo(&window, QPoint(0, 0)), button->size());
                const QRect inBar(button->mapTo(bar, QPoint(0, 0)), button->size());
                // Shown, whole, and not cut off by the bar or the window around it.
                if (!button->isVisible() || !window.rect().contains(inWindow)
                    || bar->visibleRegion().intersected(inBar) != QRegion(inBar))
                    missing.append(button->text().isEmpty() ? button->objectName() : button->text());
            }
        }
        return missing;
    }

    void check(const QString& state)
    {
        SCOPED_TRACE(state.toStdString());
        settle();
        const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
        test::saveScreenshot(window, QStringLiteral("texts-%1-%2").arg(state, size));
        EXPECT_EQ(textFaults(window), QStringList())
            << size.toStdString() << " " << textFaults(window).join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(actionsOutOfReach(), QStringList()) << size.toStdString();
        EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" \u2014 Fennowick")))
            << window.windowTitle().toStdString();
    }

    // The sizes a user meets: the one the window opens at, and the smallest it allows.
    QList<QSize> sizes() const { return { window.size(), window.minimumSizeHint() }; }

    void resizeTo(const QSize& size)
    {
        window.resize(size);
        settle();
    }

    // Moves the Reception messages `ids` to the tray `trayID` as a selection, as the bulk bar does.
    void moveToTray(const QSet<QString>& ids, const QString& trayID)
    {
        go(SidebarDestination::reception());
        store.setSelectedMessageIDs(ids);
        ASSERT_TRUE(test::runToEnd(store.bulkMoveToTray(trayID)));
        store.setSelectedMessageIDs({});
        settle();
    }

    // A text of the toolbar in the language of the run.
    static QString toolbarText(const char* english)
    {
        return QCoreApplication::translate("kaplo::MainWindowToolbar", english);
    }

    QAbstractButton* toolbarButton(const QString& text) const
    {
        for (QAbstractButton* button : window.findChild<QToolBar*>()->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && button->text() == text)
                return button;
        }
        return nullptr;
    }

    EndDaySheet* openEndDay()
    {
        QAbstractButton* endDay = toolbarButton(toolbarText("End Day"));
        if (!endDay) {
            ADD_FAILURE() << "no End Day button";
            return nullptr;
        }
        QTest::mouseClick(endDay, Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return window.sheets().currentSheet() != nullptr; }, 5000))
            return nullptr;
        auto* sheet = qobject_cast<EndDaySheet*>(window.sheets().currentSheet());
        if (sheet && !QTest::qWaitFor([&] { return sheet->page() != EndDaySheet::Page::loading; }, 10000))
            ADD_FAILURE() << "End Day still loading";
        settle();
        return sheet;
    }

    void closeSheet(QDialog& sheet)
    {
        sheet.reject();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.sheets().currentSheet() == nullptr; }, 5000));
    }

    test::MailStoreHarness harness;
    MailStore& store = harness.store();
    MainMailWindow window { store };
};

TEST_F(MainWindowTextsTest, TheMainStatesShowWholeTextsAtTheDefaultAndTheMinimumSize)
{
    const QSize defaultSize = window.size();
    for (const QSize size : { defaultSize, window.minimumSizeHint() }) {
        window.resize(size);
        settle();
        go(SidebarDestination::myDeskOverview());
        check(QStringLiteral("overview"));

        go(SidebarDestination::reception());
        check(QStringLiteral("reception"));
        store.selectMessage(store.messages().value(0).id());
        check(QStringLiteral("reception-reader"));

        QSet<QString> all;
        for (const EmailMessage& message : store.messages())
            all.insert(message.id());
        store.setSelectedMessageIDs(all);
        check(QStringLiteral("bulk-bar"));
        store.setSelectedMessageIDs({});

        go(SidebarDestination::filingCabinet());
        check(QStringLiteral("cabinet"));

        go(SidebarDestination::tray(QStringLiteral("invoice")));
        check(QStringLiteral("tray"));
        store.selectMessage(store.messages().value(0).id());
        check(QStringLiteral("desk-reader"));

        for (const char* notice : { "Message sent", "Moved 124 items to Invoice Tray" }) {
            store.showUndoToast(QString::fromLatin1(notice), true);
            check(QStringLiteral("toast"));
        }
        store.dismissUndoToast();

        store.setShowEndDaySheet(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.sheets().currentSheet() != nullptr; }, 5000));
        QDialog* endDay = window.sheets().currentSheet();
        settle();
        test::saveScreenshot(*endDay, QStringLiteral("texts-end-day"));
        EXPECT_EQ(textFaults(*endDay), QStringList())
            << "End Day " << textFaults(*endDay).join(QStringLiteral(" | ")).toStdString();
        endDay->reject();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.sheets().currentSheet() == nullptr; }, 5000));
    }
}

// The account's Trash opened from the sidebar, at both sizes: the header and the window's title name it
// in the user's language (whatever the server calls it, here "Deleted Items"), its Empty Trash bar stands
// whole, and a message opened from it leaves the reader's bars within reach.
TEST_F(MainWindowTextsTest, TheTrashIsNamedInTheUsersLanguageWithItsBarWhole)
{
    const auto folder = [](const QString& name, FolderRole role) {
        return MailboxFolder { accountID, name, name, QStringLiteral("/"), role, {}, 1, 2, 1, 1, true };
    };
    const QString trashName = QStringLiteral("Deleted Items");
    const QList<MailboxFolder> folders { folder(QStringLiteral("INBOX"), FolderRole::inbox),
        folder(trashName, FolderRole::trash) };
    harness.database().saveFolders(folders, accountID);
    EmailMessage trashed = mail(300, QStringLiteral("Quarterly budget review and the figures for next year"));
    trashed.folderName = trashName;
    harness.database().upsertMessages({ trashed }, CorrespondenceEnvironment::reception);
    store.setFoldersByAccount({ { accountID, folders } });
    const QString trashTitle = QCoreApplication::translate("kaplo::MailStore", "Trash");

    for (const QSize size : sizes()) {
        resizeTo(size);
        go(SidebarDestination::folder(accountID, trashName));
        ASSERT_EQ(store.messages().size(), 1);
        check(QStringLiteral("trash"));
        EXPECT_EQ(window.windowTitle(), trashTitle + QStringLiteral(" \u2014 Fennowick"));
        const auto* empty = window.findChild<QPushButton*>(QStringLiteral("emptyTrashButton"));
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(empty->isVisible() && empty->isEnabled());
        EXPECT_TRUE(window.rect().contains(QRect(empty->mapTo(&window, QPoint(0, 0)), empty->size())));

        store.selectMessage(store.messages().constFirst().id());
        check(QStringLiteral("trash-reader"));
        store.selectMessage(std::nullopt);
    }
}

// With nothing on the desk needing action but mail still unrouted in Reception, neither the overview
// nor End Day says the day is done: both name what waits in Reception.
TEST_F(MainWindowTextsTest, UnroutedReceptionMailKeepsTheVerdictsFromSayingAllIsDone)
{
    go(SidebarDestination::tray(QStringLiteral("invoice")));
    QSet<QString> desk;
    for (const EmailMessage& message : store.messages())
        desk.insert(message.id());
    store.setSelectedMessageIDs(desk);
    ASSERT_TRUE(test::runToEnd(store.bulkSetStatus(WorkflowStatus::waitingOn)));
    store.setSelectedMessageIDs({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.dashboard().totalNeedsAction == 0; }, 10000));
    ASSERT_EQ(store.dashboard().receptionCount, 124);

    for (const QSize size : sizes()) {
        resizeTo(size);
        go(SidebarDestination::myDeskOverview());
        check(QStringLiteral("overview-reception-waiting"));
        auto* overview = window.findChild<MyDeskDashboardView*>();
        ASSERT_NE(overview, nullptr);
        EXPECT_NE(overview->badge(), MyDeskDashboardView::Badge::fennowick);
        if (test::inEnglish()) {
            EXPECT_FALSE(overview->attention().contains(QStringLiteral("All done")));
            EXPECT_TRUE(overview->attention().contains(QStringLiteral("124 messages in Reception")))
                << overview->attention().toStdString();
        }

        EndDaySheet* sheet = openEndDay();
        ASSERT_NE(sheet, nullptr);
        test::saveScreenshot(*sheet, QStringLiteral("texts-end-day-reception-waiting"));
        EXPECT_EQ(sheet->page(), EndDaySheet::Page::empty);
        if (test::inEnglish()) {
            EXPECT_EQ(sheet->subtitle(), QStringLiteral("124 messages in Reception still need routing."));
        }
        const auto* verdict = sheet->findChild<QLabel*>(QStringLiteral("endDayVerdict"));
        ASSERT_NE(verdict, nullptr);
        EXPECT_NE(verdict->text(), QCoreApplication::translate("kaplo::EndDaySheet", "All Done"));
        EXPECT_TRUE(sheet->goToReceptionButton().isVisible());
        EXPECT_EQ(textFaults(*sheet), QStringList());
        closeSheet(*sheet);
    }
}

// A count of one reads in the singular and two in the plural, in the tray's header, on its card in the
// overview and in the notice of a move.
TEST_F(MainWindowTextsTest, CountsOfOneAndTwoReadInTheSingularAndThePlural)
{
    const QString ticket = QStringLiteral("ticket");
    const QList<EmailMessage> reception = [&] {
        go(SidebarDestination::reception());
        return store.messages();
    }();
    struct Row {
        QSet<QString> moved;
        const char* notice;
        const char* trayCount;
    };
    const Row rows[] = {
        { { reception.at(0).id() }, "Moved 1 item to ", "1 item" },
        { { reception.at(1).id() }, "Moved 1 item to ", "2 items" },
        { { reception.at(2).id(), reception.at(3).id() }, "Moved 2 items to ", "4 items" },
    };
    const QList<QSize> both = sizes();
    for (qsizetype index = 0; index < std::ssize(rows); ++index) {
        const Row& row = rows[index];
        SCOPED_TRACE(row.trayCount);
        resizeTo(both.at(index % 2));
        moveToTray(row.moved, ticket);
        ASSERT_TRUE(store.undoToastMessage().has_value());
        if (test::inEnglish()) {
            EXPECT_TRUE(store.undoToastMessage()->startsWith(QString::fromLatin1(row.notice)))
                << store.undoToastMessage()->toStdString();
        }
        check(QStringLiteral("count-notice"));
        store.dismissUndoToast();

        go(SidebarDestination::tray(ticket));
        check(QStringLiteral("count-tray"));
        if (test::inEnglish()) {
            EXPECT_TRUE(
                MessageListHeader::headerSubtitle(store).startsWith(QString::fromLatin1(row.trayCount)))
                << MessageListHeader::headerSubtitle(store).toStdString();
        }

        go(SidebarDestination::myDeskOverview());
        check(QStringLiteral("count-overview"));
        bool carded = false;
        for (const TrayDashboardCard* card : window.findChildren<TrayDashboardCard*>()) {
            if (card->metric().tray.id == ticket) {
                carded = true;
                if (test::inEnglish()) {
                    EXPECT_TRUE(card->accessibleDescription().startsWith(QString::fromLatin1(row.trayCount)))
                        << card->accessibleDescription().toStdString();
                }
            }
        }
        EXPECT_TRUE(carded);
    }
}

// The reminder times of the Defer popover all follow one clock, the locale's: none reads "9:00 AM"
// beside "16:00".
TEST_F(MainWindowTextsTest, TheDeferTimesFollowOneClock)
{
    const QLocale previous;
    static const QRegularExpression time(QStringLiteral("\\d{1,2}:\\d{2}(\\s?[AaPp]\\.?[Mm]\\.?)?"));
    const QLocale locales[] = { QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::English, QLocale::UnitedKingdom) };
    const QList<QSize> both = sizes();
    for (qsizetype index = 0; index < std::ssize(locales); ++index) {
        const QLocale& locale = locales[index];
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        resizeTo(both.at(index));
        go(SidebarDestination::tray(QStringLiteral("invoice")));
        store.selectMessage(store.messages().value(0).id());
        settle();
        auto* defer = window.findChild<QPushButton*>(QStringLiteral("deferButton"));
        ASSERT_NE(defer, nullptr);
        QTest::mouseClick(defer, Qt::LeftButton);
        DeferReminderPopover* popover = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (popover = window.findChild<DeferReminderPopover*>()) && popover->isVisible(); },
            5000));
        QStringList texts;
        for (const QPushButton* preset : popover->presetButtons())
            if (preset->isVisible())
                texts.append(preset->text());
        texts.append(popover->customDatePicker().text());
        const bool twelveHour
            = locale.timeFormat(QLocale::ShortFormat).contains(QLatin1Char('A'), Qt::CaseInsensitive);
        int times = 0;
        for (const QString& text : std::as_const(texts)) {
            for (const QRegularExpressionMatch& match : time.globalMatch(text)) {
                ++times;
                EXPECT_EQ(match.capturedLength(1) > 0, twelveHour) << text.toStdString();
            }
        }
        EXPECT_GE(times, 3) << texts.join(QStringLiteral(" | ")).toStdString();
        test::saveScreenshot(window, QStringLiteral("texts-defer-%1").arg(locale.name()));
        popover->close();
        settle();
    }
    QLocale::setDefault(previous);
}

// A click on Star does not move the buttons after it: the button keeps the width of "Remove Star".
TEST_F(MainWindowTextsTest, TheStarButtonKeepsItsWidthWhenItsTextChanges)
{
    for (const QSize size : sizes()) {
        resizeTo(size);
        go(SidebarDestination::reception());
        EmailMessage message = store.messages().value(0);
        store.selectMessage(message.id());
        settle();
        const QString starText = toolbarText("Star");
        const QString removeStarText = toolbarText("Remove Star");
        QAbstractButton* star = toolbarButton(message.isFlagged ? removeStarText : starText);
        if (!star) {
            // At the smallest size the toolbar keeps the message's buttons in its overflow.
            continue;
        }
        const QRect before = star->geometry();
        QTest::mouseClick(star, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return star->text() != starText; }, 5000));
        settle();
        EXPECT_EQ(star->text(), removeStarText);
        EXPECT_EQ(star->geometry(), before) << "Remove Star";
        QTest::mouseClick(star, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return star->text() == starText; }, 5000));
        settle();
        EXPECT_EQ(star->geometry(), before) << "Star";
    }
}

// The "Message Sent" card comes to rest clear of the reader's header: its date and its actions stay
// readable and in reach.
TEST_F(MainWindowTextsTest, TheMessageSentCardLeavesTheReadersHeaderClear)
{
    for (const QSize size : sizes()) {
        resizeTo(size);
        go(SidebarDestination::tray(QStringLiteral("invoice")));
        store.selectMessage(store.messages().value(0).id());
        settle();
        store.setActiveCelebration(
            MailStore::CelebrationBanner { QUuid::createUuid(), MailStore::CelebrationKind::mailSent,
                QStringLiteral("Message Sent"), QStringLiteral("Your message is on its way.") });
        QTest::qWait(1500);
        settle();
        CelebrationOverlayBanner& card = window.celebration();
        ASSERT_TRUE(card.isVisible());
        const QRect cardArea(card.mapTo(&window, card.cardRect().topLeft()), card.cardRect().size());
        for (const char* name : { "date", "replyButton", "replyAllButton", "subject" }) {
            const auto* part = window.findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(part, nullptr) << name;
            if (!part->isVisible())
                continue;
            const QRect partArea(part->mapTo(&window, QPoint(0, 0)), part->size());
            EXPECT_FALSE(cardArea.intersects(partArea)) << name;
        }
        test::saveScreenshot(
            window, QStringLiteral("texts-message-sent-%1x%2").arg(size.width()).arg(size.height()));
        store.setActiveCelebration(std::nullopt);
        settle();
    }
}

// The settings window can be resized and opens tall enough that Reading & Alerts shows all its rows
// without a scroll.
TEST_F(MainWindowTextsTest, TheSettingsWindowGrowsAndShowsReadingAndAlertsWhole)
{
    SettingsWindow settings(&store);
    settings.setAttribute(Qt::WA_DeleteOnClose, false);
    settings.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    EXPECT_NE(settings.minimumSize(), settings.maximumSize());
    EXPECT_LT(settings.minimumSize().height(), settings.height());
    QTabWidget& tabs = *settings.tabs();
    for (int index = 0; index < tabs.count(); ++index) {
        if (tabs.widget(index)->objectName() == QStringLiteral("Reading & Alerts"))
            tabs.setCurrentIndex(index);
    }
    settle();
    auto* scroll = tabs.currentWidget()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << settings.height();
    EXPECT_EQ(textFaults(settings), QStringList());
    test::saveScreenshot(settings, QStringLiteral("texts-settings-reading"));
    const QSize opened = settings.size();
    settings.resize(opened + QSize(120, 80));
    settle();
    EXPECT_EQ(settings.size(), opened + QSize(120, 80));
}

// The sheets of the main window and a new message's window, each at the size it opens at and at its
// smallest, and every tab of the settings at the window's opening and smallest size.
TEST_F(MainWindowTextsTest, TheSheetsTheComposerAndEverySettingsTabShowWholeTexts)
{
    const auto checkWindow = [this](QWidget& shown, const QString& name, QSize opened) {
        for (const QSize size : { opened, shown.minimumSizeHint().expandedTo(shown.minimumSize()) }) {
            shown.resize(size);
            settle();
            const QString sized = QStringLiteral("%1-%2x%3").arg(name).arg(shown.width()).arg(shown.height());
            test::saveScreenshot(shown, QStringLiteral("texts-%1").arg(sized));
            EXPECT_EQ(textFaults(shown), QStringList()) << sized.toStdString();
        }
    };
    // Each sheet is shown and put away through the flag of the store that presents it.
    const std::pair<const char*, void (MailStore::*)(bool)> sheets[] = {
        { "welcome", &MailStore::setShowWelcomeSheet },
        { "add-account", &MailStore::setShowAddAccountSheet },
        { "new-desk", &MailStore::setShowAddDeskSheet },
        { "add-tray", &MailStore::setShowAddTraySheet },
        { "add-workspace", &MailStore::setShowAddWorkspaceSheet },
    };
    for (const auto& [name, show] : sheets) {
        SCOPED_TRACE(name);
        (store.*show)(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.sheets().currentSheet() != nullptr; }, 5000));
        QDialog& sheet = *window.sheets().currentSheet();
        checkWindow(sheet, QStringLiteral("sheet-%1").arg(QLatin1String(name)), sheet.size());
        (store.*show)(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.sheets().currentSheet() == nullptr; }, 5000));
    }

    QWidget* compose = window.toolbar().widgetForAction(&window.mainToolbar().compose());
    ASSERT_NE(compose, nullptr);
    QTest::mouseClick(compose, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.composers().windows().isEmpty(); }, 5000));
    ComposeView& composer = *window.composers().windows().constFirst();
    checkWindow(composer, QStringLiteral("composer"), composer.size());
    window.composers().closeAll();

    SettingsWindow settings(&store);
    settings.setAttribute(Qt::WA_DeleteOnClose, false);
    settings.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    const QSize opened = settings.size();
    QTabWidget& tabs = *settings.tabs();
    for (int index = 0; index < tabs.count(); ++index) {
        SCOPED_TRACE(tabs.widget(index)->objectName().toStdString());
        tabs.setCurrentIndex(index);
        checkWindow(settings, QStringLiteral("settings-%1").arg(index), opened);
    }
}

}  // namespace
}  // namespace kaplo
