#include "Sync/TeamAPIRecords.h"

#include <utility>

#include <QCoreApplication>

namespace kaplo {

QString toString(TeamRole role)
{
    switch (role) {
    case TeamRole::admin:
        return QStringLiteral("admin");
    case TeamRole::member:
        return QStringLiteral("member");
    }
    Q_UNREACHABLE();
}

template <> QList<TeamRole> allCases<TeamRole>()
{
    return { TeamRole::admin, TeamRole::member };
}

QString title(TeamRole role)
{
    switch (role) {
    case TeamRole::admin:
        return QCoreApplication::translate("kaplo::TeamAPIRecords", "Admin");
    case TeamRole::member:
        return QCoreApplication::translate("kaplo::TeamAPIRecords", "Member");
    }
    Q_UNREACHABLE();
}

// --- TeamSyncError ---------------------------------------------------------------------------------------

TeamSyncError::TeamSyncError(Code code, int status, QString detail)
    : code_(code)
    , status_(status)
    , detail_(std::move(detail))
{
}

TeamSyncError TeamSyncError::serverError(int status, QString message)
{
    return { Code::serverError, status, std::move(message) };
}

TeamSyncError TeamSyncError::invalidServerURL()
{
    return { Code::invalidServerURL, 0, {} };
}

TeamSyncError TeamSyncError::insecureServerURL()
{
    return { Code::insecureServerURL, 0, {} };
}

QString TeamSyncError::userMessage() const
{
    switch (code_) {
    case Code::serverError:
        return detail_;
    case Code::invalidServerURL:
        return QCoreApplication::translate("kaplo::TeamAPIRecords", "Invalid Team Server URL.");
    case Code::insecureServerURL:
        return QCoreApplication::translate(
            "kaplo::TeamAPIRecords", "The Team Server address must start with https://.");
    }
    Q_UNREACHABLE();
}

// --- Hashing ---------------------------------------------------------------------------------------------

size_t qHash(const TeamOrg& org, size_t seed)
{
    return hashing::hashFields(seed, org.id, org.name);
}

size_t qHash(const TeamUser& user, size_t seed)
{
    return hashing::hashFields(seed, user.id, user.orgID, user.name, user.email, user.role);
}

size_t qHash(const TeamSession& session, size_t seed)
{
    return hashing::hashFields(seed, session.serverURL, session.token, session.user, session.org);
}

size_t qHash(const TeamMemberSummary& member, size_t seed)
{
    return hashing::hashFields(seed, member.id, member.name, member.email, member.role);
}

size_t qHash(const TeamInvite& invite, size_t seed)
{
    return hashing::hashFields(seed, invite.code, invite.orgID, invite.email, invite.name, invite.role,
        invite.deskIDs, invite.createdAt, invite.acceptedAt, invite.inviteURL, invite.deepLink,
        invite.emailSent);
}

size_t qHash(const SyncedSharedAccount& account, size_t seed)
{
    return hashing::hashFields(seed, account.id, account.deskID, account.displayName, account.emailAddress,
        account.host, account.port, account.security, account.username, account.smtpHost, account.smtpPort,
        account.smtpSecurity, account.authMethod, account.secret, account.defaultIncomingVisibility);
}

size_t qHash(const SyncedSignature& signature, size_t seed)
{
    return hashing::hashFields(seed, signature.id, signature.title, signature.deskID, signature.accountID,
        signature.templateStyle, signature.accentColorHex, signature.logoData, signature.logoMimeType,
        signature.fullName, signature.jobTitle, signature.companyName, signature.email, signature.phone,
        signature.website, signature.address, signature.footerNote, signature.updatedAt);
}

size_t qHash(const SyncedWorkflow& workflow, size_t seed)
{
    return hashing::hashFields(seed, workflow.messageID, workflow.deskID, workflow.environment,
        workflow.trayID, workflow.status, workflow.workspaceID, workflow.visibility, workflow.responsibility,
        workflow.assignedMemberID, workflow.assigneeName, workflow.reminderDate, workflow.statusNote,
        workflow.updatedAt);
}

// --- Encoding --------------------------------------------------------------------------------------------

QJsonObject toJson(const TeamOrg& org)
{
    return json::ObjectWriter().set("id", org.id).set("name", org.name).object();
}

QJsonObject toJson(const TeamUser& user)
{
    return json::ObjectWriter()
        .set("id", user.id)
        .set("orgID", user.orgID)
        .set("name", user.name)
        .set("email", user.email)
        .set("role", user.role)
        .object();
}

QJsonObject toJson(const TeamSession& session)
{
    return json::ObjectWriter()
        .set("serverURL", session.serverURL)
        .set("token", session.token)
        .set("user", session.user)
        .set("org", session.org)
        .object();
}

QJsonObject toJson(const TeamMemberSummary& member)
{
    return json::ObjectWriter()
        .set("id", member.id)
        .set("name", member.name)
        .set("email", member.email)
        .set("role", member.role)
        .object();
}

QJsonObject toJson(const TeamInvite& invite)
{
    return json::ObjectWriter()
        .set("code", invite.code)
        .set("orgID", invite.orgID)
        .set("email", invite.email)
        .set("name", invite.name)
        .set("role", invite.role)
        .set("deskIDs", invite.deskIDs)
        .set("createdAt", invite.createdAt)
        .set("acceptedAt", invite.acceptedAt)
        .set("inviteURL", invite.inviteURL)
        .set("deepLink", invite.deepLink)
        .set("emailSent", invite.emailSent)
        .object();
}

QJsonObject toJson(const SyncedSharedAccount& account)
{
    return json::ObjectWriter()
        .set("id", account.id)
        .set("deskID", account.deskID)
        .set("displayName", account.displayName)
        .set("emailAddress", account.emailAddress)
        .set("host", account.host)
        .set("port", account.port)
        .set("security", account.security)
        .set("username", account.username)
        .set("smtpHost", account.smtpHost)
        .set("smtpPort", account.smtpPort)
        .set("smtpSecurity", account.smtpSecurity)
        .set("authMethod", account.authMethod)
        .set("secret", account.secret)
        .set("defaultIncomingVisibility", account.defaultIncomingVisibility)
        .object();
}

QJsonObject toJson(const SyncedSignature& signature)
{
    return json::ObjectWriter()
        .set("id", signature.id)
        .set("title", signature.title)
        .set("deskID", signature.deskID)
        .set("accountID", signature.accountID)
        .set("template", signature.templateStyle)
        .set("accentColorHex", signature.accentColorHex)
        .set("logoData", signature.logoData)
        .set("logoMimeType", signature.logoMimeType)
        .set("fullName", signature.fullName)
        .set("jobTitle", signature.jobTitle)
        .set("companyName", signature.companyName)
        .set("email", signature.email)
        .set("phone", signature.phone)
        .set("website", signature.website)
        .set("address", signature.address)
        .set("footerNote", signature.footerNote)
        .set("updatedAt", signature.updatedAt)
        .object();
}

QJsonObject toJson(const SyncedWorkflow& workflow)
{
    return json::ObjectWriter()
        .set("messageID", workflow.messageID)
        .set("deskID", workflow.deskID)
        .set("environment", workflow.environment)
        .set("trayID", workflow.trayID)
        .set("status", workflow.status)
        .set("workspaceID", workflow.workspaceID)
        .set("visibility", workflow.visibility)
        .set("responsibility", workflow.responsibility)
        .set("assignedMemberID", workflow.assignedMemberID)
        .set("assigneeName", workflow.assigneeName)
        .set("reminderDate", workflow.reminderDate)
        .set("statusNote", workflow.statusNote)
        .set("updatedAt", workflow.updatedAt)
        .object();
}

QJsonObject toJson(const TeamSyncPayload& payload)
{
    return json::ObjectWriter()
        .set("members", payload.members)
        .set("desks", payload.desks)
        .set("workspaces", payload.workspaces)
        .set("trays", payload.trays)
        .set("accounts", payload.accounts)
        .set("signatures", payload.signatures)
        .set("routingRules", payload.routingRules)
        .set("workflows", payload.workflows)
        .object();
}

// --- Decoding --------------------------------------------------------------------------------------------

template <> TeamOrg fromJson<TeamOrg>(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return { reader.required<QString>("id"), reader.required<QString>("name") };
}

template <> TeamUser fromJson<TeamUser>(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {
        reader.required<QString>("id"),
        reader.required<QString>("orgID"),
        reader.required<QString>("name"),
        reader.required<QString>("email"),
        reader.required<TeamRole>("role"),
    };
}

template <> TeamSession fromJson<TeamSession>(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {
        reader.required<QString>("serverURL"),
        reader.required<QString>("token"),
        reader.required<TeamUser>("user"),
        reader.required<TeamOrg>("org"),
    };
}

template <> TeamMemberSummary fromJson<TeamMemberSummary>(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {
        reader.required<QString>("id"),
        reader.required<QString>("name"),
        reader.required<QString>("email"),
        reader.required<TeamRole>("role"),
    };
}

template <> TeamInvite fromJson<TeamInvite>(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {
        reader.required<QString>("code"),
        reader.optional<QString>("orgID"),
        reader.required<QString>("email"),
        reader.required<QString>("name"),
        reader.required<TeamRole>("role"),
        reader.required<QList<QString>>("deskIDs"),
        reader.optional<double>("createdAt"),
        reader.optional<double>("acceptedAt"),
        reader.optional<QString>("inviteURL"),
        reader.optional<QString>("deepLink"),
        reader.optional<bool>("emailSent"),
    };
}

template <> SyncedSharedAccount fromJson<SyncedSharedAccount>(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {
        reader.required<QString>("id"),
        reader.required<QString>("deskID"),
        reader.required<QString>("displayName"),
        reader.required<QString>("emailAddress"),
        reader.required<QString>("host"),
        reader.required<qint64>("port"),
        reader.required<QString>("security"),
        reader.required<QString>("username"),
        reader.required<QString>("smtpHost"),
        reader.required<qint64>("smtpPort"),
        reader.required<QString>("smtpSecurity"),
        reader.required<QString>("authMethod"),
        reader.optional<QString>("secret"),
        reader.required<QString>("defaultIncomingVisibility"),
    };
}

template <> SyncedSignature fromJson<SyncedSignature>(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {
        reader.required<QString>("id"),
        reader.required<QString>("title"),
        reader.required<QString>("deskID"),
        reader.optional<QString>("accountID"),
        reader.required<QString>("template"),
        reader.required<QString>("accentColorHex"),
        reader.optional<QString>("logoData"),
        reader.optional<QString>("logoMimeType"),
        reader.required<QString>("fullName"),
        reader.required<QString>("jobTitle"),
        reader.required<QString>("companyName"),
        reader.required<QString>("email"),
        reader.required<QString>("phone"),
        reader.required<QString>("website"),
        reader.required<QString>("address"),
        reader.required<QString>("footerNote"),
        reader.required<double>("updatedAt"),
    };
}

template <> SyncedWorkflow fromJson<SyncedWorkflow>(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {
        reader.required<QString>("messageID"),
        reader.required<QString>("deskID"),
        reader.required<QString>("environment"),
        reader.optional<QString>("trayID"),
        reader.required<QString>("status"),
        reader.optional<QString>("workspaceID"),
        reader.required<QString>("visibility"),
        reader.required<QString>("responsibility"),
        reader.optional<QString>("assignedMemberID"),
        reader.optional<QString>("assigneeName"),
        reader.optional<double>("reminderDate"),
        reader.optional<QString>("statusNote"),
        reader.required<double>("updatedAt"),
    };
}

template <> TeamSyncPayload fromJson<TeamSyncPayload>(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {
        reader.required<QList<TeamMemberSummary>>("members"),
        reader.required<QList<Desk>>("desks"),
        reader.required<QList<BusinessWorkspace>>("workspaces"),
        reader.required<QList<DeskTray>>("trays"),
        reader.required<QList<SyncedSharedAccount>>("accounts"),
        reader.required<QList<SyncedSignature>>("signatures"),
        reader.required<QList<RoutingRule>>("routingRules"),
        reader.required<QList<SyncedWorkflow>>("workflows"),
    };
}

MailRecovery TeamSyncError::recovery() const
{
    switch (code_) {
    case Code::serverError:
        if (status_ == 0)
            return MailRecovery::retryWhenOnline;
        if (status_ == 401 || status_ == 403)
            return MailRecovery::needsSignIn;
        if (status_ == 408 || status_ == 429 || status_ >= 500)
            return MailRecovery::retryNow;
        return MailRecovery::final;
    case Code::invalidServerURL:
    case Code::insecureServerURL:
        return MailRecovery::needsSettings;
    }
    Q_UNREACHABLE();
}

}  // namespace kaplo
