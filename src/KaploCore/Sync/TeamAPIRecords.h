#pragma once

#include "Models/DeskModels.h"
#include "Models/Hashing.h"
#include "Models/JsonCoding.h"
#include "Models/MailError.h"
#include "Models/RoutingRule.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The records that travel between this client and the team server, in the server's JSON form.
//
// The team wire follows the strict rules of Models/JsonCoding.h: keys equal the field names, an absent
// optional is left out (never null), a missing key or null reads as absent for an optional field, and
// any other missing key, null or wrong JSON type makes the whole reply unreadable; unknown keys are
// ignored. The team-side forms of local records (shared account, signature, workflow) hold plain JSON
// values: enumerations as raw text, identifiers as text and times as seconds since 1970. Only the
// data-model records inside the snapshot keep their own form (a rule's "createdAt" counts from 2001).

namespace kaplo {

enum class TeamRole {
    admin,
    member,
};

[[nodiscard]] QString toString(TeamRole role);
template <> QList<TeamRole> allCases<TeamRole>();
// "Admin", "Member".
[[nodiscard]] QString title(TeamRole role);

struct TeamOrg {
    QString id;
    QString name;

    bool operator==(const TeamOrg&) const = default;
};

struct TeamUser {
    QString id;
    QString orgID;
    QString name;
    QString email;
    TeamRole role = TeamRole::member;

    bool operator==(const TeamUser&) const = default;
};

// A signed-in connection to one team server. Also the stored form of a session between runs (with the
// token kept apart in the secret store), so its JSON must stay readable across versions.
struct TeamSession {
    QString serverURL;  // normalised (TeamSyncClient::normalized)
    QString token;  // the bearer token of every request of the session
    TeamUser user;
    TeamOrg org;

    bool operator==(const TeamSession&) const = default;
};

struct TeamMemberSummary {
    QString id;
    QString name;
    QString email;
    TeamRole role = TeamRole::member;

    bool operator==(const TeamMemberSummary&) const = default;
};

struct TeamInvite {
    QString code;
    std::optional<QString> orgID;
    QString email;
    QString name;
    TeamRole role = TeamRole::member;
    QList<QString> deskIDs;
    std::optional<double> createdAt;  // the server's own time stamp, passed through unread
    std::optional<double> acceptedAt;  // the server's own time stamp, passed through unread
    std::optional<QString> inviteURL;
    std::optional<QString> deepLink;
    std::optional<bool> emailSent;

    bool operator==(const TeamInvite&) const = default;
};

// A mail account shared with the team. Values are carried unchecked; the team merge decides what an
// unknown security text or an out-of-range port means.
struct SyncedSharedAccount {
    QString id;  // the account's UUID, upper-case
    QString deskID;
    QString displayName;
    QString emailAddress;
    QString host;
    qint64 port = 0;
    QString security;
    QString username;
    QString smtpHost;
    qint64 smtpPort = 0;
    QString smtpSecurity;
    QString authMethod;
    std::optional<QString> secret;  // the account's password, for the other members' secret stores
    QString defaultIncomingVisibility;

    bool operator==(const SyncedSharedAccount&) const = default;
};

struct SyncedSignature {
    QString id;
    QString title;
    QString deskID;
    std::optional<QString> accountID;
    QString templateStyle;  // JSON key "template"
    QString accentColorHex;
    std::optional<QString> logoData;  // base64
    std::optional<QString> logoMimeType;
    QString fullName;
    QString jobTitle;
    QString companyName;
    QString email;
    QString phone;
    QString website;
    QString address;
    QString footerNote;
    double updatedAt = 0;  // seconds since 1970

    bool operator==(const SyncedSignature&) const = default;
};

// The shared workflow state of one message; the extracted amount, reference and event date stay local.
struct SyncedWorkflow {
    QString messageID;  // EmailMessage::id()
    QString deskID;
    QString environment;
    std::optional<QString> trayID;
    QString status;
    std::optional<QString> workspaceID;
    QString visibility;
    QString responsibility;
    std::optional<QString> assignedMemberID;
    std::optional<QString> assigneeName;
    std::optional<double> reminderDate;  // seconds since 1970
    std::optional<QString> statusNote;
    double updatedAt = 0;  // seconds since 1970

    bool operator==(const SyncedWorkflow&) const = default;
};

// The whole shared state of the team. Every list is required; one unreadable element makes the whole
// snapshot unreadable.
struct TeamSyncPayload {
    QList<TeamMemberSummary> members;
    QList<Desk> desks;
    QList<BusinessWorkspace> workspaces;
    QList<DeskTray> trays;
    QList<SyncedSharedAccount> accounts;
    QList<SyncedSignature> signatures;
    QList<RoutingRule> routingRules;
    QList<SyncedWorkflow> workflows;
};

class TeamSyncError final : public MailErrorFamily<TeamSyncError> {
public:
    enum class Code {
        serverError,  // a reply outside 200...299 (status 0: no HTTP reply)
        invalidServerURL,  // the server address does not parse
        insecureServerURL,  // the address would send passwords and tokens in clear text
    };

    static TeamSyncError serverError(int status, QString message);
    static TeamSyncError invalidServerURL();
    static TeamSyncError insecureServerURL();

    [[nodiscard]] Code code() const { return code_; }
    [[nodiscard]] int status() const { return status_; }
    // The server's "error" text, or the transfer's own for status 0.
    [[nodiscard]] const QString& detail() const { return detail_; }
    [[nodiscard]] QString userMessage() const override;
    [[nodiscard]] MailRecovery recovery() const override;

    bool operator==(const TeamSyncError& other) const
    {
        return code_ == other.code_ && status_ == other.status_ && detail_ == other.detail_;
    }

private:
    TeamSyncError(Code code, int status, QString detail);

    Code code_;
    int status_ = 0;
    QString detail_;
};

size_t qHash(const TeamOrg& org, size_t seed = 0);
size_t qHash(const TeamUser& user, size_t seed = 0);
size_t qHash(const TeamSession& session, size_t seed = 0);
size_t qHash(const TeamMemberSummary& member, size_t seed = 0);
size_t qHash(const TeamInvite& invite, size_t seed = 0);
size_t qHash(const SyncedSharedAccount& account, size_t seed = 0);
size_t qHash(const SyncedSignature& signature, size_t seed = 0);
size_t qHash(const SyncedWorkflow& workflow, size_t seed = 0);

[[nodiscard]] QJsonObject toJson(const TeamOrg& org);
[[nodiscard]] QJsonObject toJson(const TeamUser& user);
[[nodiscard]] QJsonObject toJson(const TeamSession& session);
[[nodiscard]] QJsonObject toJson(const TeamMemberSummary& member);
[[nodiscard]] QJsonObject toJson(const TeamInvite& invite);
[[nodiscard]] QJsonObject toJson(const SyncedSharedAccount& account);
[[nodiscard]] QJsonObject toJson(const SyncedSignature& signature);
[[nodiscard]] QJsonObject toJson(const SyncedWorkflow& workflow);
[[nodiscard]] QJsonObject toJson(const TeamSyncPayload& payload);

template <> TeamOrg fromJson<TeamOrg>(const QJsonValue& value);
template <> TeamUser fromJson<TeamUser>(const QJsonValue& value);
template <> TeamSession fromJson<TeamSession>(const QJsonValue& value);
template <> TeamMemberSummary fromJson<TeamMemberSummary>(const QJsonValue& value);
template <> TeamInvite fromJson<TeamInvite>(const QJsonValue& value);
template <> SyncedSharedAccount fromJson<SyncedSharedAccount>(const QJsonValue& value);
template <> SyncedSignature fromJson<SyncedSignature>(const QJsonValue& value);
template <> SyncedWorkflow fromJson<SyncedWorkflow>(const QJsonValue& value);
template <> TeamSyncPayload fromJson<TeamSyncPayload>(const QJsonValue& value);

}  // namespace kaplo
