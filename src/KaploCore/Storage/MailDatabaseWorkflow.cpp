// The cache's workflow side: workflow updates, routing rules applied to Reception, the wake-ups of
// deferred and waiting items, and the desk dashboard's counts.

#include "Storage/MailDatabase.h"

#include "Models/CorrespondenceAnalyzer.h"
#include "Storage/MailDatabaseRows_p.h"

#include <QStringList>

#include <algorithm>

namespace kaplo {

using namespace MailRows;

// ---- Workflow updates ------------------------------------------------------------------------

void MailDatabase::updateWorkflow(const QString& messageID, const CorrespondenceWorkflow& workflow)
{
    const std::scoped_lock lock(mutex_);
    Statement statement = connection_->prepare(QByteArray(workflowInsertSQL) + R"SQL(
ON CONFLICT(message_id) DO UPDATE SET
    desk_id = excluded.desk_id,
    environment = excluded.environment,
    tray_id = excluded.tray_id,
    status = excluded.status,
    workspace_id = excluded.workspace_id,
    visibility = excluded.visibility,
    responsibility = excluded.responsibility,
    assigned_member_id = excluded.assigned_member_id,
    assignee_name = excluded.assignee_name,
    reminder_date = excluded.reminder_date,
    status_note = excluded.status_note,
    extracted_amount = excluded.extracted_amount,
    extracted_reference = excluded.extracted_reference,
    event_date = excluded.event_date,
    updated_at = excluded.updated_at;)SQL");
    bindWorkflowRow(statement, messageID, workflow);
    statement.execute();
}

void MailDatabase::updateWorkflows(const QList<WorkflowUpdate>& updates)
{
    if (updates.isEmpty())
        return;
    const std::scoped_lock lock(mutex_);
    WriteTransaction transaction(*connection_);
    for (const WorkflowUpdate& update : updates)
        updateWorkflow(update.messageID, update.workflow);
    transaction.commit();
}

std::pair<CorrespondenceWorkflow, CorrespondenceWorkflow> MailDatabase::changeWorkflow(
    const QString& messageID, const CorrespondenceWorkflow& missing,
    const std::function<CorrespondenceWorkflow(CorrespondenceWorkflow)>& change)
{
    const std::scoped_lock lock(mutex_);
    CorrespondenceWorkflow stored = missing;
    {
        Statement query = connection_->prepare(QByteArray("SELECT m.date,") + workflowColumns + R"SQL(
FROM messages m
JOIN correspondence_meta cm ON cm.message_id = m.id
WHERE m.id = ?;)SQL");
        query.bindAll(messageID);
        if (query.step())
            stored = readWorkflow(query, 1, query.time(0));
    }
    CorrespondenceWorkflow changed = change(stored);
    updateWorkflow(messageID, changed);
    return { stored, changed };
}

qint64 MailDatabase::applyRoutingRuleToReception(const RoutingRule& rule)
{
    const std::scoped_lock lock(mutex_);
    QList<WorkflowUpdate> routed;
    {
        Statement query
            = connection_->prepare(QByteArray("SELECT m.id, m.from_json, m.date,") + workflowColumns + R"SQL(
FROM messages m
JOIN correspondence_meta cm ON cm.message_id = m.id
WHERE cm.desk_id = ? AND cm.environment = 'reception'
ORDER BY m.date DESC, m.uid DESC;)SQL");
        query.bindAll(rule.deskID);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        while (query.step()) {
            const std::optional<QString> key = query.text(0);
            if (!key || !rule.matches(decodeList<EmailAddress>(query.text(1))))
                continue;
            CorrespondenceWorkflow workflow = readWorkflow(query, 3, query.time(2));
            workflow.environment = rule.targetEnvironment;
            if (rule.targetEnvironment != CorrespondenceEnvironment::cabinet && rule.targetTrayID)
                workflow.trayID = rule.targetTrayID;
            if (rule.targetWorkspaceID)
                workflow.workspaceID = rule.targetWorkspaceID;
            workflow.status = WorkflowStatus::actionRequired;
            workflow.updatedAt = now;
            routed.append({ *key, workflow });
        }
    }
    updateWorkflows(routed);
    return routed.size();
}

// ---- Wake-ups --------------------------------------------------------------------------------

qint64 MailDatabase::wakeDueDeferredItems(const QDateTime& asOf)
{
    const std::scoped_lock lock(mutex_);
    connection_
        ->prepare(R"SQL(
UPDATE correspondence_meta
SET status = 'action_required', reminder_date = NULL, updated_at = ?
WHERE environment = 'desk'
  AND status = 'deferred'
  AND reminder_date IS NOT NULL
  AND reminder_date <= ?;)SQL")
        .bindAll(asOf, asOf)
        .execute();
    return connection_->changes();
}

qint64 MailDatabase::wakeWaitingOnMatchingReplies(const QList<EmailMessage>& incomingMessages)
{
    if (incomingMessages.isEmpty())
        return 0;
    const std::scoped_lock lock(mutex_);

    struct WaitingItem {
        QString key;
        QString account;
        QString subject;
        double updatedAt;
    };
    QList<WaitingItem> waiting;
    {
        Statement query = connection_->prepare(R"SQL(
SELECT m.id, m.account_id, m.subject, cm.updated_at
FROM correspondence_meta cm
JOIN messages m ON m.id = cm.message_id
WHERE cm.environment = 'desk' AND cm.status = 'waiting_on';)SQL");
        while (query.step()) {
            if (query.isNull(0) || query.isNull(1) || query.isNull(2))
                continue;
            const QString subject = CorrespondenceAnalyzer::normalizedThreadSubject(*query.text(2));
            if (!subject.isEmpty())
                waiting.append({ *query.text(0), *query.text(1), subject, query.real(3) });
        }
    }

    QStringList matches;
    for (const EmailMessage& message : incomingMessages) {
        const QString subject = CorrespondenceAnalyzer::normalizedThreadSubject(message.subject);
        const double date = secondsSince1970(message.date);
        const QString account = accountText(message.accountID);
        const QString key = message.id();
        for (const WaitingItem& item : std::as_const(waiting)) {
            if (item.key != key && item.account == account && item.subject == subject
                && date > item.updatedAt)
                matches.append(item.key);
        }
    }
    if (matches.isEmpty())
        return 0;

    WriteTransaction transaction(*connection_);
    Statement wake = connection_->prepare(
        R"SQL(
UPDATE correspondence_meta SET status = 'action_required', updated_at = ? WHERE message_id = ?;)SQL");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QString& key : QSet<QString>(matches.cbegin(), matches.cend())) {
        wake.bindAll(now, key).execute();
        wake.reset();
    }
    transaction.commit();
    return matches.size();
}

// ---- Dashboard -------------------------------------------------------------------------------

namespace {

// A group of the dashboard's counts: environment, tray key and status as the counts table keys them.
struct CountKey {
    QString environment;
    QString trayKey;
    QString status;

    bool operator==(const CountKey&) const = default;
};

size_t qHash(const CountKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.environment, key.trayKey, key.status);
}

// The workflow rows that wait for their messages (carried over from a damaged cache), grouped as the
// counts table keys them: the triggers counted them, and they are taken off until their messages are
// cached.
constexpr const char* awaitingCountsSQL = R"SQL(
SELECT cm.environment, IFNULL('=' || cm.tray_id, ''), cm.status, COUNT(*)
FROM workflows_awaiting_messages a CROSS JOIN correspondence_meta cm ON cm.message_id = a.message_id
WHERE cm.desk_id = ?1 AND NOT EXISTS (SELECT 1 FROM messages m WHERE m.id = a.message_id))SQL";

}  // namespace

DeskDashboardSnapshot MailDatabase::loadDashboardSnapshot(
    const QString& deskID, const std::optional<QString>& workspaceID)
{
    const std::scoped_lock lock(mutex_);
    const QList<DeskTray> trays = loadTrays(deskID);
    const auto general = std::find_if(
        trays.cbegin(), trays.cend(), [](const DeskTray& tray) { return tray.kind == TrayKind::general; });
    const QString inTrayKey = general != trays.cend() ? general->id : inTrayID(deskID);

    // The counts come from the table the workflow-row triggers keep, with the same results as
    // counting the rows themselves, less the rows whose messages are not cached (yet).
    QHash<CountKey, qint64> counts;
    const auto add = [&](const QByteArray& sql, const QByteArray& workspaceCondition, qint64 sign) {
        Statement query = connection_->prepare(
            sql + (workspaceID ? workspaceCondition : QByteArray()) + " GROUP BY 1, 2, 3;");
        if (workspaceID)
            query.bindAll(deskID, *workspaceID);
        else
            query.bindAll(deskID);
        while (query.step())
            counts[{ query.text(0, QString()), query.text(1, QString()), query.text(2, QString()) }]
                += sign * query.int64(3);
    };
    add("SELECT environment, tray_key, status, SUM(item_count) FROM correspondence_counts WHERE desk_id = ?1",
        " AND workspace_key = '=' || ?2", 1);
    add(awaitingCountsSQL, " AND cm.workspace_id = ?2", -1);

    struct Counters {
        qint64 total = 0;
        qint64 actionRequired = 0;
        qint64 waitingOn = 0;
        qint64 deferred = 0;
    };
    QHash<QString, Counters> byTray;
    DeskDashboardSnapshot snapshot;
    for (auto entry = counts.cbegin(); entry != counts.cend(); ++entry) {
        const qint64 count = entry.value();
        if (entry.key().environment == QLatin1String("reception")) {
            snapshot.receptionCount += count;
            continue;
        }
        if (entry.key().environment == QLatin1String("cabinet")) {
            snapshot.cabinetCount += count;
            continue;
        }
        if (entry.key().environment != QLatin1String("desk"))
            continue;
        const QString& trayKey = entry.key().trayKey;
        Counters& counters = byTray[trayKey.isEmpty() ? inTrayKey : trayKey.mid(1)];
        counters.total += count;
        if (entry.key().status == QLatin1String("waiting_on")) {
            counters.waitingOn += count;
            snapshot.totalWaitingOn += count;
        } else if (entry.key().status == QLatin1String("deferred")) {
            counters.deferred += count;
            snapshot.totalDeferred += count;
        } else {
            counters.actionRequired += count;
            snapshot.totalNeedsAction += count;
        }
    }
    for (const DeskTray& tray : trays) {
        const Counters counters = byTray.value(tray.id);
        snapshot.trayMetrics.append(TraySummaryMetrics {
            tray, counters.total, counters.actionRequired, counters.waitingOn, counters.deferred });
    }
    return snapshot;
}

}  // namespace kaplo
