// The reader's workflow bars, desk note strip and popovers on a real store over a temporary cache:
// what each shows by where the message stands, and what each control leaves in the cache.

#include "Views/Reader/ReaderWorkflowBars.h"
#include "Views/Reader/ReaderPopovers.h"

#include "Storage/MailDatabase.h"
#include "Views/Look/LineLimitedLabel.h"
#include "Views/Look/SmartDateFormatter.h"
#include "Views/Reader/MessageDetailView.h"
#include "Views/Reader/MessageReaderPane.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/StoreTasks.h"
#include "support/TemporaryCache.h"
#include "support/gui/Screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using Environment = CorrespondenceEnvironment;

const QUuid accountID = QUuid::fromString(QStringLiteral("{6C1F0E2A-1B3C-4D5E-8F70-112233445566}"));

// The texts of a menu's entries, a separator as "—" and a section head in brackets.
QStringList entries(const QMenu& menu)
{
    QStringList result;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            result.append(QStringLiteral("—"));
        else if (!action->isEnabled())
            result.append(QStringLiteral("[") + action->text() + QStringLiteral("]"));
        else
            result.append(action->text());
    }
    return result;
}

QAction* entry(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    ADD_FAILURE() << "no entry " << text.toStdString();
    return nullptr;
}

template <typename T> T* child(const QWidget& parent, const QString& name)
{
    T* found = parent.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

QMenu& menuOf(const QWidget& bar, const QString& name)
{
    QWidget* button = child<QWidget>(bar, name);
    if (auto* push = qobject_cast<QPushButton*>(button))
        return *push->menu();
    return *qobject_cast<QToolButton*>(button)->menu();
}

DeskTray tray(const QString& id, const QString& name, const QString& colorHex)
{
    DeskTray tray;
    tray.id = id;
    tray.deskID = QStringLiteral("default");
    tray.name = name;
    tray.iconName = QStringLiteral("tray.full");
    tray.colorHex = colorHex;
    return tray;
}

class ReaderBarsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness.database().saveAccount(fixtures::account(accountID));
        store.setDesks(harness.database().loadDesks());
        store.setTrays(harness.database().loadTrays(QStringLiteral("default")));
        store.setWorkspaces(harness.database().loadWorkspaces());
    }

    // A message in the cache, placed as given, and selected as the reader shows it.
    EmailMessage cached(const QString& subject, Environment environment,
        const QString& sender = QStringLiteral("ann@shop.example"))
    {
        ++uid;
        EmailMessage message = fixtures::message(
            accountID, QStringLiteral("INBOX"), uid, subject, sender, 1'776'000'000 + uid * 600);
        message.workflow.deskID = QStringLiteral("default");
        message.workflow.environment = environment;
        if (environment != Environment::reception)
            message.workflow.trayID = QStringLiteral("invoice");
        harness.database().upsertMessages({ message }, environment);
        harness.database().updateWorkflow(message.id(), message.workflow);
        const EmailMessage stored = *harness.database().loadMessageDetail(message.id());
        store.setMessages({ stored });
        store.setSelectedMessageID(stored.id());
        store.setSelectedMessageDetail(stored);
        return stored;
    }

    CorrespondenceWorkflow storedWorkflow(const EmailMessage& message)
    {
        return harness.database().loadMessageDetail(message.id())->workflow;
    }

    // Waits until the cache's record satisfies `holds`.
    template <typename Check> bool waitForStored(const EmailMessage& message, Check holds)
    {
        return QTest::qWaitFor([&] { return holds(storedWorkflow(message)); }, 5000);
    }

    // The bar shown in a window, so that menus and popovers have somewhere to hang.
    template <typename Bar> Bar& shown(std::unique_ptr<Bar>& bar, const EmailMessage& message)
    {
        bar = std::make_unique<Bar>(store, message);
        bar->resize(900, 48);
        bar->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
        return *bar;
    }

    test::MailStoreHarness harness;
    MailStore& store = harness.store();
    quint32 uid = 0;
};

TEST_F(ReaderBarsTest, ReceptionBarByTraysAndSender)
{
    struct Row {
        const char* name;
        QList<DeskTray> trays;
        QString sender;
        QStringList buttons;
        QString lastTint;
        QStringList menu;
    };
    const Row rows[] = {
        { "no trays", {}, QStringLiteral("ann@shop.example"), {}, {},
            { QStringLiteral("[Always route from ann@shop.example]"), QStringLiteral("→ Filing Cabinet"),
                QStringLiteral("—"), QStringLiteral("[Always route entire domain @shop.example]") } },
        { "two trays, one with a colour that is no colour",
            { tray(QStringLiteral("invoice"), QStringLiteral("Invoices"), QStringLiteral("#16A34A")),
                tray(QStringLiteral("odd"), QStringLiteral("Odd"), QStringLiteral("blue")) },
            QStringLiteral("a@b@shop.example"), { QStringLiteral("Invoices"), QStringLiteral("Odd") },
            QStringLiteral("#2563eb"),
            { QStringLiteral("[Always route from a@b@shop.example]"), QStringLiteral("→ Invoices"),
                QStringLiteral("→ Odd"), QStringLiteral("→ Filing Cabinet"), QStringLiteral("—"),
                QStringLiteral("[Always route entire domain @b@shop.example]"), QStringLiteral("→ Invoices"),
                QStringLiteral("→ Odd") } },
        { "a sender without @",
            { tray(QStringLiteral("odd"), QStringLiteral("Odd"), QStringLiteral("12345")) },
            QStringLiteral("postmaster"), { QStringLiteral("Odd") }, QStringLiteral("#2563eb"),
            { QStringLiteral("[Always route from postmaster]"), QStringLiteral("→ Odd"),
                QStringLiteral("→ Filing Cabinet") } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store.setTrays(row.trays);
        const EmailMessage message = cached(QStringLiteral("Hello"), Environment::reception, row.sender);
        ReceptionRoutingBar bar(store, message);
        QStringList buttons;
        for (const QPushButton* button : bar.findChildren<QPushButton*>(QStringLiteral("trayButton")))
            buttons.append(button->text());
        EXPECT_EQ(buttons, row.buttons);
        if (!row.lastTint.isEmpty()) {
            const QString style
                = bar.findChildren<QPushButton*>(QStringLiteral("trayButton")).constLast()->styleSheet();
            EXPECT_TRUE(style.contains(QStringLiteral("color: ") + row.lastTint)) << style.toStdString();
        }
        EXPECT_EQ(entries(menuOf(bar, QStringLiteral("rulePicker"))), row.menu);
        EXPECT_NE(bar.findChild<QPushButton*>(QStringLiteral("fileToCabinet")), nullptr);
    }

    // A message without a sender routes from "Unknown Sender", with no domain section.
    EmailMessage anonymous = cached(QStringLiteral("No sender"), Environment::reception);
    anonymous.from.clear();
    RulePickerButton picker(store, anonymous);
    EXPECT_EQ(entries(*picker.menu()).constFirst(), QStringLiteral("[Always route from Unknown Sender]"));
    EXPECT_FALSE(entries(*picker.menu()).contains(QStringLiteral("—")));
}

TEST_F(ReaderBarsTest, DeskBarLabelsFollowTheRecord)
{
    const QDateTime reminder = QDateTime::currentDateTimeUtc().addDays(1);
    struct Row {
        const char* name;
        std::function<void(CorrespondenceWorkflow&)> place;
        QString tray;
        QString defer;
        QString sharing;
        QString note;
    };
    const Row rows[] = {
        { "in a tray the desk lacks, private",
            [](CorrespondenceWorkflow& w) { w.trayID = QStringLiteral("gone"); }, QStringLiteral("In Tray"),
            QStringLiteral("Defer"), QStringLiteral("Private"), QStringLiteral("Desk Note") },
        { "deferred with a reminder, shared",
            [&](CorrespondenceWorkflow& w) {
                w.status = WorkflowStatus::deferred;
                w.reminderDate = reminder;
                w.visibility = CorrespondenceVisibility::sharedOnDesk;
                w.statusNote = QStringLiteral("  ");
            },
            QStringLiteral("Invoice Tray"),
            QStringLiteral("Deferred · ") + SmartDateFormatter::shared().shortString(reminder),
            QStringLiteral("Shared on Desk"), QStringLiteral("Edit Note") },
        { "deferred without a reminder, assigned",
            [](CorrespondenceWorkflow& w) {
                w.status = WorkflowStatus::deferred;
                w.visibility = CorrespondenceVisibility::sharedOnDesk;
                w.assigneeName = QStringLiteral("Bo");
            },
            QStringLiteral("Invoice Tray"), QStringLiteral("Defer"), QStringLiteral("Assigned: Bo"),
            QStringLiteral("Desk Note") },
        { "an empty assignee counts as none", [](CorrespondenceWorkflow& w) { w.assigneeName = QString(); },
            QStringLiteral("Invoice Tray"), QStringLiteral("Defer"), QStringLiteral("Private"),
            QStringLiteral("Desk Note") },
    };
    // The width a button takes in the bar: a change of status or note flows nothing anew.
    const auto laidOutWidth
        = [](const QWidget& button) { return std::max(button.sizeHint().width(), button.minimumWidth()); };
    std::optional<std::pair<int, int>> widths;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EmailMessage message = cached(QStringLiteral("Invoice"), Environment::desk);
        row.place(message.workflow);
        DeskPropertiesBar bar(store, message);
        const std::pair<int, int> shown { laidOutWidth(bar.deferButton()),
            laidOutWidth(*child<QPushButton>(bar, QStringLiteral("deskNoteButton"))) };
        EXPECT_EQ(shown, widths.value_or(shown));
        widths = shown;
        EXPECT_EQ(child<QPushButton>(bar, QStringLiteral("trayMenu"))->text(), row.tray);
        EXPECT_EQ(bar.deferButton().text(), row.defer);
        EXPECT_EQ(child<QPushButton>(bar, QStringLiteral("sharingMenu"))->text(), row.sharing);
        EXPECT_EQ(child<QPushButton>(bar, QStringLiteral("deskNoteButton"))->text(), row.note);
        // Only the status the message has wears its colour.
        const bool deferred = message.workflow.status == WorkflowStatus::deferred;
        EXPECT_EQ(bar.deferButton().styleSheet().contains(QStringLiteral("#0891b2")), deferred);
        EXPECT_EQ(child<QPushButton>(bar, QStringLiteral("actionRequiredButton"))
                      ->styleSheet()
                      .contains(QStringLiteral("#2563eb")),
            !deferred);
    }

    // Workspaces and members: the workspace menu only with workspaces, members only with members.
    const EmailMessage message = cached(QStringLiteral("Invoice"), Environment::desk);
    store.setWorkspaces({});
    {
        DeskPropertiesBar bar(store, message);
        EXPECT_EQ(bar.findChild<QWidget*>(QStringLiteral("workspaceMenu")), nullptr);
        EXPECT_EQ(entries(menuOf(bar, QStringLiteral("sharingMenu"))),
            QStringList({ QStringLiteral("Private (My Eyes Only)"), QStringLiteral("Share on Main Desk") }));
    }
    store.setWorkspaces(harness.database().loadWorkspaces());
    store.setDeskMembers({ DeskMember { QStringLiteral("m1"), QStringLiteral("default"), QStringLiteral("Me"),
                               QStringLiteral("me@example.com"), true },
        DeskMember { QStringLiteral("m2"), QStringLiteral("default"), QStringLiteral("Bo"),
            QStringLiteral("bo@example.com"), false } });
    DeskPropertiesBar bar(store, message);
    EXPECT_EQ(child<QPushButton>(bar, QStringLiteral("workspaceMenu"))->text(), QStringLiteral("Workspace"));
    EXPECT_EQ(entries(menuOf(bar, QStringLiteral("workspaceMenu"))).mid(0, 2),
        QStringList({ QStringLiteral("No Workspace"), QStringLiteral("—") }));
    EXPECT_EQ(entries(menuOf(bar, QStringLiteral("sharingMenu"))).mid(2),
        QStringList({ QStringLiteral("—"), QStringLiteral("[Assign to:]"), QStringLiteral("Unassigned"),
            QStringLiteral("Me"), QStringLiteral("Bo") }));
    bar.resize(1100, 48);
    test::saveScreenshot(bar, QStringLiteral("reader-desk-bar"));
}

// The amount button names the user's currency, not always pounds.
TEST_F(ReaderBarsTest, TheAmountButtonNamesTheLocalesCurrency)
{
    const EmailMessage message = cached(QStringLiteral("Invoice"), Environment::desk);
    const QLocale previous;
    const std::pair<QLocale, QString> rows[] = {
        { QLocale(QLocale::English, QLocale::UnitedKingdom), QStringLiteral("Ref & \u00A3") },
        { QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("Ref & $") },
        { QLocale(QLocale::German, QLocale::Germany), QStringLiteral("Ref & \u20AC") },
        { QLocale::c(), QStringLiteral("Ref & Amount") },
    };
    for (const auto& [locale, text] : rows) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        DeskPropertiesBar bar(store, message);
        EXPECT_EQ(child<QPushButton>(bar, QStringLiteral("detailsButton"))
                      ->text()
                      .replace(QStringLiteral("&&"), QStringLiteral("&")),
            text);
    }
    QLocale::setDefault(previous);
}

TEST_F(ReaderBarsTest, CabinetBarNamesWhereTheMessageCameFrom)
{
    EmailMessage message = cached(QStringLiteral("Filed"), Environment::cabinet);
    EXPECT_EQ(CabinetBar::filedText(store, message.workflow),
        QStringLiteral("Filed in Cabinet · Originally in Invoice Tray"));
    message.workflow.trayID = QStringLiteral("gone");
    EXPECT_EQ(CabinetBar::filedText(store, message.workflow), QStringLiteral("Filed in Cabinet"));
    store.setTrays({});
    message.workflow.trayID.reset();
    EXPECT_EQ(CabinetBar::filedText(store, message.workflow), QStringLiteral("Filed in Cabinet"));
}

TEST_F(ReaderBarsTest, EachControlLandsInTheCache)
{
    // From Reception a tray makes the message need action there, whatever its status was.
    EmailMessage message = cached(QStringLiteral("Quote"), Environment::reception);
    message.workflow.status = WorkflowStatus::waitingOn;
    std::unique_ptr<ReceptionRoutingBar> reception;
    shown(reception, message);
    test::saveScreenshot(*reception, QStringLiteral("reader-reception-bar"));
    reception->findChildren<QPushButton*>(QStringLiteral("trayButton")).at(1)->click();
    EXPECT_TRUE(waitForStored(message, [](const CorrespondenceWorkflow& w) {
        return w.environment == Environment::desk && w.status == WorkflowStatus::actionRequired
            && w.trayID == QStringLiteral("invoice");
    }));

    // Waiting On takes a deferred message out of deferral and drops its reminder.
    message = cached(QStringLiteral("Contract"), Environment::desk);
    ASSERT_TRUE(test::runToEnd(
        store.setStatus(WorkflowStatus::deferred, message, QDateTime::currentDateTimeUtc().addDays(2))));
    message = *store.selectedMessageDetail();
    std::unique_ptr<DeskPropertiesBar> desk;
    shown(desk, message);
    child<QPushButton>(*desk, QStringLiteral("waitingOnButton"))->click();
    EXPECT_TRUE(waitForStored(message, [](const CorrespondenceWorkflow& w) {
        return w.status == WorkflowStatus::waitingOn && !w.reminderDate;
    }));

    // Making a shared, assigned item private clears its assignee.
    const DeskMember bo { QStringLiteral("m2"), QStringLiteral("default"), QStringLiteral("Bo"),
        QStringLiteral("bo@example.com"), false };
    ASSERT_TRUE(test::runToEnd(store.assignMember(bo, message)));
    message = *store.selectedMessageDetail();
    shown(desk, message);
    entry(menuOf(*desk, QStringLiteral("sharingMenu")), QStringLiteral("Private (My Eyes Only)"))->trigger();
    EXPECT_TRUE(waitForStored(message, [](const CorrespondenceWorkflow& w) {
        return w.visibility == CorrespondenceVisibility::privateOnly && !w.assigneeName
            && !w.assignedMemberID;
    }));

    // The cabinet's way back to the desk.
    message = cached(QStringLiteral("Filed"), Environment::cabinet);
    std::unique_ptr<CabinetBar> cabinet;
    shown(cabinet, message);
    test::saveScreenshot(*cabinet, QStringLiteral("reader-cabinet-bar"));
    child<QPushButton>(*cabinet, QStringLiteral("restoreToDesk"))->click();
    EXPECT_TRUE(waitForStored(message, [](const CorrespondenceWorkflow& w) {
        return w.environment == Environment::desk && w.status == WorkflowStatus::actionRequired;
    }));
}

// Two controls of one bar, both built from the same copy of the message, in one turn of the event
// loop: each keeps its own field.
TEST_F(ReaderBarsTest, QuickChangesNeverUndoEachOther)
{
    const EmailMessage message = cached(QStringLiteral("Order"), Environment::desk);
    std::unique_ptr<DeskPropertiesBar> bar;
    shown(bar, message);
    const QString workspace = store.workspaces().constFirst().name;
    entry(menuOf(*bar, QStringLiteral("workspaceMenu")), workspace)->trigger();
    entry(menuOf(*bar, QStringLiteral("sharingMenu")), QStringLiteral("Share on Main Desk"))->trigger();
    EXPECT_TRUE(waitForStored(message, [&](const CorrespondenceWorkflow& w) {
        return w.workspaceID == store.workspaces().constFirst().id
            && w.visibility == CorrespondenceVisibility::sharedOnDesk;
    }));

    // The details popover saves its three texts only: a status set while it was open stays.
    // It deletes itself when it closes.
    auto* popover = new WorkflowMetadataPopover(store, message, nullptr);
    const QPointer<WorkflowMetadataPopover> watched(popover);
    popover->show();
    ASSERT_TRUE(test::runToEnd(store.setStatus(WorkflowStatus::waitingOn, message)));
    popover->noteField().setText(QStringLiteral("  Call back Monday \n"));
    popover->amountField().setText(QStringLiteral("EUR 12,50"));
    popover->referenceField().setText(QStringLiteral("   "));
    test::saveScreenshot(*popover, QStringLiteral("reader-details-popover"));
    popover->saveButton().click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 5000));
    EXPECT_TRUE(waitForStored(message, [](const CorrespondenceWorkflow& w) {
        return w.statusNote == QStringLiteral("Call back Monday")
            && w.extractedAmount == QStringLiteral("EUR 12,50") && !w.extractedReference
            && w.status == WorkflowStatus::waitingOn
            && w.visibility == CorrespondenceVisibility::sharedOnDesk;
    }));
}

TEST_F(ReaderBarsTest, NoteStripSavesCancelsAndClears)
{
    EmailMessage message = cached(QStringLiteral("Note"), Environment::desk);
    DeskNoteStrip strip(store);
    strip.resize(600, 36);
    strip.show();
    strip.setMessage(message);
    EXPECT_FALSE(strip.wantsToShow());

    // Return saves the trimmed text.
    strip.startEditing();
    EXPECT_TRUE(strip.wantsToShow());
    QTest::keyClicks(&strip.editor(), QStringLiteral("  Ring the supplier "));
    test::saveScreenshot(strip, QStringLiteral("reader-desk-note-editing"));
    QTest::keyClick(&strip.editor(), Qt::Key_Return);
    EXPECT_FALSE(strip.isEditing());
    ASSERT_TRUE(waitForStored(message,
        [](const CorrespondenceWorkflow& w) { return w.statusNote == QStringLiteral("Ring the supplier"); }));
    // The reader's message gets the new record once the store has it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return store.selectedMessageDetail()->workflow.statusNote == QStringLiteral("Ring the supplier");
        },
        5000));
    message = *store.selectedMessageDetail();
    strip.setMessage(message);
    EXPECT_EQ(strip.noteLabel().text(), QStringLiteral("Ring the supplier"));
    test::saveScreenshot(strip, QStringLiteral("reader-desk-note"));

    // Cancel leaves the stored note alone.
    strip.startEditing();
    EXPECT_EQ(strip.editor().text(), QStringLiteral("Ring the supplier"));
    strip.editor().setText(QStringLiteral("Something else"));
    child<QPushButton>(strip, QStringLiteral("cancelDeskNote"))->click();
    QTest::qWait(100);
    EXPECT_EQ(storedWorkflow(message).statusNote, QStringLiteral("Ring the supplier"));

    // Spaces remove the note; so does the clear button.
    strip.startEditing();
    strip.editor().setText(QStringLiteral("   "));
    child<QPushButton>(strip, QStringLiteral("saveDeskNote"))->click();
    ASSERT_TRUE(waitForStored(message, [](const CorrespondenceWorkflow& w) { return !w.statusNote; }));
    ASSERT_TRUE(test::runToEnd(store.setStatusNote(QStringLiteral("Again"), message)));
    strip.setMessage(*store.selectedMessageDetail());
    child<QPushButton>(strip, QStringLiteral("clearDeskNote"))->click();
    EXPECT_TRUE(waitForStored(message, [](const CorrespondenceWorkflow& w) { return !w.statusNote; }));
}

TEST_F(ReaderBarsTest, DeferPopoverSavesThenClosesEvenWhenTheSaveFails)
{
    const EmailMessage message = cached(QStringLiteral("Later"), Environment::desk);
    const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(11, 0), Qt::UTC);
    const PopoverClock clock { [now] { return now; }, QTimeZone(QByteArrayLiteral("Europe/Berlin")) };
    auto* popover = new DeferReminderPopover(store, message, clock, nullptr);
    QPointer<DeferReminderPopover> watched(popover);
    // The custom date starts a day ahead, at the same time of day.
    EXPECT_EQ(popover->customDatePicker().dateTime().toUTC(), now.addDays(1));
    popover->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));
    test::saveScreenshot(*popover, QStringLiteral("reader-defer-popover"));
    popover->presetButtons().at(1)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 5000));
    EXPECT_TRUE(waitForStored(message, [](const CorrespondenceWorkflow& w) {
        return w.status == WorkflowStatus::deferred
            && w.reminderDate == QDateTime(QDate(2026, 3, 11), QTime(8, 0), Qt::UTC);
    }));

    // A save the cache refuses: the popover still closes, and the store's banner says why.
    SqlProbe probe(harness.cachePath());
    probe.exec(QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON correspondence_meta"
                              " BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
                              "CREATE TRIGGER refuse_insert BEFORE INSERT ON correspondence_meta"
                              " BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    popover = new DeferReminderPopover(store, message, clock, nullptr);
    watched = popover;
    popover->show();
    popover->setCustomButton().click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 5000));
    EXPECT_TRUE(store.bannerError().has_value());
}

// "Later Today" names the time it sets, in the user's way of writing times, and is not offered once
// that time would fall on the next day.
TEST_F(ReaderBarsTest, LaterTodayNamesTheTimeItSetsOrIsNotOffered)
{
    const EmailMessage message = cached(QStringLiteral("Evening"), Environment::desk);
    const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));
    const QLocale previous;
    QLocale::setDefault(QLocale::c());
    struct Row {
        const char* name;
        QTime now;
        const char* label;  // empty: not offered
    };
    const Row rows[] = {
        { "morning", QTime(10, 0), "Later Today (16:00)" },
        { "after four", QTime(18, 30), "Later Today (21:30)" },
        { "a quarter to midnight", QTime(23, 45), "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QDateTime now = QDateTime(QDate(2026, 3, 10), row.now, berlin).toUTC();
        DeferReminderPopover popover(store, message, PopoverClock { [now] { return now; }, berlin }, nullptr);
        popover.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
        QPushButton* later = popover.presetButtons().at(0);
        EXPECT_EQ(later->isVisible(), *row.label != 0);
        if (*row.label) {
            EXPECT_EQ(later->text(), QString::fromLatin1(row.label));
        }
    }
    QLocale::setDefault(previous);
}

// The reader shows the bar for where the selected message stands, switches when its record changes,
// and opens the note editor and the popovers from the desk bar and its menu.
TEST_F(ReaderBarsTest, TheReaderShowsTheBarOfTheMessagesPlace)
{
    MessageDetailView reader(store, AttachmentServices {});
    reader.resize(1000, 640);
    reader.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&reader));
    EmailMessage message = cached(QStringLiteral("Place"), Environment::reception);
    ASSERT_NE(reader.pane(), nullptr);
    const auto bar = [&] { return reader.pane()->workflowBar(); };
    EXPECT_EQ(bar()->objectName(), QStringLiteral("receptionRoutingBar"));
    test::saveScreenshot(reader, QStringLiteral("reader-pane-reception"));

    message.workflow.environment = Environment::desk;
    message.workflow.trayID = QStringLiteral("invoice");
    store.setSelectedMessageDetail(message);
    QApplication::processEvents();
    ASSERT_EQ(bar()->objectName(), QStringLiteral("deskPropertiesBar"));
    auto* desk = static_cast<DeskPropertiesBar*>(bar());
    // A narrow reader takes the actions on to a second line: every one stays whole and in reach.
    reader.resize(560, 640);
    QApplication::processEvents();
    for (const QAbstractButton* button : desk->findChildren<QAbstractButton*>()) {
        const QRect inBar(button->mapTo(desk, QPoint(0, 0)), button->size());
        EXPECT_TRUE(desk->rect().contains(inBar)) << button->text().toStdString();
        EXPECT_TRUE(reader.rect().contains(QRect(button->mapTo(&reader, QPoint(0, 0)), button->size())))
            << button->text().toStdString();
    }
    test::saveScreenshot(reader, QStringLiteral("reader-pane-desk-narrow"));
    reader.resize(1000, 640);
    QApplication::processEvents();
    desk->deferButton().click();
    auto* popover = reader.findChild<DeferReminderPopover*>();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isVisible());
    popover->close();
    QApplication::processEvents();

    // The desk bar's note button and the More menu's entry both open the editor.
    DeskNoteStrip& note = reader.pane()->deskNoteStrip();
    EXPECT_FALSE(note.isVisible());
    child<QPushButton>(*desk, QStringLiteral("deskNoteButton"))->click();
    EXPECT_TRUE(note.isEditing());
    EXPECT_TRUE(note.isVisible());
    test::saveScreenshot(reader, QStringLiteral("reader-pane-desk"));
    child<QPushButton>(*desk, QStringLiteral("deskNoteButton"))->click();
    EXPECT_FALSE(note.isEditing());
    QMenu* more = reader.findChild<QMenu*>(QStringLiteral("moreMenu"));
    ASSERT_NE(more, nullptr);
    entry(*more, QStringLiteral("Add / Edit Desk Note"))->trigger();
    EXPECT_TRUE(note.isEditing());

    message.workflow.environment = Environment::cabinet;
    store.setSelectedMessageDetail(message);
    QApplication::processEvents();
    EXPECT_EQ(bar()->objectName(), QStringLiteral("cabinetBar"));
    test::saveScreenshot(reader, QStringLiteral("reader-pane-cabinet"));
}

TEST(DeferPresetsTest, PresetsInTheUsersZone)
{
    const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));
    const auto local = [&](int y, int m, int d, int h, int min, int s = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min, s), berlin).toUTC();
    };
    using Preset = QDateTime (*)(const QDateTime&, const QTimeZone&);
    struct Row {
        const char* name;
        Preset preset;
        QDateTime now;
        QDateTime expected;
    };
    const Row rows[] = {
        { "later today, half a minute before four", &deferPresets::laterToday, local(2026, 6, 3, 15, 59, 30),
            local(2026, 6, 3, 16, 0) },
        { "later today at four", &deferPresets::laterToday, local(2026, 6, 3, 16, 0),
            local(2026, 6, 3, 19, 0) },
        { "later today at ten at night", &deferPresets::laterToday, local(2026, 6, 3, 22, 0),
            local(2026, 6, 4, 1, 0) },
        { "Monday before nine", &deferPresets::nextMondayMorning, local(2026, 6, 1, 8, 30),
            local(2026, 6, 1, 9, 0) },
        { "Monday at ten", &deferPresets::nextMondayMorning, local(2026, 6, 1, 10, 0),
            local(2026, 6, 8, 9, 0) },
        { "Sunday evening", &deferPresets::nextMondayMorning, local(2026, 6, 7, 21, 0),
            local(2026, 6, 8, 9, 0) },
        { "tomorrow from 23:59", &deferPresets::tomorrowMorning, local(2026, 6, 3, 23, 59),
            local(2026, 6, 4, 9, 0) },
        { "tomorrow from 00:01", &deferPresets::tomorrowMorning, local(2026, 6, 4, 0, 1),
            local(2026, 6, 5, 9, 0) },
        // Clocks go forward on Sunday 29 March 2026: Monday 09:00 is an hour closer in UTC.
        { "next Monday across the change to summer time", &deferPresets::nextMondayMorning,
            local(2026, 3, 25, 12, 0), QDateTime(QDate(2026, 3, 30), QTime(7, 0), Qt::UTC) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.preset(row.now, berlin), row.expected);
    }

    // A skipped local time takes the next one that exists; a doubled one the first of the two.
    EXPECT_EQ(deferPresets::atLocalTime(QDate(2026, 3, 29), QTime(2, 30), berlin),
        QDateTime(QDate(2026, 3, 29), QTime(1, 0), Qt::UTC));
    EXPECT_EQ(deferPresets::atLocalTime(QDate(2026, 10, 25), QTime(2, 30), berlin),
        QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC));
}

}  // namespace
}  // namespace kaplo
