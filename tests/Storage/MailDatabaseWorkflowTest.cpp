#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/QtPrinting.h"
#include "support/TemporaryCache.h"

#include <gtest/gtest.h>

#include <functional>

namespace kaplo {
namespace {

using fixtures::at;

const QUuid accountA = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
const QUuid accountB = QUuid::fromString(QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
const QString inbox = QStringLiteral("INBOX");

class MailDatabaseWorkflowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db().saveAccount(fixtures::account(accountA));
        db().saveAccount(fixtures::account(accountB));
    }

    MailDatabase& db() { return cache_.database(); }
    SqlProbe& sql() { return cache_.sql(); }

    EmailMessage store(quint32 uid, const QString& subject, const QString& sender, qint64 date,
        const std::function<void(CorrespondenceWorkflow&)>& place = {})
    {
        EmailMessage message = fixtures::message(accountA, inbox, uid, subject, sender, date);
        if (place)
            place(message.workflow);
        db().upsertMessages({ message }, CorrespondenceEnvironment::cabinet);
        return message;
    }
    QString row(const EmailMessage& message, const QString& columns)
    {
        return sql()
            .value(QStringLiteral("SELECT %1 FROM correspondence_meta WHERE message_id = ?").arg(columns),
                { message.id() })
            .toString();
    }

    TemporaryCache cache_;
};

const auto onDesk = [](WorkflowStatus status, std::optional<QString> tray = std::nullopt) {
    return [status, tray](CorrespondenceWorkflow& workflow) {
        workflow.environment = CorrespondenceEnvironment::desk;
        workflow.status = status;
        workflow.trayID = tray;
    };
};

TEST_F(MailDatabaseWorkflowTest, SavingAWorkflowReplacesTheWholeRow)
{
    const EmailMessage message = store(1, QStringLiteral("Hi"), QStringLiteral("bob@example.com"), 100);
    CorrespondenceWorkflow workflow = message.workflow;
    workflow.environment = CorrespondenceEnvironment::desk;
    workflow.trayID = QStringLiteral("ticket");
    workflow.status = WorkflowStatus::deferred;
    workflow.reminderDate = at(5000);
    workflow.statusNote = QStringLiteral("call back");
    workflow.extractedAmount = QStringLiteral("$5.00");
    workflow.eventDate = at(6000);
    workflow.updatedAt = at(7000);
    db().updateWorkflow(message.id(), workflow);
    EXPECT_EQ(db().loadMessageDetail(message.id())->workflow, workflow);

    workflow.trayID.reset();
    workflow.extractedAmount.reset();
    db().updateWorkflow(message.id(), workflow);
    EXPECT_EQ(db().loadMessageDetail(message.id())->workflow, workflow);
    EXPECT_EQ(row(message, QStringLiteral("IFNULL(tray_id, 'null')")), QStringLiteral("null"));
}

TEST_F(MailDatabaseWorkflowTest, SavingSeveralWorkflowsIsAllOrNothing)
{
    const EmailMessage first = store(1, QStringLiteral("Hi"), QStringLiteral("bob@example.com"), 100);
    CorrespondenceWorkflow filed = first.workflow;
    filed.environment = CorrespondenceEnvironment::cabinet;
    try {
        db().updateWorkflows({ { first.id(), filed }, { messageKey(accountA, inbox, 99), filed } });
        ADD_FAILURE() << "a workflow for a message that is not cached was written";
    } catch (const MailDatabaseError& error) {
        EXPECT_EQ(error.code(), MailDatabaseError::Code::stepFailed);
    }
    EXPECT_EQ(row(first, QStringLiteral("environment")), QStringLiteral("reception"));
}

TEST_F(MailDatabaseWorkflowTest, ApplyingARuleRoutesEveryMatchingReceptionItemOfItsDesk)
{
    QList<EmailMessage> batch;
    for (quint32 uid = 1; uid <= 600; ++uid) {
        // Only the 100 oldest come from the rule's sender.
        const QString sender
            = uid <= 100 ? QStringLiteral("billing@vendor.example") : QStringLiteral("x@y.example");
        EmailMessage message
            = fixtures::message(accountA, inbox, uid, QStringLiteral("Mail"), sender, 1000 + uid);
        message.workflow.trayID = QStringLiteral("holiday");
        batch.append(message);
    }
    EmailMessage otherDesk = fixtures::message(
        accountA, inbox, 700, QStringLiteral("Mail"), QStringLiteral("billing@vendor.example"), 1000);
    otherDesk.workflow.deskID = QStringLiteral("desk_2");
    batch.append(otherDesk);
    db().upsertMessages(batch, CorrespondenceEnvironment::cabinet);

    const RoutingRule cabinetRule = RoutingRule::make(QStringLiteral("rule_1"), QStringLiteral("default"),
        QStringLiteral("vendor.example"), CorrespondenceEnvironment::cabinet, QStringLiteral("invoice"),
        QStringLiteral("work"), at(1));
    EXPECT_EQ(db().applyRoutingRuleToReception(cabinetRule), 100);
    EXPECT_EQ(sql().rows(QStringLiteral("SELECT environment, tray_id, status, workspace_id, COUNT(*)"
                                        " FROM correspondence_meta WHERE desk_id = 'default'"
                                        " GROUP BY 1, 2, 3, 4 ORDER BY 1")),
        QList<QVariantList>({ { "cabinet", "holiday", "action_required", "work", 100 },
            { "reception", "holiday", "action_required", QVariant(), 500 } }));
    EXPECT_EQ(row(otherDesk, QStringLiteral("environment")), QStringLiteral("reception"));

    const RoutingRule nobody = RoutingRule::make(QStringLiteral("rule_2"), QStringLiteral("default"),
        QStringLiteral("nobody.example"), CorrespondenceEnvironment::desk, QStringLiteral("invoice"),
        std::nullopt, at(1));
    EXPECT_EQ(db().applyRoutingRuleToReception(nobody), 0);
}

TEST_F(MailDatabaseWorkflowTest, DueDeferredDeskItemsWakeUp)
{
    const auto deferred = [](CorrespondenceEnvironment environment, std::optional<qint64> reminder) {
        return [environment, reminder](CorrespondenceWorkflow& workflow) {
            workflow.environment = environment;
            workflow.status = WorkflowStatus::deferred;
            workflow.reminderDate = reminder ? std::optional(at(*reminder)) : std::nullopt;
        };
    };
    const EmailMessage due = store(1, QStringLiteral("a"), QStringLiteral("a@x.example"), 1,
        deferred(CorrespondenceEnvironment::desk, 5000));
    const EmailMessage later = store(2, QStringLiteral("b"), QStringLiteral("a@x.example"), 1,
        deferred(CorrespondenceEnvironment::desk, 5001));
    const EmailMessage inReception = store(3, QStringLiteral("c"), QStringLiteral("a@x.example"), 1,
        deferred(CorrespondenceEnvironment::reception, 10));
    const EmailMessage noReminder = store(4, QStringLiteral("d"), QStringLiteral("a@x.example"), 1,
        deferred(CorrespondenceEnvironment::desk, std::nullopt));

    EXPECT_EQ(db().wakeDueDeferredItems(at(5000)), 1);
    EXPECT_EQ(row(due, QStringLiteral("status || ' ' || IFNULL(reminder_date, 'none') || ' ' || updated_at")),
        QStringLiteral("action_required none 5000.0"));
    for (const EmailMessage& asleep : { later, inReception, noReminder })
        EXPECT_EQ(row(asleep, QStringLiteral("status")), QStringLiteral("deferred"));
}

TEST_F(MailDatabaseWorkflowTest, RepliesWakeTheWaitingItemTheyAnswer)
{
    const EmailMessage waiting = store(1, QStringLiteral("Invoice 42"), QStringLiteral("ann@example.com"),
        100, onDesk(WorkflowStatus::waitingOn, QStringLiteral("invoice")));
    const EmailMessage blank = store(
        2, QStringLiteral("Re:"), QStringLiteral("ann@example.com"), 100, onDesk(WorkflowStatus::waitingOn));
    db().updateWorkflow(waiting.id(), [&] {
        CorrespondenceWorkflow workflow = db().loadMessageDetail(waiting.id())->workflow;
        workflow.updatedAt = at(1000);
        return workflow;
    }());

    const auto reply = [](const QUuid& account, quint32 uid, const QString& subject, qint64 date) {
        return fixtures::message(account, inbox, uid, subject, QStringLiteral("bob@example.com"), date);
    };
    struct Case {
        const char* name;
        QList<EmailMessage> incoming;
    };
    const Case ignored[] = {
        { "reply dated at the waiting time",
            { reply(accountA, 10, QStringLiteral("Re: Invoice 42"), 1000) } },
        { "reply from another account", { reply(accountB, 11, QStringLiteral("Re: Invoice 42"), 2000) } },
        { "the item's own message", { reply(accountA, 1, QStringLiteral("Invoice 42"), 2000) } },
        { "a reply to an empty subject", { reply(accountA, 12, QStringLiteral("Re: Re:"), 2000) } },
    };
    for (const Case& row : ignored) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(db().wakeWaitingOnMatchingReplies(row.incoming), 0);
        EXPECT_EQ(this->row(waiting, QStringLiteral("status")), QStringLiteral("waiting_on"));
    }
    EXPECT_EQ(db().wakeWaitingOnMatchingReplies({}), 0);

    EXPECT_EQ(db().wakeWaitingOnMatchingReplies({ reply(accountA, 13, QStringLiteral("Re: Invoice 42"), 1001),
                  reply(accountA, 14, QStringLiteral("RE: invoice 42"), 3000) }),
        2);
    EXPECT_EQ(
        row(waiting, QStringLiteral("status || ' ' || tray_id")), QStringLiteral("action_required invoice"));
    EXPECT_EQ(row(blank, QStringLiteral("status")), QStringLiteral("waiting_on"));
}

TEST_F(MailDatabaseWorkflowTest, WakingAnsweredItemsIsAllOrNothing)
{
    const EmailMessage first = store(
        1, QStringLiteral("Order 7"), QStringLiteral("a@x.example"), 100, onDesk(WorkflowStatus::waitingOn));
    const EmailMessage second = store(
        2, QStringLiteral("Order 7"), QStringLiteral("a@x.example"), 100, onDesk(WorkflowStatus::waitingOn));
    sql().run(
        QStringLiteral("CREATE TRIGGER injected_failure BEFORE UPDATE ON correspondence_meta"
                       " WHEN old.message_id = '%1' BEGIN SELECT RAISE(ABORT, 'injected failure'); END;")
            .arg(second.id()),
        {});
    const EmailMessage incoming = fixtures::message(
        accountA, inbox, 3, QStringLiteral("Re: Order 7"), QStringLiteral("b@x.example"), 5000);
    EXPECT_THROW(db().wakeWaitingOnMatchingReplies({ incoming }), MailDatabaseError);
    EXPECT_EQ(row(first, QStringLiteral("status")), QStringLiteral("waiting_on"));
}

TEST_F(MailDatabaseWorkflowTest, TheDashboardCountsTheDeskByTrayAndStatus)
{
    const auto place = [](CorrespondenceEnvironment environment, std::optional<QString> tray,
                           const QString& status, std::optional<QString> workspace = std::nullopt) {
        return [=](CorrespondenceWorkflow& workflow) {
            workflow.environment = environment;
            workflow.trayID = tray;
            workflow.status = fromString<WorkflowStatus>(status).value_or(WorkflowStatus::actionRequired);
            workflow.workspaceID = workspace;
        };
    };
    using Env = CorrespondenceEnvironment;
    const QString sender = QStringLiteral("a@x.example");
    store(1, "r1", sender, 1, place(Env::reception, std::nullopt, "action_required"));
    store(2, "r2", sender, 1, place(Env::reception, std::nullopt, "waiting_on", QStringLiteral("work")));
    store(3, "c1", sender, 1, place(Env::cabinet, std::nullopt, "action_required", QStringLiteral("work")));
    store(4, "d1", sender, 1, place(Env::desk, std::nullopt, "action_required", QStringLiteral("work")));
    store(5, "d2", sender, 1, place(Env::desk, QStringLiteral("in_tray"), "waiting_on"));
    store(
        6, "d3", sender, 1, place(Env::desk, QStringLiteral("invoice"), "deferred", QStringLiteral("work")));
    const EmailMessage odd
        = store(7, "d4", sender, 1, place(Env::desk, QStringLiteral("invoice"), "action_required"));
    store(8, "d5", sender, 1, place(Env::desk, QStringLiteral("deleted_tray"), "waiting_on"));
    sql().run(QStringLiteral("UPDATE correspondence_meta SET status = 'someday' WHERE message_id = ?"),
        { odd.id() });

    const DeskDashboardSnapshot all = db().loadDashboardSnapshot(QStringLiteral("default"), std::nullopt);
    EXPECT_EQ(all.receptionCount, 2);
    EXPECT_EQ(all.cabinetCount, 1);
    EXPECT_EQ(all.totalNeedsAction, 2);
    EXPECT_EQ(all.totalWaitingOn, 2);
    EXPECT_EQ(all.totalDeferred, 1);
    ASSERT_EQ(all.trayMetrics.size(), 5);
    EXPECT_EQ(all.trayMetrics.at(0), (TraySummaryMetrics { DeskTray::defaults().at(0), 2, 1, 1, 0 }));
    EXPECT_EQ(all.trayMetrics.at(1), (TraySummaryMetrics { DeskTray::defaults().at(1), 2, 1, 0, 1 }));
    EXPECT_EQ(all.trayMetrics.at(4), (TraySummaryMetrics { DeskTray::defaults().at(4), 0, 0, 0, 0 }));

    const DeskDashboardSnapshot work
        = db().loadDashboardSnapshot(QStringLiteral("default"), QStringLiteral("work"));
    EXPECT_EQ(work.receptionCount, 1);
    EXPECT_EQ(work.cabinetCount, 1);
    EXPECT_EQ(work.totalNeedsAction, 1);
    EXPECT_EQ(work.totalWaitingOn, 0);
    EXPECT_EQ(work.totalDeferred, 1);

    const DeskDashboardSnapshot empty = db().loadDashboardSnapshot(QStringLiteral("desk_none"), std::nullopt);
    EXPECT_EQ(empty.receptionCount + empty.totalNeedsAction, 0);
    EXPECT_TRUE(empty.trayMetrics.isEmpty());
}

// The dashboard reads counts that triggers keep; after every kind of change they must equal
// counting the workflow rows themselves.
TEST_F(MailDatabaseWorkflowTest, DashboardCountsFollowEveryChangeOfTheItems)
{
    const auto counted = [this] {
        return sql().rows(
            QStringLiteral("SELECT desk_id, environment, workspace_key, tray_key, status, SUM(item_count) "
                           "FROM correspondence_counts"
                           " GROUP BY 1, 2, 3, 4, 5 HAVING SUM(item_count) != 0 ORDER BY 1, 2, 3, 4, 5"));
    };
    const auto actual = [this] {
        return sql().rows(QStringLiteral(
            "SELECT desk_id, environment, IFNULL('=' || workspace_id, ''), IFNULL('=' || tray_id, ''), "
            "status,"
            " COUNT(*) FROM correspondence_meta GROUP BY 1, 2, 3, 4, 5 ORDER BY 1, 2, 3, 4, 5"));
    };
    const QString desk = QStringLiteral("desk_1a2b3c4d");
    db().saveDesk(
        { desk, QStringLiteral("Finance"), QStringLiteral("x"), QStringLiteral("#000000"), false, 1 }, true);
    db().saveTray({ desk + "::tray_1", desk, QStringLiteral("Custom"), QStringLiteral("tray"),
        QStringLiteral("#000000"), TrayKind::custom, 9, false });

    QList<EmailMessage> batch;
    for (quint32 uid = 1; uid <= 12; ++uid) {
        EmailMessage message
            = fixtures::message(uid % 2 ? accountA : accountB, uid % 3 ? inbox : QStringLiteral("Sent"), uid,
                QStringLiteral("Order %1").arg(uid % 4), QStringLiteral("a@vendor.example"), 100 + uid);
        message.workflow.deskID = uid % 4 ? desk : QStringLiteral("default");
        message.workflow.environment = static_cast<CorrespondenceEnvironment>(uid % 3);
        message.workflow.status = static_cast<WorkflowStatus>(uid % 3);
        message.workflow.trayID = uid % 5 ? std::optional(desk + "::tray_1") : std::nullopt;
        message.workflow.workspaceID = uid % 2 ? std::optional(QStringLiteral("work")) : std::nullopt;
        message.workflow.reminderDate = at(50);
        batch.append(message);
    }
    const auto key = [&](int index) { return batch.at(index).id(); };

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        { "upsert", [&] { db().upsertMessages(batch, CorrespondenceEnvironment::cabinet); } },
        { "upsert again", [&] { db().upsertMessages(batch, CorrespondenceEnvironment::reception); } },
        { "workflow",
            [&] {
                CorrespondenceWorkflow workflow = batch.at(0).workflow;
                workflow.environment = CorrespondenceEnvironment::desk;
                workflow.workspaceID.reset();
                db().updateWorkflows({ { key(0), workflow }, { key(1), workflow } });
            } },
        { "refused workflow",
            [&] {
                EXPECT_THROW(db().updateWorkflow(messageKey(accountA, inbox, 999), batch.at(0).workflow),
                    MailDatabaseError);
            } },
        { "wake deferred", [&] { db().wakeDueDeferredItems(at(1000)); } },
        { "wake waiting",
            [&] {
                db().wakeWaitingOnMatchingReplies({ fixtures::message(accountA, inbox, 99,
                    QStringLiteral("Re: Order 1"), QStringLiteral("b@x.example"), 5000) });
            } },
        { "apply rule",
            [&] {
                db().applyRoutingRuleToReception(RoutingRule::make(QStringLiteral("r"), desk,
                    QStringLiteral("vendor.example"), CorrespondenceEnvironment::desk, desk + "::in_tray",
                    QStringLiteral("personal"), at(1)));
            } },
        { "custom tray", [&] { db().deleteCustomTray(desk + "::tray_1"); } },
        { "workspace", [&] { db().deleteWorkspace(QStringLiteral("work")); } },
        { "account migration", [&] { db().migrateAccountMessages(accountB, desk); } },
        { "delete messages",
            [&] {
                db().deleteMessages(accountA, inbox, { 1, 5 });
            } },
        { "clear folder", [&] { db().clearFolderMessages(accountB, QStringLiteral("Sent")); } },
        { "desk", [&] { db().deleteDesk(desk); } },
        { "account", [&] { db().deleteAccount(accountA); } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(counted(), actual());
    }
    EXPECT_FALSE(actual().isEmpty());
}

}  // namespace
}  // namespace kaplo
