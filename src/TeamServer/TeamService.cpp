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
constexpr qsizetype minimumPasswordLength = 8;
constexpr double daySeconds = 24 * 60 * 60;
// A token unused this long ends; its use is noted at most once a day, which keeps a write off most calls.
constexpr double tokenUnusedSeconds = 90 * daySeconds;
// The sessions one user may hold; signing in once more ends the one used least recently.
constexpr int tokensPerUser = 20;
// What the client shows of a workflow record: a note edited in one line and shown in at most two,
// beside names and identifiers of ordinary length. Longer texts come from no client of ours and would
// only grow the snapshot of every member of the desk.
constexpr qsizetype longestWorkflowText = 1'000;
// The records of one kind one desk may hold: far beyond the mail a team triages together, and a bound on
// what one member can make every other member fetch.
constexpr int recordsPerDesk = 50'000;

// A refused or failed call: its status and the text the client shows.
class CallError {
public:
    CallError(int status, QString message, std::optional<int> retryAfterSeconds = std::nullopt)
        : status(status)
        , message(std::move(message))
        , retryAfterSeconds(retryAfterSeconds)
    {
    }
    int status;
    QString message;
    std::optional<int> retryAfterSeconds;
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

CallError tooManyAttempts(double waitSeconds)
{
    const int seconds = static_cast<int>(std::ceil(waitSeconds));
    const QString wait = seconds == 1 ? QStringLiteral("a second")
        : seconds <= 90               ? QStringLiteral("%1 seconds").arg(seconds)
                                      : QStringLiteral("%1 minutes").arg((seconds + 59) / 60);
    return { 429, QStringLiteral("Too many attempts. Try again in %1.").arg(wait), seconds };
}

AttemptPolicy triesThenWaits(int freeTries)
{
    return { .freeTries = freeTries };
}

double now()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

QByteArray errorBody(const QString& message)
{
    return json::serialize(json::ObjectWriter().set("error", message).object());
}

TeamReply answer(int status, QByteArray body)
{
    return { status, std::move(body), std::nullopt, std::nullopt, {} };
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

void requireShownLength(const char* field, const std::optional<QString>& text)
{
    if (text && text->size() > longestWorkflowText)
        throw CallError(400,
            QStringLiteral("A workflow's %1 may hold at most %2 characters.")
                .arg(QLatin1StringView(field))
                .arg(longestWorkflowText));
}

void requireShownLengths(const SyncedWorkflow& workflow)
{
    requireShownLength("messageID", workflow.messageID);
    requireShownLength("deskID", workflow.deskID);
    requireShownLength("environment", workflow.environment);
    requireShownLength("trayID", workflow.trayID);
    requireShownLength("status", workflow.status);
    requireShownLength("workspaceID", workflow.workspaceID);
    requireShownLength("visibility", workflow.visibility);
    requireShownLength("responsibility", workflow.responsibility);
    requireShownLength("assignedMemberID", workflow.assignedMemberID);
    requireShownLength("assigneeName", workflow.assigneeName);
    requireShownLength("statusNote", workflow.statusNote);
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
        requireShownLengths(workflow);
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

void TeamService::AttemptLimits::take(const QString& email, const QString& clientAddress, double time)
{
    if (const std::optional<double> wait = byPair.take(pairKey(emailKey(email), clientAddress), time))
        throw tooManyAttempts(*wait);
    if (const std::optional<double> wait = byClient.take(clientAddress, time))
        throw tooManyAttempts(*wait);
}

void TeamService::AttemptLimits::succeeded(const QString& email, const QString& clientAddress, double time)
{
    byPair.forgive(pairKey(emailKey(email), clientAddress));
    byClient.giveBack(clientAddress, time);
}

TeamService::TeamService(TeamStore& store, const SecretBox& secrets, TeamServiceOptions options)
    : store_(store)
    , secrets_(secrets)
    , options_(std::move(options))
    , dummyHash_(hashPassword(newToken()))
    , signIns_ { { store, QStringLiteral("sign-in/client"), triesThenWaits(30) },
        { store, QStringLiteral("sign-in/pair"), triesThenWaits(10) } }
    , resetRequests_ { { store, QStringLiteral("reset-request/client"), triesThenWaits(10) },
        { store, QStringLiteral("reset-request/pair"), triesThenWaits(3) } }
    , resetMails_ { store, QStringLiteral("reset-request/email"), triesThenWaits(3) }
    , resetTries_ { { store, QStringLiteral("reset/client"), triesThenWaits(30) },
        { store, QStringLiteral("reset/pair"), triesThenWaits(10) } }
    // The last try begins a wait as long as the code lives: five tries per code.
    , codeTries_ { store, QStringLiteral("reset-code"),
        { resetCodeTries, resetCodeSeconds, resetCodeSeconds, resetCodeSeconds } }
    , registrations_ { { store, QStringLiteral("registration/client"), triesThenWaits(20) },
        { store, QStringLiteral("registration/pair"), triesThenWaits(10) } }
    , snapshots_(options_.snapshotCache)
{
    store_.hashClearInviteCodes([&](const QString& code) { return secrets_.codeHash(code); });
}

int TeamService::forgetAttemptsOf(const QString& address)
{
    const QString trimmed = address.trimmed();
    return store_.forgetAttemptsOf(trimmed.contains(u'@') ? emailKey(trimmed) : trimmed);
}

// --- Dispatch --------------------------------------------------------------------------------------------

namespace {

// Runs a step of a call and turns whatever it throws into the reply that says so.
template <typename Step> TeamReply guarded(const Step& step)
{
    try {
        return step();
    } catch (const CallError& error) {
        TeamReply refused = answer(error.status, errorBody(error.message));
        refused.retryAfterSeconds = error.retryAfterSeconds;
        return refused;
    } catch (const JsonDecodingError& error) {
        return answer(400, errorBody(error.userMessage()));
    } catch (const std::exception& error) {
        LogLine("store_failure").text("stage", "call").text("error", error.what());
        return TeamService::storeFailure();
    }
}

}  // namespace

TeamReply TeamService::handle(const TeamRequest& request)
{
    const TeamReply begun = begin(request);
    if (begun.passwordWork)
        return guarded([&] { return begun.afterPasswordWork(runPasswordWork(*begun.passwordWork)); });
    if (begun.buildSnapshot)
        return begun.buildSnapshot();
    return begun;
}

TeamReply TeamService::finish(const TeamReply& begun, const PasswordResult& result)
{
    return guarded([&] { return begun.afterPasswordWork(result); });
}

TeamReply TeamService::begin(const TeamRequest& request)
{
    return guarded([&] {
        const RouteMatch match = matchRoute(
            std::string_view(request.method.constData(), static_cast<size_t>(request.method.size())),
            std::string_view(request.target.constData(), static_cast<size_t>(request.target.size())));
        if (!match.route) {
            if (match.pathKnown)
                throw CallError(405, QStringLiteral("This address does not take this method."));
            throw notFound();
        }
        return dispatch(*match.route, match.id, request);
    });
}

TeamReply TeamService::storeFailure()
{
    return answer(500, errorBody(QStringLiteral("The team server could not do this. Try again later.")));
}

TeamReply TeamService::busy()
{
    TeamReply refused
        = answer(503, errorBody(QStringLiteral("The team server is busy. Try again in a moment.")));
    refused.retryAfterSeconds = 5;
    return refused;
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
    const double time = now();
    store_.touchToken(secretHash(*request.bearerToken), time, time - daySeconds);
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

namespace {

bool mayBeToken(const QString& token)
{
    return !token.isEmpty() && token.size() <= 256;
}

}  // namespace

std::optional<TeamViewer> TeamService::viewerForToken(const QString& token)
{
    if (!mayBeToken(token))
        return std::nullopt;
    const std::optional<StoredUser> user = store_.userByToken(secretHash(token), now() - tokenUnusedSeconds);
    return user ? std::optional(viewerOf(*user)) : std::nullopt;
}

TokenViewers TeamService::viewersOfTeam(const QString& orgID)
{
    QHash<QByteArray, TeamViewer> viewers;
    const QHash<QByteArray, StoredUser> users = store_.usersByToken(orgID, now() - tokenUnusedSeconds);
    for (auto user = users.begin(); user != users.end(); ++user)
        viewers.insert(user.key(), viewerOf(user.value()));
    return TokenViewers(std::move(viewers));
}

std::optional<TeamViewer> TokenViewers::find(const QString& token) const
{
    if (!mayBeToken(token))
        return std::nullopt;
    const auto found = byTokenHash_.find(secretHash(token));
    return found == byTokenHash_.end() ? std::nullopt : std::optional(found.value());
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

void TeamService::requireRoomOnDesk(const TeamViewer& viewer, RecordKind kind, const QString& deskID)
{
    if (store_.deskRecordCount(viewer.orgID, kind, deskID) >= recordsPerDesk)
        throw CallError(409,
            QStringLiteral("The shared desk \"%1\" already holds %2 %3, the most a desk may hold.")
                .arg(deskID)
                .arg(recordsPerDesk)
                .arg(eventName(kind)));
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
    const double time = now();
    store_.addToken(secretHash(token), user.id, time);
    const bool sessionsEnded = store_.pruneTokens(user.id, time - tokenUnusedSeconds, tokensPerUser) > 0;
    const std::optional<TeamOrg> org = store_.team(user.orgID);
    if (!org)
        throw TeamStoreError("a user's team is missing");
    const TeamUser teamUser { user.id, user.orgID, user.name, user.email, user.role };
    const QJsonObject body
        = json::ObjectWriter().set("token", token).set("user", teamUser).set("org", *org).object();
    TeamReply signedInReply = answer(200, json::serialize(body));
    signedInReply.orgID = user.orgID;
    // An event stream of a token that went must hear that it did.
    if (sessionsEnded)
        signedInReply.change = TeamChange { user.orgID, QStringLiteral("members"), {}, true, true };
    return signedInReply;
}

TeamReply TeamService::registerAccount(const TeamRequest& request)
{
    const json::ObjectReader reader(requestObject(request.body));
    const QString name = requireText(reader, "name", QStringLiteral("Enter your name."));
    const QString email = requireEmail(reader);
    const QString password = requirePassword(reader, "password");
    const std::optional<QString> orgName = reader.optional<QString>("orgName");
    const std::optional<QString> inviteCode = reader.optional<QString>("inviteCode");
    registrations_.take(email, request.clientAddress, now());
    if (store_.userByEmail(email))
        throw CallError(409, QStringLiteral("An account with this e-mail address already exists."));
    const StoredUser user { newID(), {}, name, email, TeamRole::admin, {}, {} };
    TeamReply begun = answer(200, {});
    begun.passwordWork = PasswordWork { password, std::nullopt };
    begun.afterPasswordWork = [this, user, inviteCode, orgName](const PasswordResult& result) {
        return registerChecked(user, inviteCode, orgName, result);
    };
    return begun;
}

TeamReply TeamService::registerChecked(const StoredUser& registering,
    const std::optional<QString>& inviteCode, const std::optional<QString>& orgName,
    const PasswordResult& result)
{
    StoredUser user = registering;
    user.passwordHash = result.hash;
    const double time = now();
    std::optional<TeamChange> change;
    store_.transaction([&] {
        if (store_.userByEmail(user.email))
            throw CallError(409, QStringLiteral("An account with this e-mail address already exists."));
        const QString code = inviteCode.value_or(QString()).trimmed().toUpper();
        const QByteArray codeHash = secrets_.codeHash(code);
        const std::optional<StoredInvite> invite = code.isEmpty() ? std::nullopt : store_.invite(codeHash);
        if (invite) {
            const TeamInvite& found = invite->invite;
            if (found.acceptedAt || found.createdAt.value_or(0) + inviteSeconds < time)
                throw CallError(400, QStringLiteral("This invite code has been used or has expired."));
            if (!sameEmail(found.email, user.email))
                throw CallError(403, QStringLiteral("This invite is for another e-mail address."));
            user.orgID = found.orgID.value_or(QString());
            user.role = found.role;
            user.deskIDs = found.deskIDs;
            store_.markInviteAccepted(codeHash, time);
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
    if (change)
        reply.change = change;
    return reply;
}

// Every address is checked against a hash, a made-up one when it has no account, so that a wrong
// password takes as long for an address that has an account as for one that has none.
TeamReply TeamService::login(const TeamRequest& request)
{
    const json::ObjectReader reader(requestObject(request.body));
    const QString email = reader.required<QString>("email");
    const QString password = reader.required<QString>("password");
    signIns_.take(email, request.clientAddress, now());
    const StoredUser user = store_.userByEmail(email).value_or(StoredUser {});
    TeamReply begun = answer(200, {});
    begun.passwordWork = PasswordWork { password, user.id.isEmpty() ? dummyHash_ : user.passwordHash };
    begun.afterPasswordWork
        = [this, user, email, client = request.clientAddress](
              const PasswordResult& result) { return signInChecked(user, email, client, result); };
    return begun;
}

TeamReply TeamService::signInChecked(const StoredUser& checked, const QString& email,
    const QString& clientAddress, const PasswordResult& result)
{
    // The user may have gone, or changed the password, while it was checked.
    const std::optional<StoredUser> user
        = checked.id.isEmpty() ? std::nullopt : store_.userByID(checked.orgID, checked.id);
    if (!result.matches || !user || user->passwordHash != checked.passwordHash)
        throw CallError(401, QStringLiteral("The e-mail address or the password is wrong."));
    signIns_.succeeded(email, clientAddress, now());
    return signedIn(*user);
}

TeamReply TeamService::forgotPassword(const TeamRequest& request)
{
    const json::ObjectReader reader(requestObject(request.body));
    const QString email = reader.required<QString>("email");
    const double time = now();
    resetRequests_.take(email, request.clientAddress, time);
    if (const std::optional<double> wait = resetMails_.take(emailKey(email), time))
        throw tooManyAttempts(*wait);
    // The reply is the same whether or not the address has an account, so that it tells no one which
    // addresses do. Without a mail relay the code waits for the admin command that makes a fresh one.
    const auto body = [](bool emailSent) {
        return json::serialize(json::ObjectWriter().set("ok", true).set("emailSent", emailSent).object());
    };
    if (!options_.mailRelay)
        return answer(200, body(false));
    const std::optional<StoredUser> user = store_.userByEmail(email);
    if (!user)
        return answer(200, body(true));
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
    store_.setResetCode(user->id, { secrets_.codeHash(code), now() + resetCodeSeconds });
    codeTries_.forgive(user->id);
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
    resetTries_.take(email, request.clientAddress, time);
    const CallError refused(
        400, QStringLiteral("This reset code is wrong or has expired. Ask for a new one."));

    const std::optional<StoredUser> user = store_.userByEmail(email);
    const std::optional<StoredResetCode> stored = user ? store_.resetCode(user->id) : std::nullopt;
    if (!stored || stored->expiresAt < time || codeTries_.take(user->id, time)
        || !sameSecret(stored->codeHash, secrets_.codeHash(code)))
        throw refused;
    TeamReply begun = answer(200, {});
    begun.passwordWork = PasswordWork { password, std::nullopt };
    begun.afterPasswordWork
        = [this, user = *user, code = *stored, email, client = request.clientAddress](
              const PasswordResult& result) { return resetChecked(user, code, email, client, result); };
    return begun;
}

TeamReply TeamService::resetChecked(const StoredUser& user, const StoredResetCode& code, const QString& email,
    const QString& clientAddress, const PasswordResult& result)
{
    store_.transaction([&] {
        // A code is used once, also by two tries that arrived together.
        const std::optional<StoredResetCode> stored = store_.resetCode(user.id);
        if (!stored || !sameSecret(stored->codeHash, code.codeHash))
            throw CallError(
                400, QStringLiteral("This reset code is wrong or has expired. Ask for a new one."));
        store_.setPasswordHash(user.id, result.hash);
        store_.clearResetCode(user.id);
        store_.revokeTokens(user.id);
    });
    const double time = now();
    resetTries_.succeeded(email, clientAddress, time);
    signIns_.succeeded(email, clientAddress, time);
    TeamReply reply = signedIn(user);
    reply.change = TeamChange { user.orgID, QStringLiteral("members"), {}, true, true };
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

TeamReply TeamService::snapshotReply(
    std::shared_ptr<const Snapshot> snapshot, bool built, const QString& orgID) const
{
    TeamReply reply = answer(200, snapshot->json());
    reply.snapshot = std::move(snapshot);
    reply.built = built;
    reply.orgID = orgID;
    return reply;
}

TeamReply TeamService::fetchSync(const TeamViewer& viewer)
{
    const SnapshotKey key = snapshotKey(viewer);
    const SnapshotCache::Found found = snapshots_.find(key);
    if (found.snapshot)
        return snapshotReply(found.snapshot, false, viewer.orgID);
    if (!snapshotReader_) {
        auto built = std::make_shared<const Snapshot>(buildSnapshot(store_, viewer));
        snapshots_.keep(key, found.moment, built);
        return snapshotReply(std::move(built), true, viewer.orgID);
    }
    TeamReply deferred = answer(200, {});
    deferred.buildSnapshot = [this, key, viewer, moment = found.moment] {
        return guarded([&] {
            QByteArray json;
            snapshotReader_->readTransaction([&] { json = buildSnapshot(*snapshotReader_, viewer); });
            auto built = std::make_shared<const Snapshot>(std::move(json));
            snapshots_.keep(key, moment, built);
            return snapshotReply(std::move(built), true, viewer.orgID);
        });
    };
    return deferred;
}

void TeamService::buildSnapshotsFrom(TeamStore& reader)
{
    snapshotReader_ = &reader;
}

void TeamService::forgetSnapshotsAfterFailedCommit()
{
    snapshots_.forgetAll();
}

void TeamService::forgetSnapshots(const TeamChange& change)
{
    snapshots_.forget(change.orgID, change.deskIDs);
}

QByteArray TeamService::buildSnapshot(TeamStore& from, const TeamViewer& viewer)
{
    // The stored records are already in their canonical JSON form: they are joined as they are, which
    // keeps a snapshot of a hundred thousand records close to the cost of reading them.
    QByteArray body;
    // Room for a snapshot as large as the last one and a little more, so that a large team's snapshot is
    // written once instead of moved at every growth of the buffer.
    const qsizetype lastBytes = lastSnapshotBytes_;
    body.reserve(std::max<qsizetype>(64 * 1024, lastBytes + lastBytes / 8));
    body += "{\"members\":[";
    bool first = true;
    for (const StoredUser& user : from.users(viewer.orgID)) {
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
        from.forEachRecord(viewer.orgID, kind, viewer.deskIDs,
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
    // Only the reply that makes an invite has its code: the store keeps no more than its hash.
    if (invite.code.isEmpty())
        return invite;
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
        TeamInvite kept = invite;
        kept.code.clear();
        store_.addInvite({ kept, viewer.userID, secrets_.codeHash(invite.code) });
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
        if (kind != RecordKind::desk && decoded.deskID) {
            requireDesk(viewer, *decoded.deskID);
            if (!existing || existing->deskID != decoded.deskID)
                requireRoomOnDesk(viewer, kind, *decoded.deskID);
        }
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
