#include "Sync/TeamAPIRecords.h"
#include "Models/JsonCoding.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

QStringList sortedKeys(const QJsonObject& object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

TEST(TeamRoleTest, RawTextsTitlesAndOrder)
{
    EXPECT_EQ(allCases<TeamRole>(), (QList<TeamRole> { TeamRole::admin, TeamRole::member }));
    EXPECT_EQ(toString(TeamRole::admin), QStringLiteral("admin"));
    EXPECT_EQ(title(TeamRole::member), QStringLiteral("Member"));
    EXPECT_EQ(fromString<TeamRole>(QStringLiteral("member")), TeamRole::member);
    EXPECT_EQ(fromString<TeamRole>(QStringLiteral("Admin")), std::nullopt);
}

TEST(TeamSyncErrorTest, ServerErrorShowsItsMessageAlone)
{
    const TeamSyncError error
        = TeamSyncError::serverError(401, QStringLiteral("Sign in to your Team Server first."));
    EXPECT_EQ(error.userMessage(), QStringLiteral("Sign in to your Team Server first."));
    EXPECT_EQ(error.status(), 401);
}

TEST(TeamInviteTest, AbsentOptionalsAreLeftOutAndNullReadsAsAbsent)
{
    TeamInvite invite;
    invite.code = QStringLiteral("C0DE");
    invite.email = QStringLiteral("ann@example.com");
    invite.name = QStringLiteral("Ann");
    const QJsonObject json = toJson(invite);
    EXPECT_EQ(sortedKeys(json), (QStringList { "code", "deskIDs", "email", "name", "role" }));
    EXPECT_EQ(json.value("role"), QJsonValue("member"));
    EXPECT_EQ(json.value("deskIDs"), QJsonValue(QJsonArray()));
    EXPECT_EQ(fromJson<TeamInvite>(json), invite);

    QJsonObject withNull = json;
    withNull.insert("emailSent", QJsonValue::Null);
    EXPECT_EQ(fromJson<TeamInvite>(withNull).emailSent, std::nullopt);

    TeamInvite notSent = invite;
    notSent.emailSent = false;
    EXPECT_NE(notSent, invite);
    EXPECT_EQ(fromJson<TeamInvite>(toJson(notSent)), notSent);
}

TEST(TeamSessionTest, StoredFormRoundTripsWithAnEmptyToken)
{
    const TeamSession session { QStringLiteral("https://team.example.com"), QString(),
        { QStringLiteral("u1"), QStringLiteral("o1"), QStringLiteral("Ann"),
            QStringLiteral("ann@example.com"), TeamRole::admin },
        { QStringLiteral("o1"), QStringLiteral("Acme") } };
    const QJsonObject json = toJson(session);
    EXPECT_EQ(sortedKeys(json), (QStringList { "org", "serverURL", "token", "user" }));
    EXPECT_EQ(json.value("user").toObject(),
        object(R"({"id":"u1","orgID":"o1","name":"Ann","email":"ann@example.com","role":"admin"})"));
    EXPECT_EQ(json.value("org").toObject(), object(R"({"id":"o1","name":"Acme"})"));
    EXPECT_EQ(fromJson<TeamSession>(json), session);
}

const char* const sharedAccountJson = R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","deskID":"default",
    "displayName":"Shared","emailAddress":"team@example.com","host":"imap.example.com","port":70000,
    "security":"Bogus","username":"team","smtpHost":"smtp.example.com","smtpPort":587,
    "smtpSecurity":"STARTTLS","authMethod":"password","defaultIncomingVisibility":"shared",
    "createdAt":123})";

TEST(SyncedSharedAccountTest, CarriesValuesUncheckedAndKeepsAnEmptySecret)
{
    QJsonObject json = object(sharedAccountJson);
    const SyncedSharedAccount account = fromJson<SyncedSharedAccount>(json);
    EXPECT_EQ(account.port, 70000);
    EXPECT_EQ(account.security, QStringLiteral("Bogus"));
    EXPECT_EQ(account.secret, std::nullopt);

    json.insert("secret", "");
    EXPECT_EQ(fromJson<SyncedSharedAccount>(json).secret, QString());
}

QJsonObject validSnapshot()
{
    return object(R"({
        "members":[{"id":"m1","name":"Ann","email":"ann@example.com","role":"admin"}],
        "desks":[{"id":"desk_1","name":"Ops","iconName":"tray","colorHex":"#112233","isShared":true,"sortOrder":1}],
        "workspaces":[{"id":"ws_1","name":"Work","colorHex":"#445566","iconName":"briefcase","sortOrder":0}],
        "trays":[{"id":"desk_1::invoice","deskID":"desk_1","name":"Invoice Tray","iconName":"doc",
                  "colorHex":"#778899","kind":"invoice","sortOrder":1,"isSystem":true}],
        "accounts":[],
        "signatures":[{"id":"sig_1","title":"Main","deskID":"desk_1","template":"minimal","accentColorHex":"#000000",
                       "fullName":"Ann","jobTitle":"","companyName":"","email":"","phone":"","website":"",
                       "address":"","footerNote":"","updatedAt":1700000000.5}],
        "routingRules":[{"id":"rule_1","deskID":"desk_1","senderPattern":"@example.com",
                         "targetEnvironment":"cabinet","createdAt":0}],
        "workflows":[{"messageID":"0F8FAD5B-D9CB-469F-A165-70867728950E::INBOX::7","deskID":"desk_1",
                      "environment":"desk","status":"waiting_on","visibility":"shared",
                      "responsibility":"unassigned","updatedAt":1700000000.25}]})");
}

TEST(TeamSyncPayloadTest, ReadsEveryListAndTheRuleTimeFrom2001)
{
    const TeamSyncPayload payload = fromJson<TeamSyncPayload>(validSnapshot());
    ASSERT_EQ(payload.members.size(), 1);
    EXPECT_EQ(payload.members[0].role, TeamRole::admin);
    EXPECT_EQ(payload.trays[0].kind, TrayKind::invoice);
    EXPECT_TRUE(payload.accounts.isEmpty());
    EXPECT_EQ(payload.signatures[0].updatedAt, 1700000000.5);
    EXPECT_EQ(payload.workflows[0].reminderDate, std::nullopt);
    ASSERT_EQ(payload.routingRules.size(), 1);
    EXPECT_EQ(payload.routingRules[0].createdAt, QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
}

// Changes one key of the first element of a snapshot list; an undefined value removes the key.
void changeFirst(QJsonObject& snapshot, const char* list, const char* key, const QJsonValue& value)
{
    QJsonArray elements = snapshot.value(QLatin1StringView(list)).toArray();
    QJsonObject element = elements[0].toObject();
    if (value.isUndefined())
        element.remove(QLatin1StringView(key));
    else
        element.insert(QLatin1StringView(key), value);
    elements[0] = element;
    snapshot.insert(QLatin1StringView(list), elements);
}

TEST(TeamSyncPayloadTest, OneBadElementOrMissingListMakesTheWholeSnapshotUnreadable)
{
    const struct {
        const char* name;
        std::function<void(QJsonObject&)> spoil;
    } rows[] = {
        { "missing accounts", [](QJsonObject& s) { s.remove("accounts"); } },
        { "null workflows", [](QJsonObject& s) { s.insert("workflows", QJsonValue::Null); } },
        { "member role is a title", [](QJsonObject& s) { changeFirst(s, "members", "role", "Admin"); } },
        { "unknown tray kind", [](QJsonObject& s) { changeFirst(s, "trays", "kind", "drawer"); } },
        { "unknown rule environment",
            [](QJsonObject& s) { changeFirst(s, "routingRules", "targetEnvironment", "inbox"); } },
        { "desk without sortOrder",
            [](QJsonObject& s) { changeFirst(s, "desks", "sortOrder", QJsonValue::Undefined); } },
        { "workflow updatedAt as text",
            [](QJsonObject& s) { changeFirst(s, "workflows", "updatedAt", "1700000000"); } },
        { "signature logo as number", [](QJsonObject& s) { changeFirst(s, "signatures", "logoData", 5); } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QJsonObject snapshot = validSnapshot();
        row.spoil(snapshot);
        EXPECT_THROW((void)fromJson<TeamSyncPayload>(snapshot), JsonDecodingError);
    }
}

}  // namespace
}  // namespace kaplo
