#include "TeamService.h"

#include "ServerLog.h"

#include "Models/DeskModels.h"
#include "Models/JsonCoding.h"
#include "Models/RoutingRule.h"

#include <QDateTime>
#include <QUrl>
#include <QUuid>

namespace kaplo::teamserver {

namespace {

constexpr double resetCodeSeconds = 15 * 60;
constexpr int resetCodeTries = 5;
constexpr double inviteSeconds = 14 * 24 * 60 * 60;
constexpr double attemptWindowSeconds = 15 * 60;
constexpr qsizetype minimumPasswordLength = 8;

// A refused or failed call: its status and the text the client shows.
class CallError {
public:
    CallError(int status, QString message)
        : status(status)
        , message(std::move(message))
    {
    }
    int status;
    QString message;
};

CallError notSignedIn()
{
    return { 401, QStringLiteral("Your team session has ended. Sign in again.") };
}

CallError adminOnly()
{
    return { 403, QStringLiteral("Only a team admin can do this.") };
}

CallError notFound()
{
    return { 404, QStringLiteral("Not found.") };
}

CallError tooManyAttempts()
{
    return { 429, QStringLiteral("Too many attempts. Wait a few minutes and try again.") };
}

double now()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

QByteArray errorBody(const QString& message)
{
    return json::serialize(json::ObjectWriter().set("error", message).object());
}

TeamReply ok(std::optional<TeamChange> change = std::nullopt)
{
    return { 200, json::serialize(json::ObjectWriter().set("ok", true).object()), std::move(change),
        std::nullopt, {} };
}

QJsonObject requestObject(const QByteArray& body)
{
    return json::requireObject(json::parse(body));
}

QString newID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString requireText(const json::ObjectReader& reader, const char* key, const QString& refusal)
{
    const QString text = reader.required<QString>(key).trimmed();
    if (text.isEmpty())
        throw CallError(400, refusal);
    return text;
}

QString requireEmail(const json::ObjectReader& reader)
{
    const QString email = reader.required<QString>("email").trimmed();
    if (email.size() > 254 || email.indexOf(u'@') <= 0 || email.indexOf(u'@') == email.size() - 1)
        throw CallError(400, QStringLiteral("Enter a valid e-mail address."));
    return email;
}

QString requirePassword(const json::ObjectReader& reader, const char* key)
{
    const QString password = reader.required<QString>(key);
    if (password.size() < minimumPasswordLength)
        throw CallError(400, QStringLiteral("The password needs at least 8 characters."));
    if (password.toUtf8().size() > 1024)
        throw CallError(400, QStringLiteral("The password is too long."));
    return password;
}

bool sameEmail(const QString& left, const QString& right)
{
    return left.trimmed().compare(right.trimmed(), Qt::CaseInsensitive) == 0;
}

bool canSee(const TeamViewer& viewer, const QString& deskID)
{
    return !viewer.deskIDs || viewer.deskIDs->contains(deskID);
}

RecordKind kindOf(TeamCall call)
{
    switch (call) {
    case TeamCall::upsertDesk:
    case TeamCall::deleteDesk:
        return RecordKind::desk;
    case TeamCall::upsertWorkspace:
        return RecordKind::workspace;
    case TeamCall::upsertTray:
    case TeamCall::deleteTray:
        return RecordKind::tray;
    case TeamCall::upsertRule:
    case TeamCall::deleteRule:
        return RecordKind::rule;
    case TeamCall::upsertAccount:
        return RecordKind::account;
    case TeamCall::upsertSignature:
    case TeamCall::deleteSignature:
        return RecordKind::signature;
    default:
        return RecordKind::workflow;
    }
}

QString eventName(RecordKind kind)
{
    switch (kind) {
    case RecordKind::desk:
        return QStringLiteral("desks");
    case RecordKind::workspace:
        return QStringLiteral("workspaces");
    case RecordKind::tray:
        return QStringLiteral("trays");
    case RecordKind::rule:
        return QStringLiteral("rules");
    case RecordKind::account:
        return QStringLiteral("accounts");
    case RecordKind::signature:
        return QStringLiteral("signatures");
    case RecordKind::workflow:
        return QStringLiteral("workflows");
    }
    return {};
}

// A record read with the shared record code and written back in its canonical form, with the desk it
// belongs to.
struct DecodedRecord {
    std::optional<QString> deskID;
    QJsonObject json;
    std::optional<QString> secret;
};

template <typename T> T decodeWithKey(QJsonObject object, const char* key, const QString& id)
{
    object.insert(QLatin1StringView(key), id);
    return fromJson<T>(object);
}

void requireSameID(const QString& bodyID, const QString& pathID)
{
    if (bodyID != pathID)
        throw CallError(400, QStringLiteral("The record's id does not match its address."));
}

DecodedRecord decodeRecord(RecordKind kind, const QString& id, const QJsonObject& body)
{
    switch (kind) {
    case RecordKind::desk: {
        const auto desk = fromJson<Desk>(body);
        requireSameID(desk.id, id);
        return { desk.id, toJson(desk), std::nullopt };
    }
    case RecordKind::workspace: {
        const auto workspace = fromJson<BusinessWorkspace>(body);
        requireSameID(workspace.id, id);
        return { std::nullopt, toJson(workspace), std::nullopt };
    }
    case RecordKind::tray: {
        const auto tray = fromJson<DeskTray>(body);
        requireSameID(tray.id, id);
        return { tray.deskID, toJson(tray), std::nullopt };
    }
    case RecordKind::rule: {
        const auto rule = fromJson<RoutingRule>(body);
        requireSameID(rule.id, id);
        return { rule.deskID, toJson(rule), std::nullopt };
    }
    case RecordKind::account: {
        const std::optional<QUuid> uuid = json::parseUuid(id);
        if (!uuid || json::uuidText(*uuid) != id)
            throw CallError(
                400, QStringLiteral("A shared account's address must hold its UUID in upper case."));
        auto account = decodeWithKey<SyncedSharedAccount>(body, "id", id);
        std::optional<QString> secret = std::exchange(account.secret, std::nullopt);
        return { account.deskID, toJson(account), std::move(secret) };
    }
    case RecordKind::signature: {
        const auto signature = decodeWithKey<SyncedSignature>(body, "id", id);
        return { signature.deskID, toJson(signature), std::nullopt };
    }
    case RecordKind::workflow: {
        const auto workflow = decodeWithKey<SyncedWorkflow>(body, "messageID", id);
        return { workflow.deskID, toJson(workflow), std::nullopt };
    }
    }
    throw notFound();
}

}  // namespace

// --- Change notices --------------------------------------------------------------------------------------

QByteArray encodeChangeNotice(const ChangeNotice& notice)
{
    const TeamChange& change = notice.change;
    return json::serialize(json::ObjectWriter()
                               .set("origin", notice.origin)
                               .set("orgID", change.orgID)
                               .set("event", change.event)
                               .set("deskIDs", change.deskIDs)
                               .set("adminsOnly", change.adminsOnly)
                               .set("sessionsEnded", change.sessionsEnded)
                               .object());
}

std::optional<ChangeNotice> decodeChangeNotice(const QByteArray& text)
{
    try {
        const json::ObjectReader reader(json::requireObject(json::parse(text)));
        return ChangeNotice { reader.required<QString>("origin"),
            { reader.required<QString>("orgID"), reader.required<QString>("event"),
                reader.required<QList<QString>>("deskIDs"), reader.required<bool>("adminsOnly"),
                reader.required<bool>("sessionsEnded") } };
    } catch (const JsonDecodingError&) {
        return std::nullopt;
    }
}

// --- Attempt limits --------------------------------------------------------------------------------------

void TeamService::AttemptLimits::require(const QString& email, const QString& clientAddress, double time)
{
    if (!byEmail.allows(email.trimmed().toCaseFolded(), time) || !byClient.allows(clientAddress, time))
        throw tooManyAttempts();
}

void TeamService::AttemptLimits::count(const QString& email, const QString& clientAddress, double time)
{
    byEmail.count(email.trimmed().toCaseFolded(), time);
    byClient.count(clientAddress, time);
}

TeamService::TeamService(TeamStore& store, const SecretBox& secrets, TeamServiceOptions options)
    : store_(store)
    , secrets_(secrets)
    , options_(std::move(options))
    , failedSignIns_ { { store, QStringLiteral("sign-in/email"), 10, attemptWindowSeconds },
        { store, QStringLiteral("sign-in/client"), 30, attemptWindowSeconds } }
    , resetRequests_ { { store, QStringLiteral("reset-request/email"), 3, attemptWindowSeconds },
        { store, QStringLiteral("reset-request/client"), 10, attemptWindowSeconds } }
    , failedResets_ { { store, QStringLiteral("reset/email"), resetCodeTries, attemptWindowSeconds },
        { store, QStringLiteral("reset/client"), 30, attemptWindowSeconds } }
    , registrations_ { { store, QStringLiteral("registration/email"), 10, attemptWindowSeconds },
        { store, QStringLiteral("registration/client"), 20, attemptWindowSeconds } }
    , snapshots_(options_.snapshotCache)
{
}

// --- Dispatch --------------------------------------------------------------------------------------------

TeamReply TeamService::handle(const TeamRequest& request)
{
    try {
        const RouteMatch match = matchRoute(
            std::string_view(request.method.constData(), static_cast<size_t>(request.method.size())),
            std::string_view(request.target.constData(), static_cast<size_t>(request.target.size())));
        if (!match.route) {
            if (match.pathKnown)
                throw CallError(405, QStringLiteral("This address does not take this method."));
            throw notFound();
        }
        return dispatch(*match.route, match.id, request);
    } catch (const CallError& error) {
        return { error.status, errorBody(error.message), std::nullopt, std::nullopt, {} };
    } catch (const JsonDecodingError& error) {
        return { 400, errorBody(error.userMessage()), std::nullopt, std::nullopt, {} };
    } catch (const std::exception& error) {
        LogLine("store_failure").text("stage", "call").text("error", error.what());
        return storeFailure();
    }
}

TeamReply TeamService::storeFailure()
{
    return { 500, errorBody(QStringLiteral("The team server could not do this. Try again later.")),
        std::nullopt, std::nullopt, {} };
}

TeamReply TeamService::sessionEnded()
{
    return { 401, errorBody(notSignedIn().message), std::nullopt, std::nullopt, {} };
}

TeamReply TeamService::dispatch(const TeamRoute& route, const QString& id, const TeamRequest& request)
{
    if (route.access == Access::anyone) {
        switch (route.call) {
        case TeamCall::health:
            return health();
        case TeamCall::registerAccount:
            return registerAccount(request);
        case TeamCall::login:
            return login(request);
        case TeamCall::forgotPassword:
            return forgotPassword(request);
        default:
            return resetPassword(request);
        }
    }
    const std::optional<TeamViewer> viewer
        = request.bearerToken ? viewerForToken(*request.bearerToken) : std::nullopt;
    if (!viewer)
        throw notSignedIn();
    if (route.access == Access::admin && viewer->role != TeamRole::admin)
        throw adminOnly();
    TeamReply reply = dispatchSignedIn(route, id, request, *viewer);
    reply.orgID = viewer->orgID;
    return reply;
}

TeamReply TeamService::dispatchSignedIn(
    const TeamRoute& route, const QString& id, const TeamRequest& request, const TeamViewer& viewer)
{
    switch (route.call) {
    case TeamCall::fetchSync:
        return fetchSync(viewer);
    case TeamCall::streamEvents:
        return { 200, {}, std::nullopt, std::nullopt, {} };  // the stream itself belongs to the HTTP side
    case TeamCall::createInvite:
        return createInvite(viewer, request.body);
    case TeamCall::listInvites:
        return listInvites(viewer);
    case TeamCall::removeMember:
        return removeMember(viewer, id);
    case TeamCall::updateMemberRole:
        return updateMemberRole(viewer, id, request.body);
    case TeamCall::deleteDesk:
    case TeamCall::deleteTray:
    case TeamCall::deleteRule:
    case TeamCall::deleteSignature:
        return remove(viewer, route.call, id);
    default:
        return upsert(viewer, route.call, id, request.body);
    }
}

// --- Viewers ---------------------------------------------------------------------------------------------

TeamViewer TeamService::viewerOf(const StoredUser& user) const
{
    const bool everyDesk = user.role == TeamRole::admin || user.deskIDs.isEmpty();
    return { user.id, user.orgID, user.role, everyDesk ? std::nullopt : std::optional(user.deskIDs) };
}

std::optional<TeamViewer> TeamService::viewerForToken(const QString& token)
{
    if (token.isEmpty() || token.size() > 256)
        return std::nullopt;
    const std::optional<StoredUser> user = store_.userByToken(secretHash(token));
    return user ? std::optional(viewerOf(*user)) : std::nullopt;
}

bool TeamService::reaches(const TeamViewer& viewer, const TeamChange& change)
{
    if (viewer.orgID != change.orgID || (change.adminsOnly && viewer.role != TeamRole::admin))
        return false;
    if (change.deskIDs.isEmpty())
        return true;
    return std::any_of(change.deskIDs.begin(), change.deskIDs.end(),
        [&](const QString& deskID) { return canSee(viewer, deskID); });
}

void TeamService::requireDesk(const TeamViewer& viewer, const QString& deskID)
{
    if (!store_.record(viewer.orgID, RecordKind::desk, deskID))
        throw CallError(404, QStringLiteral("There is no shared desk \"%1\" in your team.").arg(deskID));
    if (!canSee(viewer, deskID))
        throw CallError(403, QStringLiteral("You are not a member of this desk."));
}

// --- Authentication --------------------------------------------------------------------------------------

TeamReply TeamService::signedIn(const StoredUser& user)
{
    const QString token = newToken();
    store_.addToken(secretHash(token), user.id, now());
    const std::optional<TeamOrg> org = store_.team(user.orgID);
    if (!org)
        throw TeamStoreError("a user's team is missing");
    const TeamUser teamUser { user.id, user.orgID, user.name, user.email, user.role };
    const QJsonObject body
        = json::ObjectWriter().set("token", token).set("user", teamUser).set("org", *org).object();
    TeamReply reply { 200, json::serialize(body), std::nullopt, std::nullopt, {} };
    reply.orgID = user.orgID;
    return reply;
}

TeamReply TeamService::registerAccount(const TeamRequest& request)
{
    const json::ObjectReader reader(requestObject(request.body));
    const QString name = requireText(reader, "name", QStringLiteral("Enter your name."));
    const QString email = requireEmail(reader);
    const QString password = requirePassword(reader, "password");
    const std::optional<QString> orgName = reader.optional<QString>("orgName");
    const std::optional<QString> inviteCode = reader.optional<QString>("inviteCode");
    const double time = now();
    registrations_.require(email, request.clientAddress, time);
    registrations_.count(email, request.clientAddress, time);

    StoredUser user { newID(), {}, name, email, TeamRole::admin, hashPassword(password), {} };
    std::optional<TeamChange> change;
    store_.transaction([&] {
        if (store_.userByEmail(email))
            throw CallError(409, QStringLiteral("An account with this e-mail address already exists."));
        const QString code = inviteCode.value_or(QString()).trimmed().toUpper();
        const std::optional<StoredInvite> invite = code.isEmpty() ? std::nullopt : store_.invite(code);
        if (invite) {
            const TeamInvite& found = invite->invite;
            if (found.acceptedAt || found.createdAt.value_or(0) + inviteSeconds < time)
                throw CallError(400, QStringLiteral("This invite code has been used or has expired."));
            if (!sameEmail(found.email, email))
                throw CallError(403, QStringLiteral("This invite is for another e-mail address."));
            user.orgID = found.orgID.value_or(QString());
            user.role = found.role;
            user.deskIDs = found.deskIDs;
            store_.markInviteAccepted(code, time);
            change = TeamChange { user.orgID, QStringLiteral("members"), {}, false, false };
        } else {
            const QString teamName = orgName.value_or(QString()).trimmed();
            if (teamName.isEmpty())
                throw CallError(400,
                    code.isEmpty() ? QStringLiteral("Enter the name of your team.")
                                   : QStringLiteral("This invite code is not valid."));
            const bool mayStart = options_.openRegistration || store_.teamCount() == 0
                || (!code.isEmpty() && store_.takeTeamCode(secretHash(code), time));
            if (!mayStart) {
                throw CallError(403,
                    code.isEmpty() ? QStringLiteral("This server needs an invite code to start a new team.")
                                   : QStringLiteral("This invite code is not valid."));
            }
            user.orgID = newID();
            store_.addTeam({ user.orgID, teamName });
        }
        store_.addUser(user);
    });
    TeamReply reply = signedIn(user);
    reply.change = change;
    return reply;
}

TeamReply TeamService::login(const TeamRequest& request)
{
    const json::ObjectReader reader(requestObject(request.body));
    const QString email = reader.required<QString>("email");
    const QString password = reader.required<QString>("password");
    const double time = now();
    failedSignIns_.require(email, request.clientAddress, time);
    const std::optional<StoredUser> user = store_.userByEmail(email);
    if (!user || !passwordMatches(user->passwordHash, password)) {
        failedSignIns_.count(email, request.clientAddress, time);
        throw CallError(401, QStringLiteral("The e-mail address or the password is wrong."));
    }
    return signedIn(*user);
}

TeamReply TeamService::forgotPassword(const TeamRequest& request)
{
    const json::ObjectReader reader(requestObject(request.body));
    const QString email = reader.required<QString>("email");
    const double time = now();
    resetRequests_.require(email, request.clientAddress, time);
    resetRequests_.count(email, request.clientAddress, time);
    // The reply is the same whether or not the address has an account, so that it tells no one which
    // addresses do. Without a mail relay the code waits for the admin command that makes a fresh one.
    const auto body = [](bool emailSent) {
        return json::serialize(json::ObjectWriter().set("ok", true).set("emailSent", emailSent).object());
    };
    if (!options_.mailRelay)
        return { 200, body(false), std::nullopt, std::nullopt, {} };
    const std::optional<StoredUser> user = store_.userByEmail(email);
    if (!user)
        return { 200, body(true), std::nullopt, std::nullopt, {} };
    const std::optional<QString> code = issueResetCode(email);
    const OutgoingMail mail { user->email, QStringLiteral("Your Fennowick team password reset code"),
        QStringLiteral(
            "Hello %1,\n\nYour code to reset your team password is %2. It is valid for 15 minutes.\n\n"
            "If you did not ask for it, ignore this mail: your password stays as it is.\n")
            .arg(user->name, code.value_or(QString())) };
    return { 200, {}, std::nullopt, mail, body };
}

std::optional<QString> TeamService::issueResetCode(const QString& email)
{
    const std::optional<StoredUser> user = store_.userByEmail(email);
    if (!user)
        return std::nullopt;
    const QString code = newResetCode();
    store_.setResetCode(user->id, { secretHash(code), now() + resetCodeSeconds, 0 });
    return code;
}

QString TeamService::issueTeamCode()
{
    const QString code = newCode();
    store_.addTeamCode(secretHash(code), now());
    return code;
}

TeamReply TeamService::resetPassword(const TeamRequest& request)
{
    const json::ObjectReader reader(requestObject(request.body));
    const QString email = reader.required<QString>("email");
    const QString code = reader.required<QString>("code").trimmed();
    const QString password = requirePassword(reader, "newPassword");
    const double time = now();
    failedResets_.require(email, request.clientAddress, time);
    const CallError refused(
        400, QStringLiteral("This reset code is wrong or has expired. Ask for a new one."));

    const std::optional<StoredUser> user = store_.userByEmail(email);
    const std::optional<StoredResetCode> stored = user ? store_.resetCode(user->id) : std::nullopt;
    if (!stored || stored->expiresAt < time || stored->failedTries >= resetCodeTries
        || !sameSecret(stored->codeHash, secretHash(code))) {
        failedResets_.count(email, request.clientAddress, time);
        if (stored)
            store_.countFailedReset(user->id);
        throw refused;
    }
    const QByteArray hash = hashPassword(password);
    store_.transaction([&] {
        store_.setPasswordHash(user->id, hash);
        store_.clearResetCode(user->id);
        store_.revokeTokens(user->id);
    });
    failedSignIns_.byEmail.forgive(email.trimmed().toCaseFolded());
    TeamReply reply = signedIn(*user);
    reply.change = TeamChange { user->orgID, QStringLiteral("members"), {}, true, true };
    return reply;
}

// --- Health --------------------------------------------------------------------------------------------

// For a load balancer, without sign-in: whether the database answers, and nothing else.
TeamReply TeamService::health()
{
    try {
        (void)store_.teamCount();
        return { 200, R"({"status":"ok"})", std::nullopt, std::nullopt, {} };
    } catch (const TeamStoreError&) {
        return { 503, R"({"status":"unavailable"})", std::nullopt, std::nullopt, {} };
    }
}

// --- Snapshot --------------------------------------------------------------------------------------------

namespace {

// Exactly what the build reads of the viewer.
SnapshotKey snapshotKey(const TeamViewer& viewer)
{
    return { viewer.orgID, viewer.deskIDs };
}

}  // namespace

TeamReply TeamService::fetchSync(const TeamViewer& viewer)
{
    const SnapshotKey key = snapshotKey(viewer);
    SnapshotCache::Found found = snapshots_.find(key);
    TeamReply reply { 200, {}, std::nullopt, std::nullopt, {} };
    if (!found.snapshot) {
        found.snapshot = std::make_shared<const Snapshot>(buildSnapshot(viewer));
        snapshots_.keep(key, found.moment, found.snapshot);
        reply.built = true;
    }
    reply.body = found.snapshot->json();
    reply.snapshot = std::move(found.snapshot);
    return reply;
}

void TeamService::forgetSnapshotsAfterFailedCommit()
{
    snapshots_.forgetAll();
}

void TeamService::forgetSnapshots(const TeamChange& change)
{
    snapshots_.forget(change.orgID, change.deskIDs);
}

QByteArray TeamService::buildSnapshot(const TeamViewer& viewer)
{
    // The stored records are already in their canonical JSON form: they are joined as they are, which
    // keeps a snapshot of a hundred thousand records close to the cost of reading them.
    QByteArray body;
    // Room for a snapshot as large as the last one and a little more, so that a large team's snapshot is
    // written once instead of moved at every growth of the buffer.
    body.reserve(std::max<qsizetype>(64 * 1024, lastSnapshotBytes_ + lastSnapshotBytes_ / 8));
    body += "{\"members\":[";
    bool first = true;
    for (const StoredUser& user : store_.users(viewer.orgID)) {
        if (!std::exchange(first, false))
            body += ',';
        body += json::serialize(toJson(TeamMemberSummary { user.id, user.name, user.email, user.role }));
    }
    body += ']';
    const auto appendKind = [&](const char* key, RecordKind kind) {
        body += ",\"";
        body += key;
        body += "\":[";
        bool firstRecord = true;
        store_.forEachRecord(viewer.orgID, kind, viewer.deskIDs,
            [&](QByteArrayView json, std::optional<QByteArrayView> sealed) {
                if (!std::exchange(firstRecord, false))
                    body += ',';
                if (sealed) {
                    QJsonObject object = json::requireObject(json::parse(json.toByteArray()));
                    object.insert(QLatin1StringView("secret"), secrets_.open(sealed->toByteArray()));
                    body += json::serialize(object);
                } else {
                    body += json;
                }
            });
        body += ']';
    };
    appendKind("desks", RecordKind::desk);
    appendKind("workspaces", RecordKind::workspace);
    appendKind("trays", RecordKind::tray);
    appendKind("accounts", RecordKind::account);
    appendKind("signatures", RecordKind::signature);
    appendKind("routingRules", RecordKind::rule);
    appendKind("workflows", RecordKind::workflow);
    body += '}';
    lastSnapshotBytes_ = body.size();
    return body;
}

// --- Invites and members ---------------------------------------------------------------------------------

TeamInvite TeamService::withLinks(TeamInvite invite) const
{
    QString link = QStringLiteral("fennowick://join?code=") + invite.code;
    if (!options_.publicURL.isEmpty())
        link += QStringLiteral("&server=") + QString::fromLatin1(QUrl::toPercentEncoding(options_.publicURL));
    invite.deepLink = link;
    return invite;
}

TeamReply TeamService::createInvite(const TeamViewer& viewer, const QByteArray& body)
{
    const json::ObjectReader reader(requestObject(body));
    const QString email = requireEmail(reader);
    const QString name = reader.required<QString>("name").trimmed();
    const auto role = reader.required<TeamRole>("role");
    const auto deskIDs = reader.required<QList<QString>>("deskIDs");
    TeamInvite invite {
        .code = newCode(),
        .orgID = viewer.orgID,
        .email = email,
        .name = name,
        .role = role,
        .deskIDs = deskIDs,
        .createdAt = now(),
        .acceptedAt = std::nullopt,
        .inviteURL = std::nullopt,
        .deepLink = std::nullopt,
        .emailSent = std::nullopt,
    };
    store_.transaction([&] {
        for (const QString& deskID : deskIDs)
            requireDesk(viewer, deskID);
        if (store_.userByEmail(email))
            throw CallError(
                409, QStringLiteral("Someone with this e-mail address already has an account here."));
        store_.addInvite({ invite, viewer.userID });
    });
    const TeamInvite linked = withLinks(invite);
    const TeamChange change { viewer.orgID, QStringLiteral("invites"), {}, true, false };
    const auto replyBody = [linked](bool emailSent) {
        TeamInvite sent = linked;
        sent.emailSent = emailSent;
        return json::serialize(json::ObjectWriter().set("invite", sent).object());
    };
    if (!options_.mailRelay)
        return { 200, replyBody(false), change, std::nullopt, {} };
    const std::optional<TeamOrg> org = store_.team(viewer.orgID);
    const OutgoingMail mail { email, QStringLiteral("You are invited to a team on Fennowick"),
        QStringLiteral(
            "Hello %1,\n\nYou are invited to join the team %2 in Fennowick. Open this link on the "
            "computer where Fennowick runs:\n\n%3\n\nor register in Fennowick's team settings with "
            "the invite code %4.\n")
            .arg(name, org ? org->name : QString(), linked.deepLink.value_or(QString()), linked.code) };
    return { 200, {}, change, mail, replyBody };
}

TeamReply TeamService::listInvites(const TeamViewer& viewer)
{
    const double time = now();
    QList<TeamInvite> open;
    for (const TeamInvite& invite : store_.invites(viewer.orgID)) {
        if (!invite.acceptedAt && invite.createdAt.value_or(0) + inviteSeconds >= time)
            open.append(withLinks(invite));
    }
    return { 200, json::serialize(json::ObjectWriter().set("invites", open).object()), std::nullopt,
        std::nullopt, {} };
}

namespace {

qsizetype adminCount(const QList<StoredUser>& users)
{
    return std::count_if(
        users.begin(), users.end(), [](const StoredUser& user) { return user.role == TeamRole::admin; });
}

CallError lastAdmin()
{
    return { 409, QStringLiteral("A team needs at least one admin. Make someone else an admin first.") };
}

}  // namespace

TeamReply TeamService::removeMember(const TeamViewer& viewer, const QString& memberID)
{
    store_.transaction([&] {
        const std::optional<StoredUser> member = store_.userByID(viewer.orgID, memberID);
        if (!member)
            throw CallError(404, QStringLiteral("There is no such member in your team."));
        if (member->role == TeamRole::admin && adminCount(store_.users(viewer.orgID)) <= 1)
            throw lastAdmin();
        store_.revokeTokens(member->id);
        store_.removeUser(member->id);
    });
    return ok(TeamChange { viewer.orgID, QStringLiteral("members"), {}, false, true });
}

TeamReply TeamService::updateMemberRole(
    const TeamViewer& viewer, const QString& memberID, const QByteArray& body)
{
    const auto role = json::ObjectReader(requestObject(body)).required<TeamRole>("role");
    store_.transaction([&] {
        const std::optional<StoredUser> member = store_.userByID(viewer.orgID, memberID);
        if (!member)
            throw CallError(404, QStringLiteral("There is no such member in your team."));
        if (member->role == TeamRole::admin && role != TeamRole::admin
            && adminCount(store_.users(viewer.orgID)) <= 1)
            throw lastAdmin();
        store_.setRole(member->id, role);
    });
    // A stream's view of the desks follows the role, so the streams of the team look at their tokens again.
    return ok(TeamChange { viewer.orgID, QStringLiteral("members"), {}, false, true });
}

// --- Shared records --------------------------------------------------------------------------------------

TeamReply TeamService::upsert(
    const TeamViewer& viewer, TeamCall call, const QString& id, const QByteArray& body)
{
    const RecordKind kind = kindOf(call);
    DecodedRecord decoded = decodeRecord(kind, id, requestObject(body));
    QList<QString> touched;
    store_.transaction([&] {
        const std::optional<StoredRecord> existing = store_.record(viewer.orgID, kind, id);
        if (kind != RecordKind::desk && decoded.deskID)
            requireDesk(viewer, *decoded.deskID);
        // A member may not move a record away from a desk they are not on.
        if (existing && existing->deskID && kind != RecordKind::desk && !canSee(viewer, *existing->deskID))
            throw CallError(403, QStringLiteral("You are not a member of this desk."));
        std::optional<QByteArray> sealed = decoded.secret
            ? std::optional(secrets_.seal(*decoded.secret))
            : (existing ? existing->sealedSecret : std::nullopt);
        store_.putRecord(viewer.orgID, kind, { id, decoded.deskID, json::serialize(decoded.json), sealed });
        if (decoded.deskID)
            touched.append(*decoded.deskID);
        if (existing && existing->deskID && existing->deskID != decoded.deskID)
            touched.append(*existing->deskID);
    });
    return ok(TeamChange { viewer.orgID, eventName(kind), touched, false, false });
}

TeamReply TeamService::remove(const TeamViewer& viewer, TeamCall call, const QString& id)
{
    const RecordKind kind = kindOf(call);
    QList<QString> touched;
    store_.transaction([&] {
        const std::optional<StoredRecord> existing = store_.record(viewer.orgID, kind, id);
        if (!existing)
            throw notFound();
        if (existing->deskID)
            touched.append(*existing->deskID);
        if (kind == RecordKind::desk)
            store_.removeDeskRecords(viewer.orgID, id);
        else
            store_.removeRecord(viewer.orgID, kind, id);
    });
    return ok(TeamChange { viewer.orgID, eventName(kind), touched, false, false });
}

}  // namespace kaplo::teamserver
