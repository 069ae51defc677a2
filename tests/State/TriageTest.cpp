// Triage over a small seeded cache: what each single-message action writes, its undo label and whether
// it opens the next row; a save that fails; the undo stack and the toast; the bulk actions with their
// notices; and what reaches a local team server.

#include "State/MailStore.h"

#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/LocalHttpServer.h"
#include "support/MailStoreHarness.h"
#include "support/StoreTasks.h"
#include "support/TemporaryCache.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThreadPool>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace kaplo {
namespace {

using namespace std::chrono_literals;
using test::MailStoreHarness;
using Environment = CorrespondenceEnvironment;
using Visibility = CorrespondenceVisibility;
using Responsibility = ResponsibilityScope;

const QUuid accountID = QUuid::fromString(QStringLiteral("{5E0C1A2B-3C4D-4E5F-8A9B-1C2D3E4F5A6B}"));
const QDateTime reminder = fixtures::at(1'800'000'000);
const DeskMember bo { QStringLiteral("m_bo"), QStringLiteral("default"), QStringLiteral("Bo Lind"),
    QStringLiteral("bo@example.com"), false };
const DeskMember me { QStringLiteral("m_me"), QStringLiteral("default"), QStringLiteral("Ann Lee"),
    QStringLiteral("ann@example.com"), true };

// The seeded messages by UID, each newer than the one before, so that lists show them in reverse.
enum Seed : quint32 {
    receptionInvoice = 1,  // Reception, no tray; the analyzer suggests the invoice tray
    receptionLunch,  // Reception
    deskShared,  // invoice tray, waiting on with a reminder, in a workspace, shared and assigned to Bo
    deskPrivate,  // invoice tray, needs action, private
    cabinetWithTray,  // cabinet, in-tray, waiting on
    cabinetWithoutTray,  // cabinet, no tray
};

EmailMessage seeded(Seed uid)
{
    static const QHash<quint32, QString> subjects { { receptionInvoice, "Invoice 77 due" },
        { receptionLunch, "Lunch on Friday" }, { deskShared, "Invoice 42 payment" },
        { deskPrivate, "Invoice 43 approval" }, { cabinetWithTray, "Filed report" },
        { cabinetWithoutTray, "Filed note" } };
    EmailMessage message = fixtures::message(accountID, QStringLiteral("INBOX"), uid, subjects.value(uid),
        QStringLiteral("sender%1@example.com").arg(uid), 1'700'000'000 + uid * 60);
    message.isRead = true;
    CorrespondenceWorkflow& workflow = message.workflow;
    switch (uid) {
    case receptionInvoice:
    case receptionLunch:
        break;
    case deskShared:
        workflow.environment = Environment::desk;
        workflow.trayID = QStringLiteral("invoice");
        workflow.status = WorkflowStatus::waitingOn;
        workflow.reminderDate = reminder;
        workflow.workspaceID = QStringLiteral("work");
        workflow.visibility = Visibility::sharedOnDesk;
        workflow.assignedMemberID = bo.id;
        workflow.assigneeName = bo.name;
        workflow.responsibility = Responsibility::sharedWithMe;
        workflow.statusNote = QStringLiteral("old note");
        break;
    case deskPrivate:
        workflow.environment = Environment::desk;
        workflow.trayID = QStringLiteral("invoice");
        workflow.assignedMemberID = bo.id;
        workflow.assigneeName = bo.name;
        break;
    case cabinetWithTray:
        workflow.environment = Environment::cabinet;
        workflow.trayID = QStringLiteral("in_tray");
        workflow.status = WorkflowStatus::waitingOn;
        break;
    case cabinetWithoutTray:
        workflow.environment = Environment::cabinet;
        break;
    }
    return message;
}

QString idOf(Seed uid)
{
    return seeded(uid).id();
}

SidebarDestination viewListing(Environment environment)
{
    switch (environment) {
    case Environment::reception:
        return SidebarDestination::reception();
    case Environment::desk:
        return SidebarDestination::tray(QStringLiteral("invoice"));
    case Environment::cabinet:
        return SidebarDestination::filingCabinet();
    case Environment::folder:
        return SidebarDestination::folder(accountID, QStringLiteral("INBOX"));
    }
    Q_UNREACHABLE();
}

void run(QCoro::Task<> task)
{
    ASSERT_TRUE(test::runToEnd(std::move(task)));
}

// Runs an action to its end and gives what it reported.
bool saved(QCoro::Task<bool> task)
{
    const std::optional<bool> result = test::resultOf(std::move(task));
    EXPECT_TRUE(result) << "the action did not end";
    return result.value_or(false);
}

// The harness's store over the six seeded messages on the built-in desk, its trays loaded, the
// account only in the cache (so that opening a message reads no server).
struct SeededTriage {
    explicit SeededTriage(MailStoreTimings timings = {})
        : harness(timings)
    {
        MailDatabase& database = harness.database();
        database.saveAccount(fixtures::account(accountID));
        QList<EmailMessage> messages;
        for (quint32 uid = receptionInvoice; uid <= cabinetWithoutTray; ++uid)
            messages.append(seeded(Seed(uid)));
        database.upsertMessages(messages, Environment::reception);
        store().setDesks(database.loadDesks());
        store().setTrays(database.loadTrays(QStringLiteral("default")));
        store().setDeskMembers({ me, bo });
    }

    // Shows the view that lists the message and opens it.
    void open(Seed uid)
    {
        store().navigate(viewListing(seeded(uid).workflow.environment));
        run(store().reloadActiveView());
        store().selectMessage(idOf(uid));
    }

    // The row the store lists for the message, else the seeded value.
    EmailMessage shown(Seed uid)
    {
        for (const EmailMessage& row : store().messages())
            if (row.id() == idOf(uid))
                return row;
        return seeded(uid);
    }

    CorrespondenceWorkflow stored(Seed uid)
    {
        const std::optional<EmailMessage> message = harness.database().loadMessageDetail(idOf(uid));
        EXPECT_TRUE(message);
        return message ? message->workflow : CorrespondenceWorkflow {};
    }

    MailStore& store() { return harness.store(); }

    MailStoreHarness harness;
};

using Action = std::function<QCoro::Task<bool>(MailStore&, EmailMessage)>;

TEST(Triage, EachActionWritesItsFieldsLabelAndAdvance)
{
    struct Row {
        const char* name;
        Seed message;
        Action action;
        // The seeded record with the fields the action should change.
        std::function<void(CorrespondenceWorkflow&)> expected;
        std::optional<QString> label;
        bool advances;
        std::optional<QString> workspaceFilter {};
    };
    const Row rows[] = {
        { "a Reception item moved to a tray needs action there", receptionInvoice,
            [](MailStore& s, EmailMessage m) { return s.moveToTray(m, "invoice"); },
            [](CorrespondenceWorkflow& w) {
                w.environment = Environment::desk;
                w.trayID = "invoice";
            },
            "Moved to Invoice Tray", true },
        { "a desk item moved keeps its status and stays open", deskShared,
            [](MailStore& s, EmailMessage m) { return s.moveToTray(m, "in_tray"); },
            [](CorrespondenceWorkflow& w) { w.trayID = "in_tray"; }, "Moved to In Tray", false },
        { "a move with status and workspace given", deskPrivate,
            [](MailStore& s, EmailMessage m) {
                return s.moveToTray(m, "ticket", WorkflowStatus::deferred, QStringLiteral("ws_x"));
            },
            [](CorrespondenceWorkflow& w) {
                w.trayID = "ticket";
                w.status = WorkflowStatus::deferred;
                w.workspaceID = "ws_x";
            },
            "Moved to Ticket Tray", false },
        { "an unknown tray is named Tray", receptionLunch,
            [](MailStore& s, EmailMessage m) { return s.moveToTray(m, "nowhere"); },
            [](CorrespondenceWorkflow& w) {
                w.environment = Environment::desk;
                w.trayID = "nowhere";
            },
            "Moved to Tray", true },
        { "a move takes the workspace filter when the item has none", deskPrivate,
            [](MailStore& s, EmailMessage m) { return s.moveToTray(m, "invoice"); },
            [](CorrespondenceWorkflow& w) { w.workspaceID = "ws_filter"; }, "Moved to Invoice Tray", false,
            "ws_filter" },
        { "a move keeps a workspace the item has, whatever the filter", deskShared,
            [](MailStore& s, EmailMessage m) { return s.moveToTray(m, "invoice"); },
            [](CorrespondenceWorkflow&) {}, "Moved to Invoice Tray", false, "ws_filter" },
        { "restored from the cabinet into its tray", cabinetWithTray,
            [](MailStore& s, EmailMessage m) { return s.restoreFromCabinet(m); },
            [](CorrespondenceWorkflow& w) {
                w.environment = Environment::desk;
                w.status = WorkflowStatus::actionRequired;
            },
            "Restored to Desk", true },
        { "restored without a tray into the in-tray", cabinetWithoutTray,
            [](MailStore& s, EmailMessage m) { return s.restoreFromCabinet(m); },
            [](CorrespondenceWorkflow& w) {
                w.environment = Environment::desk;
                w.trayID = "in_tray";
            },
            "Restored to Desk", true },
        { "filed with tray and status, reminder dropped", deskShared,
            [](MailStore& s, EmailMessage m) { return s.fileToCabinet(m); },
            [](CorrespondenceWorkflow& w) {
                w.environment = Environment::cabinet;
                w.reminderDate = std::nullopt;
            },
            "Filed to Cabinet", true },
        { "returned to Reception from the desk", deskShared,
            [](MailStore& s, EmailMessage m) { return s.returnToReception(m); },
            [](CorrespondenceWorkflow& w) {
                w.environment = Environment::reception;
                w.trayID = std::nullopt;
                w.status = WorkflowStatus::actionRequired;
                w.reminderDate = std::nullopt;
            },
            "Returned to Reception", true },
        { "returned to Reception while there", receptionLunch,
            [](MailStore& s, EmailMessage m) { return s.returnToReception(m); },
            [](CorrespondenceWorkflow&) {}, "Returned to Reception", false },
        { "deferred from Reception onto the analyzer's tray, note untrimmed", receptionInvoice,
            [](MailStore& s, EmailMessage m) {
                return s.setStatus(WorkflowStatus::deferred, m, reminder, QStringLiteral("  call back \n"));
            },
            [](CorrespondenceWorkflow& w) {
                w.environment = Environment::desk;
                w.trayID = "invoice";
                w.status = WorkflowStatus::deferred;
                w.reminderDate = reminder;
                w.statusNote = "  call back \n";
            },
            std::nullopt, false },
        { "waiting on clears the reminder; no note keeps the note", deskShared,
            [](MailStore& s, EmailMessage m) { return s.setStatus(WorkflowStatus::waitingOn, m, reminder); },
            [](CorrespondenceWorkflow& w) { w.reminderDate = std::nullopt; }, std::nullopt, false },
        { "a blank note given to setStatus clears it", deskShared,
            [](MailStore& s, EmailMessage m) {
                return s.setStatus(WorkflowStatus::actionRequired, m, std::nullopt, QStringLiteral(" \t\n"));
            },
            [](CorrespondenceWorkflow& w) {
                w.status = WorkflowStatus::actionRequired;
                w.reminderDate = std::nullopt;
                w.statusNote = std::nullopt;
            },
            std::nullopt, false },
        { "setStatusNote trims", deskShared,
            [](MailStore& s, EmailMessage m) { return s.setStatusNote(QStringLiteral("  call back \n"), m); },
            [](CorrespondenceWorkflow& w) { w.statusNote = "call back"; }, std::nullopt, false },
        { "setStatusNote of spaces clears", deskShared,
            [](MailStore& s, EmailMessage m) { return s.setStatusNote(QStringLiteral("   "), m); },
            [](CorrespondenceWorkflow& w) { w.statusNote = std::nullopt; }, std::nullopt, false },
        { "made private loses its assignee", deskShared,
            [](MailStore& s, EmailMessage m) { return s.setVisibility(Visibility::privateOnly, m); },
            [](CorrespondenceWorkflow& w) {
                w.visibility = Visibility::privateOnly;
                w.assignedMemberID = std::nullopt;
                w.assigneeName = std::nullopt;
                w.responsibility = Responsibility::unassigned;
            },
            std::nullopt, false },
        { "assigned to the current user", receptionLunch,
            [](MailStore& s, EmailMessage m) { return s.assignMember(me, m); },
            [](CorrespondenceWorkflow& w) {
                w.visibility = Visibility::sharedOnDesk;
                w.assignedMemberID = me.id;
                w.assigneeName = me.name;
                w.responsibility = Responsibility::assignedToMe;
            },
            std::nullopt, false },
        { "assignee cleared on a shared item", deskShared,
            [](MailStore& s, EmailMessage m) { return s.assignMember(std::nullopt, m); },
            [](CorrespondenceWorkflow& w) {
                w.assignedMemberID = std::nullopt;
                w.assigneeName = std::nullopt;
            },
            std::nullopt, false },
        { "assignee cleared on a private item", deskPrivate,
            [](MailStore& s, EmailMessage m) { return s.assignMember(std::nullopt, m); },
            [](CorrespondenceWorkflow& w) {
                w.assignedMemberID = std::nullopt;
                w.assigneeName = std::nullopt;
                w.responsibility = Responsibility::unassigned;
            },
            std::nullopt, false },
        { "workspace removed", deskShared,
            [](MailStore& s, EmailMessage m) { return s.setWorkspace(std::nullopt, m); },
            [](CorrespondenceWorkflow& w) { w.workspaceID = std::nullopt; }, std::nullopt, false },
        { "shared with me shares a private item, assignee kept", deskPrivate,
            [](MailStore& s, EmailMessage m) { return s.setResponsibility(Responsibility::sharedWithMe, m); },
            [](CorrespondenceWorkflow& w) {
                w.responsibility = Responsibility::sharedWithMe;
                w.visibility = Visibility::sharedOnDesk;
            },
            std::nullopt, false },
        { "metadata trimmed, blanks cleared", deskShared,
            [](MailStore& s, EmailMessage m) {
                return s.updateItemMetadata(
                    m, QStringLiteral(" paid "), QStringLiteral(" \n"), QStringLiteral("\tR-1\n"));
            },
            [](CorrespondenceWorkflow& w) {
                w.statusNote = "paid";
                w.extractedAmount = std::nullopt;
                w.extractedReference = "R-1";
            },
            std::nullopt, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SeededTriage fixture;
        MailStore& store = fixture.store();
        fixture.open(row.message);
        // After opening: a filter that hides the message must not keep it from the reader.
        store.setActiveWorkspaceFilterID(row.workspaceFilter);
        const EmailMessage message = fixture.shown(row.message);
        const std::optional<QString> next = store.nextMessageIDAfterRemoving(message.id());
        const QDateTime before = QDateTime::currentDateTimeUtc();

        EXPECT_TRUE(saved(row.action(store, message)));

        CorrespondenceWorkflow expected = message.workflow;
        row.expected(expected);
        const CorrespondenceWorkflow stored = fixture.stored(row.message);
        EXPECT_GE(stored.updatedAt, before.addMSecs(-1));
        expected.updatedAt = stored.updatedAt;
        EXPECT_EQ(stored, expected);
        if (row.label) {
            ASSERT_EQ(store.undoStack().size(), 1);
            EXPECT_EQ(store.undoStack().last(),
                (MailStore::WorkflowUndoEntry { { { message.id(), message.workflow } }, *row.label }));
            EXPECT_EQ(store.undoToastMessage(), row.label);
            EXPECT_TRUE(store.undoToastOffersUndo());
        } else {
            EXPECT_TRUE(store.undoStack().isEmpty());
            EXPECT_FALSE(store.undoToastMessage());
        }
        EXPECT_EQ(store.selectedMessageID(), row.advances ? next : message.id());
        if (!row.advances) {
            ASSERT_TRUE(store.selectedMessageDetail());
            EXPECT_EQ(store.selectedMessageDetail()->workflow, stored) << "the reader shows the change";
        }
    }
}

TEST(Triage, MoveToTrayPlaysTheActionSoundEvenWhenTheSaveFails)
{
    SeededTriage fixture;
    fixture.store().setEnableActionSounds(true);
    SqlProbe(fixture.harness.cachePath())
        .exec("CREATE TRIGGER frozen BEFORE UPDATE ON correspondence_meta "
              "BEGIN SELECT RAISE(ABORT, 'frozen for the test'); END;");
    EXPECT_FALSE(saved(fixture.store().moveToTray(seeded(receptionLunch), "invoice")));
    EXPECT_EQ(fixture.harness.desktop().sounds.size(), 1);
}

// A save that fails leaves everything as it was: no entry, no toast, the list, the reader and the
// selection unchanged, and the action says so.
TEST(Triage, AFailingSaveChangesNothingButTheBanner)
{
    struct Row {
        const char* name;
        std::function<QCoro::Task<bool>(MailStore&, const EmailMessage&)> action;
    };
    const Row rows[] = {
        { "a labelled action that advances",
            [](MailStore& s, const EmailMessage& m) { return s.fileToCabinet(m); } },
        { "an edit", [](MailStore& s, const EmailMessage& m) { return s.setStatusNote("x", m); } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SeededTriage fixture;
        MailStore& store = fixture.store();
        fixture.open(deskShared);
        const QList<EmailMessage> listed = store.messages();
        const CorrespondenceWorkflow before = fixture.stored(deskShared);
        SqlProbe(fixture.harness.cachePath())
            .exec("CREATE TRIGGER frozen BEFORE UPDATE ON correspondence_meta "
                  "BEGIN SELECT RAISE(ABORT, 'frozen for the test'); END;");

        EXPECT_FALSE(saved(row.action(store, fixture.shown(deskShared))));

        ASSERT_TRUE(store.bannerError());
        EXPECT_TRUE(store.bannerError()->contains("frozen for the test"));
        EXPECT_TRUE(store.undoStack().isEmpty());
        EXPECT_FALSE(store.undoToastMessage());
        EXPECT_EQ(store.messages(), listed);
        EXPECT_EQ(store.selectedMessageID(), idOf(deskShared));
        EXPECT_EQ(store.selectedMessageIDs(), QSet<QString> { idOf(deskShared) });
        EXPECT_EQ(store.selectedMessageDetail()->workflow, before);
        EXPECT_EQ(fixture.stored(deskShared), before);
    }
}

TEST(Triage, AnAdvancingActionOnAnUnlistedMessageClearsTheSelection)
{
    SeededTriage fixture;
    fixture.open(receptionLunch);
    EXPECT_TRUE(saved(fixture.store().fileToCabinet(seeded(deskPrivate))));
    EXPECT_FALSE(fixture.store().selectedMessageID());
    EXPECT_TRUE(fixture.store().selectedMessageIDs().isEmpty());
    EXPECT_FALSE(fixture.store().selectedMessageDetail());
}

// --- Undo -----------------------------------------------------------------------------------------------

TEST(Triage, TheStackKeepsTheNewestThirtyAndUndoTakesTheNewest)
{
    SeededTriage fixture;
    MailStore& store = fixture.store();
    // Each entry keeps the record as the cache held it just before its action.
    for (int action = 1; action <= 31; ++action) {
        ASSERT_TRUE(saved(store.setStatusNote(QString::number(action), seeded(receptionLunch))));
        ASSERT_TRUE(saved(store.returnToReception(seeded(receptionLunch))));
    }
    ASSERT_EQ(store.undoStack().size(), 30);
    EXPECT_EQ(store.undoStack().first().previousWorkflows.first().workflow.statusNote, "2")
        << "the first is gone";
    EXPECT_EQ(store.undoStack().last().previousWorkflows.first().workflow.statusNote, "31");

    run(store.undoLastWorkflowChange());
    EXPECT_EQ(store.undoStack().size(), 29);
    EXPECT_EQ(fixture.stored(receptionLunch).statusNote, "31");
    EXPECT_FALSE(store.undoToastMessage());
}

TEST(Triage, UndoOfFilingPutsTheItemBackStampedNowAndReopensIt)
{
    SeededTriage fixture;
    MailStore& store = fixture.store();
    fixture.harness.desktop().sounds.clear();
    fixture.open(deskShared);
    const CorrespondenceWorkflow previous = fixture.shown(deskShared).workflow;
    ASSERT_TRUE(saved(store.fileToCabinet(fixture.shown(deskShared))));
    ASSERT_NE(store.selectedMessageID(), idOf(deskShared));
    const QDateTime filedAt = fixture.stored(deskShared).updatedAt;

    run(store.undoLastWorkflowChange());

    CorrespondenceWorkflow restored = fixture.stored(deskShared);
    EXPECT_GE(restored.updatedAt, filedAt) << "newer than the change it undoes";
    restored.updatedAt = previous.updatedAt;
    EXPECT_EQ(restored, previous) << "environment, tray, status and reminder are back";
    EXPECT_TRUE(store.undoStack().isEmpty());
    EXPECT_FALSE(store.undoToastMessage());
    EXPECT_EQ(store.selectedMessageID(), idOf(deskShared)) << "listed again in the tray, so reopened";
    EXPECT_TRUE(fixture.harness.desktop().sounds.isEmpty()) << "undo plays no sound";
}

TEST(Triage, UndoWithAnEmptyStackKeepsTheToast)
{
    SeededTriage fixture;
    fixture.store().showUndoToast("Rule saved for news@example.com");
    run(fixture.store().undoLastWorkflowChange());
    EXPECT_EQ(fixture.store().undoToastMessage(), "Rule saved for news@example.com");
    EXPECT_FALSE(fixture.store().undoToastOffersUndo());
}

TEST(Triage, UndoOfAMessageGoneFromTheCacheShowsTheCachesError)
{
    SeededTriage fixture;
    MailStore& store = fixture.store();
    ASSERT_TRUE(saved(store.fileToCabinet(seeded(receptionLunch))));
    fixture.harness.database().deleteMessages(accountID, "INBOX", { receptionLunch });
    run(store.undoLastWorkflowChange());
    EXPECT_TRUE(store.undoStack().isEmpty());
    EXPECT_TRUE(store.bannerError());
}

// Last in, first out: a bulk action is one entry, undone whole before the single change under it.
TEST(Triage, UndoTakesTheBulkActionWholeBeforeTheSingleChangeUnderIt)
{
    SeededTriage fixture;
    MailStore& store = fixture.store();
    ASSERT_TRUE(saved(store.fileToCabinet(seeded(receptionLunch))));
    fixture.open(deskShared);
    const WorkflowStatus sharedBefore = fixture.stored(deskShared).status;
    const WorkflowStatus privateBefore = fixture.stored(deskPrivate).status;
    store.setSelectedMessageIDs({ idOf(deskShared), idOf(deskPrivate) });
    run(store.bulkSetStatus(WorkflowStatus::deferred));
    ASSERT_EQ(store.undoToastMessage(), "Marked 2 as Deferred");
    EXPECT_TRUE(store.undoToastOffersUndo()) << "the bulk notice offers Undo";
    ASSERT_EQ(store.undoStack().size(), 2);

    run(store.undoLastWorkflowChange());
    EXPECT_EQ(fixture.stored(deskShared).status, sharedBefore);
    EXPECT_EQ(fixture.stored(deskPrivate).status, privateBefore);
    EXPECT_EQ(fixture.stored(receptionLunch).environment, Environment::cabinet) << "still filed";
    EXPECT_FALSE(store.undoToastMessage());

    run(store.undoLastWorkflowChange());
    EXPECT_EQ(fixture.stored(receptionLunch).environment, Environment::reception);
    EXPECT_TRUE(store.undoStack().isEmpty());
}

// Short timings: a newer toast replaces the text and runs its own full time.
TEST(Triage, ToastsReplaceEachOtherAndRestartTheirTime)
{
    MailStoreTimings timings;
    timings.undoToast = 400ms;
    SeededTriage fixture(timings);
    MailStore& store = fixture.store();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(saved(store.returnToReception(seeded(receptionLunch))));
    ASSERT_EQ(store.undoToastMessage(), "Returned to Reception");
    QTest::qWait(250);
    store.showUndoToast("Signature saved");
    const qint64 secondShownAt = clock.elapsed();
    EXPECT_FALSE(store.undoToastOffersUndo());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.undoToastMessage(); }, 5000));
    EXPECT_GE(clock.elapsed() - secondShownAt, 390) << "the second toast had its own 400 ms";

    store.showUndoToast("Message sent");
    store.dismissUndoToast();
    EXPECT_FALSE(store.undoToastMessage());
}

// --- Bulk actions ---------------------------------------------------------------------------------------

TEST(Triage, BulkActionsWriteEveryRowAndShowTheirNotice)
{
    struct Row {
        const char* name;
        std::function<QCoro::Task<>(MailStore&)> action;
        QList<Seed> selected;
        QString notice;
        std::function<void(SeededTriage&)> check;
    };
    const Row rows[] = {
        { "one row moved reads in the singular", [](MailStore& s) { return s.bulkMoveToTray("invoice"); },
            { deskShared }, "Moved 1 item to Invoice Tray",
            [](SeededTriage& f) {
                const CorrespondenceWorkflow w = f.stored(deskShared);
                EXPECT_EQ(w.status, WorkflowStatus::actionRequired) << "a bulk move always needs action";
                EXPECT_FALSE(w.reminderDate);
            } },
        { "deferred keeps reminders, Reception rows land on the analyzer's tray",
            [](MailStore& s) { return s.bulkSetStatus(WorkflowStatus::deferred); },
            { receptionInvoice, deskShared }, "Marked 2 as Deferred",
            [](SeededTriage& f) {
                EXPECT_EQ(f.stored(deskShared).reminderDate, reminder);
                EXPECT_EQ(f.stored(receptionInvoice).environment, Environment::desk);
                EXPECT_EQ(f.stored(receptionInvoice).trayID, "invoice");
            } },
        { "waiting on clears reminders",
            [](MailStore& s) { return s.bulkSetStatus(WorkflowStatus::waitingOn); },
            { deskShared, deskPrivate }, "Marked 2 as Waiting On",
            [](SeededTriage& f) {
                EXPECT_FALSE(f.stored(deskShared).reminderDate);
                EXPECT_EQ(f.stored(deskPrivate).status, WorkflowStatus::waitingOn);
            } },
        { "assigned to a member", [](MailStore& s) { return s.bulkAssignMember(bo); },
            { receptionLunch, deskPrivate }, "Assigned 2 to Bo Lind",
            [](SeededTriage& f) {
                EXPECT_EQ(f.stored(receptionLunch).visibility, Visibility::sharedOnDesk);
                EXPECT_EQ(f.stored(receptionLunch).responsibility, Responsibility::sharedWithMe);
                EXPECT_EQ(f.stored(deskPrivate).assigneeName, bo.name);
            } },
        { "assignee cleared on a shared and a private row",
            [](MailStore& s) { return s.bulkAssignMember(std::nullopt); }, { deskShared, deskPrivate },
            "Cleared assignee on 2 items",
            [](SeededTriage& f) {
                EXPECT_EQ(f.stored(deskShared).responsibility, Responsibility::sharedWithMe);
                EXPECT_EQ(f.stored(deskPrivate).responsibility, Responsibility::unassigned);
                EXPECT_FALSE(f.stored(deskShared).assignedMemberID);
            } },
        { "filed", [](MailStore& s) { return s.bulkFileToCabinet(); }, { deskShared, deskPrivate },
            "Filed 2 items to Cabinet",
            [](SeededTriage& f) {
                EXPECT_EQ(f.stored(deskShared).environment, Environment::cabinet);
                EXPECT_FALSE(f.stored(deskShared).reminderDate);
                EXPECT_EQ(f.stored(deskPrivate).environment, Environment::cabinet);
            } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SeededTriage fixture;
        MailStore& store = fixture.store();
        store.setEnableActionSounds(true);
        // Every seeded message on one list, as a search of the desk could show them.
        QList<EmailMessage> all;
        for (quint32 uid = receptionInvoice; uid <= cabinetWithoutTray; ++uid)
            all.append(fixture.harness.database().loadMessageDetail(idOf(Seed(uid))).value());
        store.setMessages(all);
        QSet<QString> selection;
        for (Seed uid : row.selected)
            selection.insert(idOf(uid));
        store.selectMessage(idOf(row.selected.first()));
        store.setSelectedMessageIDs(selection);
        fixture.harness.desktop().sounds.clear();

        run(row.action(store));

        EXPECT_EQ(store.undoToastMessage(), row.notice);
        ASSERT_EQ(store.undoStack().size(), 1);
        EXPECT_EQ(store.undoStack().last().previousWorkflows.size(), row.selected.size());
        EXPECT_TRUE(store.selectedMessageIDs().isEmpty());
        EXPECT_FALSE(store.selectedMessageID());
        EXPECT_FALSE(store.selectedMessageDetail());
        EXPECT_EQ(fixture.harness.desktop().sounds.size(), 1);
        row.check(fixture);
    }
}

TEST(Triage, BulkActionsWithNoListedRowDoNothing)
{
    SeededTriage fixture;
    MailStore& store = fixture.store();
    store.setEnableActionSounds(true);
    fixture.open(receptionLunch);
    store.setSelectedMessageIDs({ idOf(deskShared) });  // not on the Reception list
    fixture.harness.desktop().sounds.clear();
    run(store.bulkFileToCabinet());
    run(store.bulkMoveToTrash());
    EXPECT_FALSE(store.undoToastMessage());
    EXPECT_TRUE(fixture.harness.desktop().sounds.isEmpty());
    EXPECT_EQ(fixture.stored(deskShared).environment, Environment::desk);
}

TEST(Triage, AFailingBulkTransactionChangesNoRowAndKeepsTheSelection)
{
    SeededTriage fixture;
    MailStore& store = fixture.store();
    fixture.open(deskShared);
    store.setSelectedMessageIDs({ idOf(deskShared), idOf(deskPrivate) });
    // The second row's write fails: the first must not stay written.
    SqlProbe(fixture.harness.cachePath())
        .exec(
            QStringLiteral("CREATE TRIGGER frozen BEFORE UPDATE ON correspondence_meta WHEN old.message_id = "
                           "'%1' BEGIN SELECT RAISE(ABORT, 'frozen for the test'); END;")
                .arg(idOf(deskShared)));
    run(store.bulkFileToCabinet());
    EXPECT_TRUE(store.bannerError());
    EXPECT_EQ(fixture.stored(deskShared).environment, Environment::desk);
    EXPECT_EQ(fixture.stored(deskPrivate).environment, Environment::desk);
    EXPECT_EQ(store.selectedMessageIDs().size(), 2);
    EXPECT_EQ(store.selectedMessageID(), idOf(deskShared));
    EXPECT_FALSE(store.undoToastMessage());
}

// --- The team server ------------------------------------------------------------------------------------

struct TeamFixture : SeededTriage {
    TeamFixture()
    {
        team.setDefaultResponse(test::ScriptedHttpResponse::json(200, "{}"));
        store().setTeamSession(TeamSession { team.url(), QStringLiteral("team-token"),
            TeamUser { QStringLiteral("u2"), QStringLiteral("o1"), QStringLiteral("Bo"),
                QStringLiteral("bo@example.com"), TeamRole::member },
            TeamOrg { QStringLiteral("o1"), QStringLiteral("Lee & Co") } });
    }

    // Upserts are started from the main thread one after the other, so the wait runs its event loop.
    [[nodiscard]] bool waitForUpserts(qsizetype count)
    {
        return QTest::qWaitFor([&] { return team.requests().size() >= count; }, 10'000);
    }

    // The message identifiers the workflow upserts named, in arrival order.
    QStringList upserted() const
    {
        QStringList ids;
        for (const test::RecordedHttpRequest& request : team.requests()) {
            EXPECT_EQ(request.method, "PUT");
            const QString path = QUrl::fromPercentEncoding(request.target);
            ids.append(path.mid(path.lastIndexOf(QLatin1String("/v1/workflows/")) + 14));
        }
        return ids;
    }

    test::LocalHttpServer team;
};

TEST(Triage, SharedRowsOfABulkActionReachTheTeamInListOrder)
{
    TeamFixture fixture;
    MailStore& store = fixture.store();
    EmailMessage sharedLunch = seeded(receptionLunch);
    sharedLunch.workflow.visibility = Visibility::sharedOnDesk;
    fixture.harness.database().updateWorkflow(idOf(receptionLunch), sharedLunch.workflow);
    store.setMessages({ sharedLunch, seeded(deskPrivate), seeded(deskShared) });
    store.setSelectedMessageIDs({ idOf(deskShared), idOf(receptionLunch), idOf(deskPrivate) });

    run(store.bulkSetStatus(WorkflowStatus::waitingOn));

    EXPECT_EQ(store.undoToastMessage(), "Marked 3 as Waiting On")
        << store.bannerError().value_or("").toStdString();
    ASSERT_TRUE(fixture.waitForUpserts(2));
    QTest::qWait(100);
    EXPECT_EQ(fixture.upserted(), QStringList({ idOf(receptionLunch), idOf(deskShared) }));
}

TEST(Triage, SingleEditsReachTheTeamOnlyWhileShared)
{
    TeamFixture fixture;
    MailStore& store = fixture.store();
    ASSERT_TRUE(saved(store.setStatusNote("call Bo", seeded(deskShared))));
    ASSERT_TRUE(fixture.waitForUpserts(1));
    ASSERT_TRUE(saved(store.setVisibility(Visibility::privateOnly, fixture.shown(deskShared))));
    ASSERT_TRUE(saved(store.setStatusNote("private now", seeded(deskPrivate))));
    QTest::qWait(200);
    EXPECT_EQ(fixture.upserted(), QStringList { idOf(deskShared) });
}

// The undone change reached the team with a later time than the record it replaced: undo must send
// the previous record with a later time still, or the next merge would bring the change back.
TEST(Triage, UndoOfASharedItemSendsThePreviousRecordStampedLater)
{
    TeamFixture fixture;
    MailStore& store = fixture.store();
    ASSERT_TRUE(saved(store.fileToCabinet(seeded(deskShared))));
    ASSERT_TRUE(fixture.waitForUpserts(1));
    const double filedAt = fixture.team.lastRequest().jsonObject().value("updatedAt").toDouble();
    QTest::qWait(20);

    run(store.undoLastWorkflowChange());

    ASSERT_TRUE(fixture.waitForUpserts(2));
    const QJsonObject sent = fixture.team.lastRequest().jsonObject();
    EXPECT_EQ(sent.value("environment").toString(), "desk");
    EXPECT_EQ(sent.value("status").toString(), "waiting_on");
    EXPECT_GT(sent.value("updatedAt").toDouble(), filedAt);
    EXPECT_EQ(fixture.upserted(), QStringList({ idOf(deskShared), idOf(deskShared) }));
}

// No one awaits an upsert, and a network call still running while the application object is destroyed
// never ends (the program would never exit): the store ends its upserts before it goes.
TEST(Triage, NoUpsertOutlivesTheStore)
{
    TeamFixture fixture;
    ASSERT_TRUE(saved(fixture.store().setStatusNote("call Bo", seeded(deskShared))));
    fixture.harness.destroyStore();
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    EXPECT_EQ(fixture.upserted(), QStringList { idOf(deskShared) });
}

// The store goes while its team outbox walk has a send under way and another flush waits for that walk:
// both end with the store (the sanitizer build reports whatever they left waiting).
TEST(Triage, AnOutboxWalkAndTheFlushWaitingForItEndWithTheStore)
{
    TeamFixture fixture;
    // The server is away: the change waits in the outbox, and each flush sends it again.
    fixture.team.setDefaultResponse(test::ScriptedHttpResponse::json(503, "{}"));
    ASSERT_TRUE(saved(fixture.store().setStatusNote("call Bo", seeded(deskShared))));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<TeamOutboxItem>& items = fixture.store().teamOutboxItems();
            return items.size() == 1 && items.first().attempts == 1;
        },
        10'000));

    int ended = 0;
    const auto counted = [](QCoro::Task<> flush, int& ended) -> QCoro::Task<> {
        co_await flush;
        ++ended;
    };
    counted(fixture.store().flushTeamOutbox(), ended);  // walks the outbox
    counted(fixture.store().flushTeamOutbox(), ended);  // waits for that walk
    EXPECT_EQ(ended, 0);
    fixture.harness.destroyStore();
    EXPECT_EQ(ended, 2);
}

}  // namespace
}  // namespace kaplo
