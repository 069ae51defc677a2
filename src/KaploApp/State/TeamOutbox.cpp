#include "State/TeamOutbox.h"

#include "Models/AccountModels.h"
#include "Models/DeskModels.h"
#include "Models/RoutingRule.h"
#include "Models/SignatureModels.h"
#include "Models/WorkflowModels.h"
#include "Networking/HttpTransportError.h"
#include "State/CallOutcome.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"
#include "Sync/TeamSyncClient.h"

#include <QCoreApplication>

#include <algorithm>
#include <functional>

namespace kaplo::teamOutbox {

namespace {

template <typename T> T recordOf(const TeamOutboxItem& item)
{
    return fromJson<T>(*item.record);
}

template <typename T> std::optional<T> previousOf(const TeamOutboxItem& item)
{
    return item.previous ? std::optional(fromJson<T>(*item.previous)) : std::nullopt;
}

// The password goes to the server beside the account, so that the other members' copies sign in.
std::optional<QString> sharedPassword(const IMAPAccount& account, SecretStoring& secrets)
{
    if (account.authMethod != MailAuthMethod::password)
        return std::nullopt;
    return secrets.loadPassword(account.id);
}

// The account goes back to the desk and visibility it had, or, when the change shared a new account,
// it stays here as a private one: the mailbox is the user's own either way.
void undoAccountSharing(MailDatabase& database, const TeamOutboxItem& first)
{
    const std::optional<QUuid> id = json::parseUuid(first.recordID);
    const QList<IMAPAccount> accounts = database.loadAccounts();
    const auto stored = std::find_if(
        accounts.cbegin(), accounts.cend(), [&](const IMAPAccount& account) { return account.id == id; });
    if (!id || stored == accounts.cend())
        return;
    IMAPAccount account = *stored;
    if (const auto previous = previousOf<IMAPAccount>(first)) {
        account.deskID = previous->deskID;
        account.defaultIncomingVisibility = previous->defaultIncomingVisibility;
    } else {
        account.defaultIncomingVisibility = CorrespondenceVisibility::privateOnly;
    }
    database.saveAccount(account);
}

// The server call of the change, with its record read from the outbox; throws JsonDecodingError when
// the kept record does not read.
std::function<void()> serverCall(
    const TeamSession& session, const TeamOutboxItem& item, SecretStoring& secrets)
{
    const QString& id = item.recordID;
    const bool deletion = item.isDeletion();
    switch (item.kind) {
    case TeamRecordKind::desk:
        if (deletion)
            return [=] { TeamSyncClient::deleteDesk(session, id); };
        return [=, desk = recordOf<Desk>(item)] { TeamSyncClient::upsertDesk(session, desk); };
    case TeamRecordKind::workspace:
        // The server has no deletion of a workspace, and none is queued.
        if (deletion)
            return [] {};
        return [=, workspace = recordOf<BusinessWorkspace>(item)] {
            TeamSyncClient::upsertWorkspace(session, workspace);
        };
    case TeamRecordKind::tray:
        if (deletion)
            return [=] { TeamSyncClient::deleteTray(session, id); };
        return [=, tray = recordOf<DeskTray>(item)] { TeamSyncClient::upsertTray(session, tray); };
    case TeamRecordKind::rule:
        if (deletion)
            return [=] { TeamSyncClient::deleteRule(session, id); };
        return [=, rule = recordOf<RoutingRule>(item)] { TeamSyncClient::upsertRule(session, rule); };
    case TeamRecordKind::account:
        // The server keeps a shared account for good: no withdrawal is queued.
        if (deletion)
            return [] {};
        return [=, &secrets, account = recordOf<IMAPAccount>(item)] {
            TeamSyncClient::upsertAccount(session, account, sharedPassword(account, secrets));
        };
    case TeamRecordKind::signature:
        if (deletion)
            return [=] { TeamSyncClient::deleteSignature(session, id); };
        return [=, signature = recordOf<EmailSignature>(item)] {
            TeamSyncClient::upsertSignature(session, signature);
        };
    case TeamRecordKind::workflow:
        if (deletion)
            return [] {};
        return [=, workflow = recordOf<CorrespondenceWorkflow>(item)] {
            TeamSyncClient::upsertWorkflow(session, id, workflow);
        };
    }
    Q_UNREACHABLE();
}

Attempt judged(const TeamSyncError& error, const TeamOutboxItem& item)
{
    if (error.code() == TeamSyncError::Code::serverError) {
        if (error.status() == 401)
            return { Delivery::sessionEnded, error.detail() };
        // What is to be deleted is gone already.
        if (error.status() == 404 && item.isDeletion())
            return { Delivery::acknowledged, {} };
    }
    switch (error.recovery()) {
    case MailRecovery::retryNow:
    case MailRecovery::retryWhenOnline:
    case MailRecovery::needsCertificate:
    case MailRecovery::needsSettings:
        return { Delivery::away, error.userMessage() };
    case MailRecovery::needsSignIn:
    case MailRecovery::final:
        return { Delivery::refused, error.detail() };
    }
    Q_UNREACHABLE();
}

}  // namespace

Attempt send(const TeamSession& session, const TeamOutboxItem& item, SecretStoring& secrets)
{
    std::function<void()> call;
    try {
        call = serverCall(session, item, secrets);
    } catch (const JsonDecodingError& error) {
        return { Delivery::refused, error.userMessage() };
    }
    try {
        call();
        return { Delivery::acknowledged, {} };
    } catch (const TeamSyncError& error) {
        return judged(error, item);
    } catch (const HttpTransportError& error) {
        return { Delivery::away, error.userMessage() };
    } catch (const JsonDecodingError&) {
        // A 2xx reply the client does not read: the server has taken the change all the same.
        return { Delivery::acknowledged, {} };
    } catch (const std::exception& error) {
        return { Delivery::held, userMessageOf(error) };
    }
}

void undo(MailDatabase& database, const TeamOutboxItem& first)
{
    const QString& id = first.recordID;
    switch (first.kind) {
    case TeamRecordKind::desk:
        if (const auto desk = previousOf<Desk>(first))
            database.saveDesk(*desk, true);
        else
            database.deleteDesk(id);
        return;
    case TeamRecordKind::workspace:
        if (const auto workspace = previousOf<BusinessWorkspace>(first))
            database.saveWorkspace(*workspace);
        else
            database.deleteWorkspace(id);
        return;
    case TeamRecordKind::tray:
        if (const auto tray = previousOf<DeskTray>(first))
            database.saveTray(*tray);
        else
            database.deleteCustomTray(id);
        return;
    case TeamRecordKind::rule:
        if (const auto rule = previousOf<RoutingRule>(first))
            database.saveRoutingRule(*rule);
        else
            database.deleteRoutingRule(id);
        return;
    case TeamRecordKind::account:
        undoAccountSharing(database, first);
        return;
    case TeamRecordKind::signature:
        if (const auto signature = previousOf<EmailSignature>(first))
            database.saveSignature(*signature);
        else
            database.deleteSignature(id);
        return;
    case TeamRecordKind::workflow:
        if (const auto workflow = previousOf<CorrespondenceWorkflow>(first))
            database.updateWorkflow(id, *workflow);
        return;
    }
}

QString describe(const TeamOutboxItem& item)
{
    const QJsonObject& record = item.record ? *item.record : item.previous.value_or(QJsonObject());
    const auto named = [&](const char* key) { return record.value(QLatin1StringView(key)).toString(); };
    switch (item.kind) {
    case TeamRecordKind::desk:
        return QCoreApplication::translate("kaplo::TeamOutbox", "the desk “%1”").arg(named("name"));
    case TeamRecordKind::workspace:
        return QCoreApplication::translate("kaplo::TeamOutbox", "the workspace “%1”").arg(named("name"));
    case TeamRecordKind::tray:
        return QCoreApplication::translate("kaplo::TeamOutbox", "the tray “%1”").arg(named("name"));
    case TeamRecordKind::rule:
        return QCoreApplication::translate("kaplo::TeamOutbox", "the rule for “%1”")
            .arg(named("senderPattern"));
    case TeamRecordKind::account:
        return QCoreApplication::translate("kaplo::TeamOutbox", "the shared account %1")
            .arg(named("emailAddress"));
    case TeamRecordKind::signature:
        return QCoreApplication::translate("kaplo::TeamOutbox", "the signature “%1”").arg(named("title"));
    case TeamRecordKind::workflow:
        return QCoreApplication::translate("kaplo::TeamOutbox", "the status of a shared message");
    }
    Q_UNREACHABLE();
}

}  // namespace kaplo::teamOutbox
