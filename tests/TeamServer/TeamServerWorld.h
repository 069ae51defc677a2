#pragma once

// A team server's calls without HTTP, over a store of either backend (an SQLite file in a temporary
// folder, or a database of its own on the tests' PostgreSQL): team A with an admin and a member of desk
// "d1", a second desk "d2", and team B with an admin of its own.

#include "PostgresTeamStore.h"
#include "SqliteTeamStore.h"
#include "TeamCrypto.h"
#include "TeamService.h"
#include "support/TemporaryPostgresDatabase.h"

#include "Models/JsonCoding.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kaplo::test {

using teamserver::TeamReply;
using teamserver::TeamRequest;

inline QByteArray jsonText(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Not a test fixture itself, so that a table test can build a fresh one per row.
class TeamServerWorld {
public:
    explicit TeamServerWorld(TeamBackend backend = TeamBackend::sqlite)
        : backend(backend)
    {
        teamserver::initialiseCrypto();
        if (backend == TeamBackend::postgresql)
            database.emplace();
        store = openStore();
        secrets = std::make_unique<teamserver::SecretBox>(folder.filePath(QStringLiteral("secret.key")));
        service = std::make_unique<teamserver::TeamService>(*store, *secrets,
            teamserver::TeamServiceOptions { false, QStringLiteral("http://127.0.0.1:8470") });
    }

    // A store of its own on the same database, as another process of the server would open.
    [[nodiscard]] std::unique_ptr<teamserver::SqlTeamStore> openStore() const
    {
        if (database)
            return std::make_unique<teamserver::PostgresTeamStore>(database->address());
        return std::make_unique<teamserver::SqliteTeamStore>(folder.filePath(QStringLiteral("team.sqlite")));
    }

    TeamReply call(const QByteArray& method, const QByteArray& target, const std::optional<QString>& token,
        const QByteArray& body = {}, const QString& client = QStringLiteral("127.0.0.1"))
    {
        return service->handle(TeamRequest { method, target, token, body, client });
    }

    static QJsonObject replyObject(const TeamReply& reply)
    {
        return json::requireObject(json::parse(reply.body));
    }

    // Registers and returns the session's token and user id.
    std::pair<QString, QString> registerUser(
        const QString& email, std::optional<QString> orgName, std::optional<QString> code)
    {
        const TeamReply reply = call("POST", "/v1/auth/register", std::nullopt,
            json::serialize(json::ObjectWriter()
                                .set("name", email.section(u'@', 0, 0))
                                .set("email", email)
                                .set("password", QStringLiteral("correct horse"))
                                .set("orgName", orgName)
                                .set("inviteCode", code)
                                .object()));
        EXPECT_EQ(reply.status, 200) << reply.body.constData();
        const json::ObjectReader reader(replyObject(reply));
        return { reader.required<QString>("token"), reader.required<TeamUser>("user").id };
    }

    QString invite(
        const QString& adminToken, const QString& email, const QString& role, const QJsonArray& desks)
    {
        const TeamReply reply = call("POST", "/v1/invites", adminToken,
            jsonText({ { "email", email }, { "name", QStringLiteral("New") }, { "role", role },
                { "deskIDs", desks } }));
        EXPECT_EQ(reply.status, 200) << reply.body.constData();
        return json::ObjectReader(replyObject(reply)).required<TeamInvite>("invite").code;
    }

    void put(const QString& token, const QByteArray& target, const QJsonObject& body)
    {
        const TeamReply reply = call("PUT", target, token, jsonText(body));
        ASSERT_EQ(reply.status, 200) << target.constData() << " " << reply.body.constData();
    }

    static QJsonObject desk(const QString& id)
    {
        return { { "id", id }, { "name", id }, { "iconName", "tray" }, { "colorHex", "#2563EB" },
            { "isShared", true }, { "sortOrder", 1 } };
    }
    static QJsonObject tray(const QString& id, const QString& deskID)
    {
        return { { "id", id }, { "deskID", deskID }, { "name", id }, { "iconName", "tray" },
            { "colorHex", "#000000" }, { "kind", "custom" }, { "sortOrder", 3 }, { "isSystem", false } };
    }
    static QJsonObject workflow(const QString& deskID)
    {
        return { { "deskID", deskID }, { "environment", "desk" }, { "status", "action_required" },
            { "visibility", "shared" }, { "responsibility", "unassigned" },
            { "updatedAt", 1'790'000'000.5 } };
    }
    static QJsonObject account(const QString& deskID, const QString& secret)
    {
        return { { "deskID", deskID }, { "displayName", "Office" }, { "emailAddress", "office@example.com" },
            { "host", "imap.example.com" }, { "port", 993 }, { "security", "TLS / SSL" },
            { "username", "office" }, { "smtpHost", "smtp.example.com" }, { "smtpPort", 465 },
            { "smtpSecurity", "TLS / SSL" }, { "authMethod", "password" }, { "secret", secret },
            { "defaultIncomingVisibility", "shared" } };
    }

    // Team A (admin, member of d1, desks d1 and d2 with a tray each and a workflow on d1) and team B.
    void buildTeams()
    {
        std::tie(adminToken, adminID)
            = registerUser(QStringLiteral("ann@a.example"), QStringLiteral("A"), std::nullopt);
        put(adminToken, "/v1/desks/d1", desk(QStringLiteral("d1")));
        put(adminToken, "/v1/desks/d2", desk(QStringLiteral("d2")));
        put(adminToken, "/v1/trays/t1", tray(QStringLiteral("t1"), QStringLiteral("d1")));
        put(adminToken, "/v1/trays/t2", tray(QStringLiteral("t2"), QStringLiteral("d2")));
        put(adminToken, "/v1/workflows/INBOX%2F7", workflow(QStringLiteral("d1")));
        const QString code
            = invite(adminToken, QStringLiteral("max@a.example"), QStringLiteral("member"), { "d1" });
        std::tie(memberToken, memberID) = registerUser(QStringLiteral("max@a.example"), std::nullopt, code);
        const QString teamCode = service->issueTeamCode();
        std::tie(otherToken, otherID)
            = registerUser(QStringLiteral("bea@b.example"), QStringLiteral("B"), teamCode);
    }

    TeamBackend backend;
    QTemporaryDir folder;
    std::optional<TemporaryPostgresDatabase> database;
    std::unique_ptr<teamserver::SqlTeamStore> store;
    std::unique_ptr<teamserver::SecretBox> secrets;
    std::unique_ptr<teamserver::TeamService> service;
    QString adminToken, adminID, memberToken, memberID, otherToken, otherID;
};

}  // namespace kaplo::test
