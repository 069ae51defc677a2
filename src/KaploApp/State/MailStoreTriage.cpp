// Triage: the workflow actions on one message with their one save path, the undo stack, the archive on
// the server that may follow filing, and the bulk actions on the multiple selection.

#include "State/MailStore.h"

#include "State/CountText.h"

#include "IMAP/IMAPSyncService.h"
#include "Models/CorrespondenceAnalyzer.h"
#include "Models/MemberNames.h"
#include "State/MailStoreAdmin_p.h"
#include "Storage/MailDatabase.h"

#include <QCoroFuture>

#include <QSet>

#include <algorithm>

namespace kaplo {

namespace {

constexpr qsizetype maxUndoEntries = 30;

// The text trimmed of white space and line breaks; none when nothing is left.
std::optional<QString> trimmedOrNone(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// The assignee fields for a member, or cleared without one.
CorrespondenceWorkflow withAssignee(CorrespondenceWorkflow workflow, const std::optional<DeskMember>& member)
{
    if (member) {
        workflow.visibility = CorrespondenceVisibility::sharedOnDesk;
        workflow.assignedMemberID = member->id;
        workflow.assigneeName = member->name;
        workflow.responsibility
            = member->isCurrentUser ? ResponsibilityScope::assignedToMe : ResponsibilityScope::sharedWithMe;
    } else {
        workflow.assignedMemberID = std::nullopt;
        workflow.assigneeName = std::nullopt;
        workflow.responsibility = workflow.visibility == CorrespondenceVisibility::sharedOnDesk
            ? ResponsibilityScope::sharedWithMe
            : ResponsibilityScope::unassigned;
    }
    return workflow;
}

// Each row's record as `change` gives it, stamped `now`, in the rows' order.
template <typename Change>
QList<WorkflowUpdate> changedRecords(const QList<EmailMessage>& rows, const QDateTime& now, Change change)
{
    QList<WorkflowUpdate> updates;
    updates.reserve(rows.size());
    for (const EmailMessage& row : rows) {
        CorrespondenceWorkflow workflow = change(row);
        workflow.updatedAt = now;
        updates.append({ row.id(), workflow });
    }
    return updates;
}

}  // namespace

// --- The save path ----------------------------------------------------------------------------------

QCoro::Task<bool> MailStore::persistWorkflow(CorrespondenceWorkflow workflow, EmailMessage message,
    bool advanceIfLeavingView, std::optional<QString> undoLabel)
{
    const WorkflowChange whole = [workflow](const CorrespondenceWorkflow&) { return workflow; };
    QCoro::Task<std::optional<CorrespondenceWorkflow>> persisted
        = persistChange(std::move(message), whole, advanceIfLeavingView, std::move(undoLabel));
    const std::optional<CorrespondenceWorkflow> written = co_await persisted;
    co_return written.has_value();
}

QCoro::Task<std::optional<CorrespondenceWorkflow>> MailStore::persistChange(
    EmailMessage message, WorkflowChange change, bool advanceIfLeavingView, std::optional<QString> undoLabel)
{
    const QPointer self(this);
    const QString id = message.id();
    // Fixed now, from the list the user acted on: other work may reload it while the cache writes.
    const std::optional<QString> next = advanceIfLeavingView ? nextMessageIDAfterRemoving(id) : std::nullopt;
    // The change meets the newest record in the cache, not the copy the user saw: two quick changes,
    // or a teammate's change merged meanwhile, each keep their fields.
    const auto saveCall = onDatabase([id, missing = message.workflow, change](MailDatabase& database) {
        return database.changeWorkflow(id, missing, change);
    });
    const auto saved = co_await saveCall;
    if (!self)
        co_return saved ? std::optional<CorrespondenceWorkflow>(saved->second) : std::nullopt;
    if (!succeeded(saved))
        co_return std::nullopt;
    const auto& [before, workflow] = *saved;

    if (undoLabel)
        pushUndoEntry({ { { id, before } }, *undoLabel });
    sendSharedWorkflows({ { id, workflow } }, { { id, before } });
    if (selectedMessageDetail_ && selectedMessageDetail_->id() == id) {
        EmailMessage detail = *selectedMessageDetail_;
        detail.workflow = workflow;
        setSelectedMessageDetail(detail);
    }
    if (advanceIfLeavingView) {
        QList<EmailMessage> rows = messages_;
        rows.removeIf([&](const EmailMessage& row) { return row.id() == id; });
        setMessages(rows);
        selectMessage(next);
    }
    QCoro::Task<> reloaded = reloadActiveView();
    co_await reloaded;
    co_return workflow;
}

void MailStore::sendSharedWorkflows(
    const QList<WorkflowUpdate>& updates, const QList<WorkflowUpdate>& previous)
{
    if (!teamSession_)
        return;
    for (const WorkflowUpdate& update : updates) {
        if (update.workflow.visibility != CorrespondenceVisibility::sharedOnDesk)
            continue;
        const auto before = std::find_if(previous.cbegin(), previous.cend(),
            [&](const WorkflowUpdate& earlier) { return earlier.messageID == update.messageID; });
        // Not awaited: the list never waits for the team server. The team outbox keeps the changes in
        // the order given.
        queueTeamChange(teamChange(TeamRecordKind::workflow, update.messageID, std::optional(update.workflow),
            before == previous.cend() ? std::nullopt : std::optional(before->workflow)));
    }
}

MailStore::WorkflowChange MailStore::statusChange(const EmailMessage& message, WorkflowStatus status) const
{
    // What the change needs of the store is read here, on the main thread; the change runs on the
    // cache's worker.
    const QString trayForReception = resolvedTrayID(
        CorrespondenceAnalyzer::analyze(message.subject, message.snippet, message.textBody).suggestedTrayID);
    return [deskID = activeDeskID_, trayForReception, status](CorrespondenceWorkflow workflow) {
        workflow.deskID = deskID;
        if (awaitsRouting(workflow.environment)) {
            workflow.environment = CorrespondenceEnvironment::desk;
            if (!workflow.trayID || workflow.trayID->isEmpty())
                workflow.trayID = trayForReception;
        }
        workflow.status = status;
        return workflow;
    };
}

CorrespondenceWorkflow MailStore::onDeskWithStatus(
    const EmailMessage& message, CorrespondenceWorkflow workflow, WorkflowStatus status) const
{
    return statusChange(message, status)(std::move(workflow));
}

void MailStore::playActionSound()
{
    if (enableActionSounds_)
        desktop_.playSound(actionSoundName_);
}

QCoro::Task<bool> MailStore::persistEdit(EmailMessage message, WorkflowChange change)
{
    QCoro::Task<std::optional<CorrespondenceWorkflow>> persisted = persistChange(
        message,
        [change = std::move(change), now = now_()](CorrespondenceWorkflow workflow) {
            workflow = change(std::move(workflow));
            workflow.updatedAt = now;
            return workflow;
        },
        false, std::nullopt);
    const std::optional<CorrespondenceWorkflow> written = co_await persisted;
    co_return written.has_value();
}

// --- The actions ------------------------------------------------------------------------------------
// Each gives the fields it changes; persistChange() applies them to the newest record.

QCoro::Task<bool> MailStore::moveToTray(EmailMessage message, QString trayID,
    std::optional<WorkflowStatus> status, std::optional<QString> workspaceID)
{
    const QPointer self(this);
    const std::optional<DeskTray> target = tray(trayID);
    const QString label = tr("Moved to %1").arg(target ? target->name : tr("Tray"));
    const bool advance = message.workflow.environment == CorrespondenceEnvironment::reception;
    const WorkflowChange change = [deskID = activeDeskID_, filter = activeWorkspaceFilterID_, now = now_(),
                                      trayID, status, workspaceID](CorrespondenceWorkflow workflow) {
        const bool wasOnDesk = workflow.environment == CorrespondenceEnvironment::desk;
        workflow.deskID = deskID;
        workflow.environment = CorrespondenceEnvironment::desk;
        workflow.trayID = trayID;
        if (status)
            workflow.status = *status;
        else if (!wasOnDesk)
            workflow.status = WorkflowStatus::actionRequired;
        if (workspaceID)
            workflow.workspaceID = workspaceID;
        else if (!workflow.workspaceID)
            workflow.workspaceID = filter;
        workflow.updatedAt = now;
        return workflow;
    };
    QCoro::Task<std::optional<CorrespondenceWorkflow>> persisted
        = persistChange(message, change, advance, label);
    const std::optional<CorrespondenceWorkflow> written = co_await persisted;
    if (self)
        playActionSound();
    co_return written.has_value();
}

QCoro::Task<bool> MailStore::restoreFromCabinet(EmailMessage message)
{
    const WorkflowChange change = [deskID = activeDeskID_, inTray = resolvedTrayID(QStringLiteral("in_tray")),
                                      now = now_()](CorrespondenceWorkflow workflow) {
        workflow.deskID = deskID;
        workflow.environment = CorrespondenceEnvironment::desk;
        if (!workflow.trayID)
            workflow.trayID = inTray;
        workflow.status = WorkflowStatus::actionRequired;
        workflow.updatedAt = now;
        return workflow;
    };
    QCoro::Task<std::optional<CorrespondenceWorkflow>> persisted
        = persistChange(message, change, true, tr("Restored to Desk"));
    const std::optional<CorrespondenceWorkflow> written = co_await persisted;
    co_return written.has_value();
}

QCoro::Task<bool> MailStore::fileToCabinet(EmailMessage message)
{
    const QPointer self(this);
    const WorkflowChange change = [deskID = activeDeskID_, now = now_()](CorrespondenceWorkflow workflow) {
        workflow.deskID = deskID;
        workflow.environment = CorrespondenceEnvironment::cabinet;
        workflow.reminderDate = std::nullopt;
        workflow.updatedAt = now;
        return workflow;
    };
    QCoro::Task<std::optional<CorrespondenceWorkflow>> persisted
        = persistChange(message, change, true, tr("Filed to Cabinet"));
    const std::optional<CorrespondenceWorkflow> written = co_await persisted;
    // Moving an item whose filing was not saved would take it out of the inbox while it still waits
    // there, and the inbox's next sync would drop it from the cache as vanished.
    if (!self || !written)
        co_return written.has_value();
    message.workflow = *written;
    QCoro::Task<> archived = archiveFiledMessage(message);
    co_await archived;
    co_return true;
}

QCoro::Task<bool> MailStore::returnToReception(EmailMessage message)
{
    const WorkflowChange change = [deskID = activeDeskID_, now = now_()](CorrespondenceWorkflow workflow) {
        workflow.deskID = deskID;
        workflow.environment = CorrespondenceEnvironment::reception;
        workflow.trayID = std::nullopt;
        workflow.status = WorkflowStatus::actionRequired;
        workflow.reminderDate = std::nullopt;
        workflow.updatedAt = now;
        return workflow;
    };
    const bool advance = message.workflow.environment != CorrespondenceEnvironment::reception;
    QCoro::Task<std::optional<CorrespondenceWorkflow>> persisted
        = persistChange(message, change, advance, tr("Returned to Reception"));
    const std::optional<CorrespondenceWorkflow> written = co_await persisted;
    co_return written.has_value();
}

QCoro::Task<bool> MailStore::setStatus(WorkflowStatus status, EmailMessage message,
    std::optional<QDateTime> reminderDate, std::optional<QString> note)
{
    return persistEdit(message,
        [placed = statusChange(message, status), status, reminderDate, note](
            CorrespondenceWorkflow workflow) {
            workflow = placed(std::move(workflow));
            workflow.reminderDate = status == WorkflowStatus::deferred ? reminderDate : std::nullopt;
            if (note)
                workflow.statusNote = note->trimmed().isEmpty() ? std::nullopt : note;
            return workflow;
        });
}

QCoro::Task<bool> MailStore::setVisibility(CorrespondenceVisibility visibility, EmailMessage message)
{
    return persistEdit(message, [visibility](CorrespondenceWorkflow workflow) {
        workflow.visibility = visibility;
        if (visibility == CorrespondenceVisibility::privateOnly) {
            workflow.assignedMemberID = std::nullopt;
            workflow.assigneeName = std::nullopt;
            workflow.responsibility = ResponsibilityScope::unassigned;
        }
        return workflow;
    });
}

QCoro::Task<bool> MailStore::assignMember(std::optional<DeskMember> member, EmailMessage message)
{
    return persistEdit(message,
        [member](CorrespondenceWorkflow workflow) { return withAssignee(std::move(workflow), member); });
}

QCoro::Task<bool> MailStore::setWorkspace(std::optional<QString> workspaceID, EmailMessage message)
{
    return persistEdit(message, [workspaceID](CorrespondenceWorkflow workflow) {
        workflow.workspaceID = workspaceID;
        return workflow;
    });
}

QCoro::Task<bool> MailStore::setResponsibility(ResponsibilityScope responsibility, EmailMessage message)
{
    return persistEdit(message, [responsibility](CorrespondenceWorkflow workflow) {
        workflow.responsibility = responsibility;
        if (responsibility == ResponsibilityScope::sharedWithMe)
            workflow.visibility = CorrespondenceVisibility::sharedOnDesk;
        return workflow;
    });
}

QCoro::Task<bool> MailStore::updateItemMetadata(EmailMessage message, std::optional<QString> note,
    std::optional<QString> amount, std::optional<QString> reference)
{
    return persistEdit(message,
        [note = trimmedOrNone(note), amount = trimmedOrNone(amount), reference = trimmedOrNone(reference)](
            CorrespondenceWorkflow workflow) {
            workflow.statusNote = note;
            workflow.extractedAmount = amount;
            workflow.extractedReference = reference;
            return workflow;
        });
}

QCoro::Task<bool> MailStore::setStatusNote(std::optional<QString> note, EmailMessage message)
{
    return persistEdit(message, [note = trimmedOrNone(note)](CorrespondenceWorkflow workflow) {
        workflow.statusNote = note;
        return workflow;
    });
}

// --- Undo -------------------------------------------------------------------------------------------

void MailStore::pushUndoEntry(WorkflowUndoEntry entry)
{
    const QString label = entry.description;
    QList<WorkflowUndoEntry> stack = undoStack_;
    stack.append(std::move(entry));
    while (stack.size() > maxUndoEntries)
        stack.removeFirst();
    setUndoStack(stack);
    showUndoToast(label, true);
}

QCoro::Task<> MailStore::undoLastWorkflowChange()
{
    const QPointer self(this);
    if (undoStack_.isEmpty())
        co_return;
    QList<WorkflowUndoEntry> stack = undoStack_;
    const WorkflowUndoEntry entry = stack.takeLast();
    setUndoStack(stack);
    dismissUndoToast();
    if (entry.moved) {
        co_await undoMove(*entry.moved);
        co_return;
    }

    // Stamped now: with the old time, the next team-state merge would find the undone change newer
    // and bring it back.
    QList<WorkflowUpdate> restored;
    restored.reserve(entry.previousWorkflows.size());
    for (const WorkflowUndoEntry::Previous& previous : entry.previousWorkflows) {
        restored.append({ previous.messageID, previous.workflow });
        restored.last().workflow.updatedAt = now_();
    }
    const auto saveCall
        = onDatabase([restored](MailDatabase& database) { database.updateWorkflows(restored); });
    const auto saved = co_await saveCall;
    if (!self || !succeeded(saved))
        co_return;
    sendSharedWorkflows(restored);

    QCoro::Task<> reloaded = reloadActiveView();
    co_await reloaded;
    if (!self)
        co_return;
    // One message comes back into focus where it is listed; a bulk action's rows come back unselected.
    if (restored.size() == 1) {
        const QString id = restored.first().messageID;
        const bool listed = std::any_of(
            messages_.cbegin(), messages_.cend(), [&](const EmailMessage& row) { return row.id() == id; });
        if (listed) {
            selectMessage(id);
            co_return;
        }
    }
    if (!selectedMessageDetail_)
        co_return;
    for (const WorkflowUpdate& update : std::as_const(restored)) {
        if (selectedMessageDetail_->id() == update.messageID) {
            EmailMessage detail = *selectedMessageDetail_;
            detail.workflow = update.workflow;
            setSelectedMessageDetail(detail);
        }
    }
}

// --- Archiving on the server ------------------------------------------------------------------------

QCoro::Task<> MailStore::archiveFiledMessage(EmailMessage message)
{
    const QPointer self(this);
    if (!archiveOnServerWhenFiling_)
        co_return;
    const std::optional<IMAPAccount> owner = account(message.accountID);
    if (!owner)
        co_return;
    const QList<MailboxFolder> folders = foldersByAccount_.value(owner->id);
    const auto archive = std::find_if(folders.cbegin(), folders.cend(),
        [](const MailboxFolder& folder) { return folder.role == FolderRole::archive; });
    if (archive == folders.cend() || archive->imapName.compare(message.folderName, Qt::CaseInsensitive) == 0)
        co_return;
    const QString folderName = archive->imapName;

    const auto archivedCall = onService([account = *owner, message, folderName](IMAPSyncService& service) {
        return service.moveMessage(account, message, folderName);
    });
    const auto archived = co_await archivedCall;
    // A failure is not reported: the item stays filed in the cache either way.
    if (!self || !archived || !*archived)
        co_return;
    followArchivedMessage(message, folderName, **archived);
    QCoro::Task<> reloaded = reloadActiveView();
    co_await reloaded;
}

void MailStore::followArchivedMessage(const EmailMessage& message, const QString& folderName, quint32 uid)
{
    const QString oldID = message.id();
    EmailMessage moved = message;
    moved.folderName = folderName;
    moved.uid = uid;
    const QString newID = moved.id();

    QList<WorkflowUndoEntry> stack = undoStack_;
    for (WorkflowUndoEntry& entry : stack) {
        for (WorkflowUndoEntry::Previous& previous : entry.previousWorkflows) {
            if (previous.messageID == oldID)
                previous.messageID = newID;
        }
    }
    setUndoStack(stack);
    if (selectedMessageIDs_.contains(oldID)) {
        QSet<QString> selection = selectedMessageIDs_;
        selection.remove(oldID);
        selection.insert(newID);
        setSelectedMessageIDs(selection);
    }
    if (selectedMessageID_ == oldID)
        setSelectedMessageID(newID);
    if (selectedMessageDetail_ && selectedMessageDetail_->id() == oldID) {
        EmailMessage detail = *selectedMessageDetail_;
        detail.folderName = folderName;
        detail.uid = uid;
        setSelectedMessageDetail(detail);
    }
}

// --- Bulk actions -----------------------------------------------------------------------------------

QList<EmailMessage> MailStore::selectedMessagesForBulkAction() const
{
    QList<EmailMessage> rows;
    for (const EmailMessage& row : messages_) {
        if (selectedMessageIDs_.contains(row.id()))
            rows.append(row);
    }
    return rows;
}

QCoro::Task<> MailStore::bulkMoveToTray(QString trayID)
{
    const QList<EmailMessage> rows = selectedMessagesForBulkAction();
    if (rows.isEmpty())
        co_return;
    const QList<WorkflowUpdate> updates = changedRecords(rows, now_(), [&](const EmailMessage& row) {
        CorrespondenceWorkflow workflow = row.workflow;
        workflow.deskID = activeDeskID_;
        workflow.environment = CorrespondenceEnvironment::desk;
        workflow.trayID = trayID;
        workflow.status = WorkflowStatus::actionRequired;
        workflow.reminderDate = std::nullopt;
        if (!workflow.workspaceID)
            workflow.workspaceID = activeWorkspaceFilterID_;
        return workflow;
    });
    const std::optional<DeskTray> target = tray(trayID);
    QCoro::Task<> applied = applyBulkWorkflowUpdates(updates, rows,
        tr("Moved %1 to %2")
            .arg(countText(rows.size(), tr("item"), tr("items")), target ? target->name : tr("Tray")));
    co_await applied;
}

QCoro::Task<> MailStore::bulkSetStatus(WorkflowStatus status)
{
    const QList<EmailMessage> rows = selectedMessagesForBulkAction();
    if (rows.isEmpty())
        co_return;
    const QList<WorkflowUpdate> updates = changedRecords(rows, now_(), [&](const EmailMessage& row) {
        CorrespondenceWorkflow workflow = onDeskWithStatus(row, row.workflow, status);
        if (status != WorkflowStatus::deferred)
            workflow.reminderDate = std::nullopt;
        return workflow;
    });
    QCoro::Task<> applied
        = applyBulkWorkflowUpdates(updates, rows, tr("Marked %1 as %2").arg(rows.size()).arg(title(status)));
    co_await applied;
}

QCoro::Task<> MailStore::bulkAssignMember(std::optional<DeskMember> member)
{
    const QList<EmailMessage> rows = selectedMessagesForBulkAction();
    if (rows.isEmpty())
        co_return;
    const QList<WorkflowUpdate> updates = changedRecords(
        rows, now_(), [&](const EmailMessage& row) { return withAssignee(row.workflow, member); });
    const QString notice = member
        ? tr("Assigned %1 to %2").arg(rows.size()).arg(shownMemberName(*member))
        : tr("Cleared assignee on %1").arg(countText(rows.size(), tr("item"), tr("items")));
    QCoro::Task<> applied = applyBulkWorkflowUpdates(updates, rows, notice);
    co_await applied;
}

QCoro::Task<> MailStore::bulkFileToCabinet()
{
    const QList<EmailMessage> rows = selectedMessagesForBulkAction();
    if (rows.isEmpty())
        co_return;
    const QList<WorkflowUpdate> updates = changedRecords(rows, now_(), [&](const EmailMessage& row) {
        CorrespondenceWorkflow workflow = row.workflow;
        workflow.deskID = activeDeskID_;
        workflow.environment = CorrespondenceEnvironment::cabinet;
        workflow.reminderDate = std::nullopt;
        return workflow;
    });
    QCoro::Task<> applied = applyBulkWorkflowUpdates(
        updates, rows, tr("Filed %1 to Cabinet").arg(countText(rows.size(), tr("item"), tr("items"))));
    co_await applied;
}

QCoro::Task<> MailStore::applyBulkWorkflowUpdates(
    QList<WorkflowUpdate> updates, QList<EmailMessage> rows, QString label)
{
    const QPointer self(this);
    const auto saveCall
        = onDatabase([updates](MailDatabase& database) { database.updateWorkflows(updates); });
    const auto saved = co_await saveCall;
    if (!self || !succeeded(saved))
        co_return;
    sendSharedWorkflows(updates);
    setSelectedMessageIDs({});
    setSelectedMessageID(std::nullopt);
    setSelectedMessageDetail(std::nullopt);
    QCoro::Task<> reloaded = reloadActiveView();
    co_await reloaded;
    if (!self)
        co_return;
    QList<WorkflowUndoEntry::Previous> previous;
    previous.reserve(rows.size());
    for (const EmailMessage& row : std::as_const(rows))
        previous.append({ row.id(), row.workflow });
    pushUndoEntry({ previous, label });
    playActionSound();
}

QCoro::Task<> MailStore::bulkMoveToTrash()
{
    const QPointer self(this);
    const QList<EmailMessage> rows = selectedMessagesForBulkAction();
    if (rows.isEmpty())
        co_return;
    setSelectedMessageIDs({});
    for (qsizetype index = 0; index < rows.size(); ++index) {
        QCoro::Task<> trashed = moveToTrash(rows.at(index));
        co_await trashed;
        if (!self)
            co_return;
    }
    playActionSound();
}

}  // namespace kaplo
