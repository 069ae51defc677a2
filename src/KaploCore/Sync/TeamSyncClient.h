#pragma once

#include "Models/AccountModels.h"
#include "Models/DeskModels.h"
#include "Models/RoutingRule.h"
#include "Models/SignatureModels.h"
#include "Models/WorkflowModels.h"
#include "Sync/TeamAPIRecords.h"
#include "Sync/TeamEventStream.h"

#include <QByteArray>
#include <QJsonObject>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>
#include <stop_token>

namespace kaplo {

// The stateless client of the team server: JSON over HTTPS under "/v1/" with bearer tokens.
//
// Every call blocks its caller until the reply has been read, so call it from a worker thread (it runs a
// local event loop on the calling thread for the transfer). Nothing is kept between calls. Calls throw
// TeamSyncError (refused address, or a status outside 200...299 with the server's "error" text),
// HttpTransportError (no reply) and JsonDecodingError (a 2xx reply that does not read as the call's
// reply record), each unchanged.
//
// Passwords, tokens and shared-account secrets cross this client, so it speaks only https, except to a
// loopback address, and never lets a reply into an HTTP cache.
class TeamSyncClient {
public:
    TeamSyncClient() = delete;

    // White space and line breaks trimmed from both ends, then every trailing "/" removed.
    [[nodiscard]] static QString normalized(const QString& serverURL);

    // Encodes an id as exactly one path segment: ASCII letters, digits and - . _ ~ ! $ & ' ( ) * + , = : @
    // stay, every other UTF-8 byte becomes "%" and two upper-case hexadecimal digits.
    [[nodiscard]] static QString encodedPathID(const QString& id);

    // The URL of `path` under the normalised server address: one leading "/" of the path is dropped and
    // the rest appended to the address's own path. Throws TeamSyncError when the address does not parse
    // (invalidServerURL) or is neither https nor http to a loopback host (insecureServerURL).
    [[nodiscard]] static QUrl endpointURL(const QString& serverURL, const QString& path);

    // The one JSON exchange behind every call but the event stream: sends `body` (if any) with the
    // bearer `token` (if any) and returns the JSON object of a 2xx reply. `method` is "GET", "POST",
    // "PUT", "PATCH" or "DELETE".
    static QJsonObject send(const QString& serverURL, const QString& path, const QByteArray& method,
        const std::optional<QString>& token, const std::optional<QJsonObject>& body);

    // --- Authentication (no token is sent) ---

    static TeamSession registerAccount(const QString& serverURL, const QString& name, const QString& email,
        const QString& password, const std::optional<QString>& orgName,
        const std::optional<QString>& inviteCode);
    static TeamSession login(const QString& serverURL, const QString& email, const QString& password);
    // True only when the server says that it sent the reset e-mail.
    static bool forgotPassword(const QString& serverURL, const QString& email);
    static TeamSession resetPassword(
        const QString& serverURL, const QString& email, const QString& code, const QString& newPassword);

    // --- Snapshot, invites and members ---

    static TeamSyncPayload fetchSync(const TeamSession& session);
    static TeamInvite createInvite(const TeamSession& session, const QString& email, const QString& name,
        TeamRole role, const QList<QString>& deskIDs);
    static QList<TeamInvite> listInvites(const TeamSession& session);
    static void removeMember(const TeamSession& session, const QString& memberID);
    static void updateMemberRole(const TeamSession& session, const QString& memberID, TeamRole role);

    // --- Shared-record upserts and deletes ---

    static void upsertDesk(const TeamSession& session, const Desk& desk);
    static void deleteDesk(const TeamSession& session, const QString& id);
    static void upsertWorkspace(const TeamSession& session, const BusinessWorkspace& workspace);
    static void upsertTray(const TeamSession& session, const DeskTray& tray);
    static void deleteTray(const TeamSession& session, const QString& id);
    static void upsertRule(const TeamSession& session, const RoutingRule& rule);
    static void deleteRule(const TeamSession& session, const QString& id);
    // `secret` is the account's password; absent sends no "secret" key.
    static void upsertAccount(
        const TeamSession& session, const IMAPAccount& account, const std::optional<QString>& secret);
    static void upsertSignature(const TeamSession& session, const EmailSignature& signature);
    static void deleteSignature(const TeamSession& session, const QString& id);
    // `messageID` is the message's EmailMessage::id().
    static void upsertWorkflow(
        const TeamSession& session, const QString& messageID, const CorrespondenceWorkflow& workflow);

    // --- Event stream ---

    // Follows the server's event stream and calls `onEvent` with the name of every event, one call at a
    // time on the calling thread, until `stopToken` is stopped; `onState` hears, on the same thread, each
    // connection the server accepts and each one that fails. Never throws: every failure ends in a wait
    // and a new connection, except a 401, which ends the session's stream (sessionEnded). Returns at once
    // when the session's address is refused, and promptly after a stop, with no handler call after it.
    static void streamEvents(const TeamSession& session, const std::function<void(const QString&)>& onEvent,
        std::stop_token stopToken, const TeamEventStreamTimings& timings = {},
        const std::function<void(TeamStreamState)>& onState = {});
};

}  // namespace kaplo
