#include "Sync/TeamSyncClient.h"

#include "Models/JsonCoding.h"
#include "Models/Logging.h"
#include "Networking/HttpExchange.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace kaplo {

namespace {

constexpr int requestTimeoutMilliseconds = 60'000;

bool isLoopbackHost(const QString& host)
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Team replies carry tokens and shared-account passwords: no request reads from or writes to an HTTP
// cache, and none is attached to the managers. A JSON request also asks every cache on the way not to
// store it; the event stream sets no cache header of its own (Qt would add "no-cache" for AlwaysNetwork).
void neverCache(QNetworkRequest& request)
{
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
}

void neverCacheJsonRequest(QNetworkRequest& request)
{
    neverCache(request);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Cache-Control", "no-store");
}

QByteArray bearer(const QString& token)
{
    return QByteArrayLiteral("Bearer ") + token.toUtf8();
}

std::optional<int> httpStatus(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return std::nullopt;
    return status.toInt();
}

QNetworkReply* startTransfer(QNetworkAccessManager& manager, const QNetworkRequest& request,
    const QByteArray& method, const std::optional<QByteArray>& body)
{
    if (method == "GET" && !body)
        return manager.get(request);
    if (method == "DELETE" && !body)
        return manager.deleteResource(request);
    if (body)
        return manager.sendCustomRequest(request, method, *body);
    return manager.sendCustomRequest(request, method);
}

// The "error" text of a failed reply's body, when the body is a JSON object whose "error" is a string.
std::optional<QString> serverErrorText(const QByteArray& body)
{
    try {
        const json::ObjectReader reader(json::parse(body));
        return reader.optional<QString>("error");
    } catch (const JsonDecodingError&) {
        return std::nullopt;
    }
}

// Every shared-record call answers {"ok": Boolean}; the value itself is not looked at.
void requireOk(const QJsonObject& reply)
{
    (void)json::ObjectReader(reply).required<bool>("ok");
}

TeamSession sessionFromSignIn(const QString& serverURL, const QJsonObject& reply)
{
    const json::ObjectReader reader(reply);
    return {
        TeamSyncClient::normalized(serverURL),
        reader.required<QString>("token"),
        reader.required<TeamUser>("user"),
        reader.required<TeamOrg>("org"),
    };
}

double unixSeconds(const QDateTime& time)
{
    return static_cast<double>(time.toMSecsSinceEpoch()) / 1000.0;
}

std::optional<double> unixSeconds(const std::optional<QDateTime>& time)
{
    return time ? std::optional(unixSeconds(*time)) : std::nullopt;
}

// The upsert bodies are the team-side records that the snapshot returns, without the key that travels
// in the path; building them from those records keeps one list of the wire's keys.
QJsonObject withoutKey(QJsonObject object, QLatin1StringView key)
{
    object.remove(key);
    return object;
}

SyncedSharedAccount teamForm(const IMAPAccount& account, const std::optional<QString>& secret)
{
    return {
        .id = json::uuidText(account.id),
        .deskID = account.deskID,
        .displayName = account.displayName,
        .emailAddress = account.emailAddress,
        .host = account.host,
        .port = account.port,
        .security = toString(account.security),
        .username = account.username,
        .smtpHost = account.smtpHost,
        .smtpPort = account.smtpPort,
        .smtpSecurity = toString(account.smtpSecurity),
        .authMethod = toString(account.authMethod),
        .secret = secret,
        .defaultIncomingVisibility = toString(account.defaultIncomingVisibility),
    };
}

SyncedSignature teamForm(const EmailSignature& signature)
{
    return {
        .id = signature.id,
        .title = signature.title,
        .deskID = signature.deskID,
        .accountID = signature.accountID ? std::optional(json::uuidText(*signature.accountID)) : std::nullopt,
        .templateStyle = toString(signature.templateStyle),
        .accentColorHex = signature.accentColorHex,
        .logoData = signature.logoData ? std::optional(QString::fromLatin1(signature.logoData->toBase64()))
                                       : std::nullopt,
        .logoMimeType = signature.logoMimeType,
        .fullName = signature.fullName,
        .jobTitle = signature.jobTitle,
        .companyName = signature.companyName,
        .email = signature.email,
        .phone = signature.phone,
        .website = signature.website,
        .address = signature.address,
        .footerNote = signature.footerNote,
        .updatedAt = unixSeconds(signature.updatedAt),
    };
}

SyncedWorkflow teamForm(const QString& messageID, const CorrespondenceWorkflow& workflow)
{
    return {
        .messageID = messageID,
        .deskID = workflow.deskID,
        .environment = toString(workflow.environment),
        .trayID = workflow.trayID,
        .status = toString(workflow.status),
        .workspaceID = workflow.workspaceID,
        .visibility = toString(workflow.visibility),
        .responsibility = toString(workflow.responsibility),
        .assignedMemberID = workflow.assignedMemberID,
        .assigneeName = workflow.assigneeName,
        .reminderDate = unixSeconds(workflow.reminderDate),
        .statusNote = workflow.statusNote,
        .updatedAt = unixSeconds(workflow.updatedAt),
    };
}

QString recordPath(const char* collection, const QString& id)
{
    return QString::fromLatin1(collection) + TeamSyncClient::encodedPathID(id);
}

void put(const TeamSession& session, const char* collection, const QString& id, const QJsonObject& body)
{
    requireOk(
        TeamSyncClient::send(session.serverURL, recordPath(collection, id), "PUT", session.token, body));
}

void deleteRecord(const TeamSession& session, const char* collection, const QString& id)
{
    requireOk(TeamSyncClient::send(
        session.serverURL, recordPath(collection, id), "DELETE", session.token, std::nullopt));
}

enum class ConnectionEnd {
    endedNormally,  // the server closed the body after at least one event: connect again at once
    endedWithoutEvent,  // closed before any event: waits like a failure, or a server that answers and
                        // closes at once would be asked a hundred times a second
    refused,  // a status other than 200 and 401
    sessionEnded,  // 401: the session's token is no longer valid
    failed,  // no reply, a broken or silent body, or a line beyond the limit
    stopped,
};

// Sleeps for `duration`, or less when a stop is requested meanwhile.
void sleepUnlessStopped(std::chrono::milliseconds duration, const std::stop_token& stopToken)
{
    std::mutex mutex;
    std::condition_variable_any neverNotified;
    std::unique_lock lock(mutex);
    neverNotified.wait_for(lock, stopToken, duration, [] { return false; });
}

// One connection of the event stream, read until it ends. The reply's signals only collect bytes and
// wake the loop; lines are handled outside of Qt's signal delivery, so a handler that runs an event loop
// of its own cannot re-enter the reading.
ConnectionEnd readEventConnection(QNetworkAccessManager& manager, const QNetworkRequest& request,
    const std::function<void(const QString&)>& onEvent, const std::function<void(TeamStreamState)>& onState,
    const std::stop_token& stopToken, const TeamEventStreamTimings& timings, bool reconnected)
{
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // Qt stops reading from the socket while this much is waiting, so a slow handler or a flooding
    // server cannot make the stream hold more than about one line at a time.
    reply->setReadBufferSize(timings.maxLineBytes + 2);
    QEventLoop loop;
    QTimer inactivity;
    inactivity.setSingleShot(true);
    inactivity.setInterval(timings.inactivityTimeout);
    TeamEventLineSplitter lines(timings.maxLineBytes);
    TeamEventNameTracker names(reconnected);
    bool refused = false;
    bool finished = false;
    bool silent = false;
    bool accepted = false;
    bool toldAccepted = false;

    const auto isRefused = [&] {
        const std::optional<int> status = httpStatus(*reply);
        return status && *status != 200;
    };
    const auto collect = [&] {
        refused = refused || isRefused();
        accepted = accepted || httpStatus(*reply) == 200;
        if (!refused) {
            lines.append(reply->readAll());
            inactivity.start();
        }
        loop.quit();
    };
    // Owns the connections below, so that none of them fires once this function has decided.
    auto receiver = std::make_unique<QObject>();
    QObject::connect(reply.get(), &QNetworkReply::readyRead, receiver.get(), collect);
    QObject::connect(reply.get(), &QNetworkReply::finished, receiver.get(), [&] {
        finished = true;
        collect();
    });
    QObject::connect(&inactivity, &QTimer::timeout, receiver.get(), [&] {
        silent = true;
        loop.quit();
    });
    const std::stop_callback wakeOnStop(
        stopToken, [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
    inactivity.start();

    bool delivered = false;
    const auto handle = [&](const QByteArray& line) {
        if (const std::optional<QString> name = names.take(QString::fromUtf8(line))) {
            delivered = true;
            onEvent(*name);
        }
    };
    const ConnectionEnd end = [&] {
        while (true) {
            while (const std::optional<QByteArray> line = lines.nextLine()) {
                if (stopToken.stop_requested())
                    return ConnectionEnd::stopped;
                handle(*line);
            }
            if (stopToken.stop_requested())
                return ConnectionEnd::stopped;
            if (refused)
                return httpStatus(*reply) == 401 ? ConnectionEnd::sessionEnded : ConnectionEnd::refused;
            if (accepted && !std::exchange(toldAccepted, true) && onState)
                onState(TeamStreamState::connected);
            if (lines.overflowed() || silent)
                return ConnectionEnd::failed;
            if (finished) {
                if (reply->error() != QNetworkReply::NoError)
                    return ConnectionEnd::failed;
                if (const std::optional<QByteArray> lastLine = lines.takeRemainder())
                    handle(*lastLine);
                return delivered ? ConnectionEnd::endedNormally : ConnectionEnd::endedWithoutEvent;
            }
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }();
    receiver.reset();
    if (!reply->isFinished())
        reply->abort();
    return end;
}

}  // namespace

// --- Addresses and paths ---------------------------------------------------------------------------------

QString TeamSyncClient::normalized(const QString& serverURL)
{
    QString text = serverURL.trimmed();
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

QString TeamSyncClient::encodedPathID(const QString& id)
{
    static constexpr QByteArrayView keptMarks = "-._~!$&'()*+,=:@";
    QString encoded;
    for (const char byte : id.toUtf8()) {
        const auto unsignedByte = static_cast<unsigned char>(byte);
        const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')
            || (byte >= '0' && byte <= '9') || keptMarks.contains(byte);
        if (kept)
            encoded += QLatin1Char(byte);
        else
            encoded += QStringLiteral("%%1").arg(unsignedByte, 2, 16, QLatin1Char('0')).toUpper();
    }
    return encoded;
}

QUrl TeamSyncClient::endpointURL(const QString& serverURL, const QString& path)
{
    const QString address = normalized(serverURL);
    QUrl url(address, QUrl::StrictMode);
    if (address.isEmpty() || !url.isValid())
        throw TeamSyncError::invalidServerURL();
    const bool web = url.scheme() == u"https" || url.scheme() == u"http";
    if (web && url.host().isEmpty())
        throw TeamSyncError::invalidServerURL();
    // Plain http would carry the password, the bearer token and shared-account secrets in clear text;
    // only a server on this machine may be reached that way.
    if (url.scheme() != u"https" && !(url.scheme() == u"http" && isLoopbackHost(url.host())))
        throw TeamSyncError::insecureServerURL();

    QString basePath = url.path(QUrl::FullyEncoded);
    if (!basePath.endsWith(u'/'))
        basePath += u'/';
    // The ids in `path` are already escaped as single segments; the join must not escape them again.
    url.setPath(basePath + (path.startsWith(u'/') ? path.mid(1) : path), QUrl::TolerantMode);
    return url;
}

// --- Request sender --------------------------------------------------------------------------------------

QJsonObject TeamSyncClient::send(const QString& serverURL, const QString& path, const QByteArray& method,
    const std::optional<QString>& token, const std::optional<QJsonObject>& body)
{
    QNetworkRequest request(endpointURL(serverURL, path));
    neverCacheJsonRequest(request);
    request.setTransferTimeout(requestTimeoutMilliseconds);
    // The server gzips the snapshot, and a large team's compresses far better than the ratio at which
    // Qt takes a reply past 10 MiB for a zip bomb; the exchange's own cap on the unpacked bytes is the
    // bound instead.
    request.setDecompressedSafetyCheckThreshold(HttpExchangeLimits {}.maxReplyBytes);
    request.setRawHeader("Content-Type", "application/json");
    if (token)
        request.setRawHeader("Authorization", bearer(*token));
    const std::optional<QByteArray> bodyBytes = body ? std::optional(json::serialize(*body)) : std::nullopt;

    const HttpReply reply = exchangeHttp(
        [&](QNetworkAccessManager& manager) { return startTransfer(manager, request, method, bodyBytes); });
    const int statusCode = reply.status.value_or(0);
    if (statusCode >= 200 && statusCode <= 299)
        return json::requireObject(json::parse(reply.body));
    qCWarning(logTeam) << method << path << "at the team server ended with status" << statusCode;
    const std::optional<QString> errorText = serverErrorText(reply.body);
    throw TeamSyncError::serverError(statusCode,
        errorText.value_or(
            QCoreApplication::translate("kaplo::TeamSyncError", "Team server error (%1)").arg(statusCode)));
}

// --- Authentication --------------------------------------------------------------------------------------

TeamSession TeamSyncClient::registerAccount(const QString& serverURL, const QString& name,
    const QString& email, const QString& password, const std::optional<QString>& orgName,
    const std::optional<QString>& inviteCode)
{
    const QJsonObject body = json::ObjectWriter()
                                 .set("name", name)
                                 .set("email", email)
                                 .set("password", password)
                                 .set("orgName", orgName)
                                 .set("inviteCode", inviteCode)
                                 .object();
    return sessionFromSignIn(
        serverURL, send(serverURL, QStringLiteral("/v1/auth/register"), "POST", {}, body));
}

TeamSession TeamSyncClient::login(const QString& serverURL, const QString& email, const QString& password)
{
    const QJsonObject body = json::ObjectWriter().set("email", email).set("password", password).object();
    return sessionFromSignIn(serverURL, send(serverURL, QStringLiteral("/v1/auth/login"), "POST", {}, body));
}

bool TeamSyncClient::forgotPassword(const QString& serverURL, const QString& email)
{
    const QJsonObject body = json::ObjectWriter().set("email", email).object();
    const json::ObjectReader reader(
        send(serverURL, QStringLiteral("/v1/auth/forgot-password"), "POST", {}, body));
    (void)reader.required<bool>("ok");
    return reader.optional<bool>("emailSent").value_or(false);
}

TeamSession TeamSyncClient::resetPassword(
    const QString& serverURL, const QString& email, const QString& code, const QString& newPassword)
{
    const QJsonObject body
        = json::ObjectWriter().set("email", email).set("code", code).set("newPassword", newPassword).object();
    return sessionFromSignIn(
        serverURL, send(serverURL, QStringLiteral("/v1/auth/reset-password"), "POST", {}, body));
}

// --- Snapshot, invites and members -----------------------------------------------------------------------

TeamSyncPayload TeamSyncClient::fetchSync(const TeamSession& session)
{
    return fromJson<TeamSyncPayload>(
        send(session.serverURL, QStringLiteral("/v1/sync"), "GET", session.token, std::nullopt));
}

TeamInvite TeamSyncClient::createInvite(const TeamSession& session, const QString& email, const QString& name,
    TeamRole role, const QList<QString>& deskIDs)
{
    const QJsonObject body = json::ObjectWriter()
                                 .set("email", email)
                                 .set("name", name)
                                 .set("role", role)
                                 .set("deskIDs", deskIDs)
                                 .object();
    const QJsonObject reply
        = send(session.serverURL, QStringLiteral("/v1/invites"), "POST", session.token, body);
    return json::ObjectReader(reply).required<TeamInvite>("invite");
}

QList<TeamInvite> TeamSyncClient::listInvites(const TeamSession& session)
{
    const QJsonObject reply
        = send(session.serverURL, QStringLiteral("/v1/invites"), "GET", session.token, std::nullopt);
    return json::ObjectReader(reply).required<QList<TeamInvite>>("invites");
}

void TeamSyncClient::removeMember(const TeamSession& session, const QString& memberID)
{
    deleteRecord(session, "/v1/members/", memberID);
}

void TeamSyncClient::updateMemberRole(const TeamSession& session, const QString& memberID, TeamRole role)
{
    const QJsonObject body = json::ObjectWriter().set("role", role).object();
    requireOk(send(session.serverURL, recordPath("/v1/members/", memberID), "PATCH", session.token, body));
}

// --- Shared-record upserts and deletes -------------------------------------------------------------------

void TeamSyncClient::upsertDesk(const TeamSession& session, const Desk& desk)
{
    put(session, "/v1/desks/", desk.id, toJson(desk));
}

void TeamSyncClient::deleteDesk(const TeamSession& session, const QString& id)
{
    deleteRecord(session, "/v1/desks/", id);
}

void TeamSyncClient::upsertWorkspace(const TeamSession& session, const BusinessWorkspace& workspace)
{
    put(session, "/v1/workspaces/", workspace.id, toJson(workspace));
}

void TeamSyncClient::upsertTray(const TeamSession& session, const DeskTray& tray)
{
    put(session, "/v1/trays/", tray.id, toJson(tray));
}

void TeamSyncClient::deleteTray(const TeamSession& session, const QString& id)
{
    deleteRecord(session, "/v1/trays/", id);
}

void TeamSyncClient::upsertRule(const TeamSession& session, const RoutingRule& rule)
{
    put(session, "/v1/rules/", rule.id, toJson(rule));
}

void TeamSyncClient::deleteRule(const TeamSession& session, const QString& id)
{
    deleteRecord(session, "/v1/rules/", id);
}

void TeamSyncClient::upsertAccount(
    const TeamSession& session, const IMAPAccount& account, const std::optional<QString>& secret)
{
    // The upper-case UUID holds only hex digits and hyphens, so it goes into the path as it is.
    put(session, "/v1/accounts/", json::uuidText(account.id),
        withoutKey(toJson(teamForm(account, secret)), QLatin1StringView("id")));
}

void TeamSyncClient::upsertSignature(const TeamSession& session, const EmailSignature& signature)
{
    put(session, "/v1/signatures/", signature.id,
        withoutKey(toJson(teamForm(signature)), QLatin1StringView("id")));
}

void TeamSyncClient::deleteSignature(const TeamSession& session, const QString& id)
{
    deleteRecord(session, "/v1/signatures/", id);
}

void TeamSyncClient::upsertWorkflow(
    const TeamSession& session, const QString& messageID, const CorrespondenceWorkflow& workflow)
{
    put(session, "/v1/workflows/", messageID,
        withoutKey(toJson(teamForm(messageID, workflow)), QLatin1StringView("messageID")));
}

// --- Event stream ----------------------------------------------------------------------------------------

void TeamSyncClient::streamEvents(const TeamSession& session,
    const std::function<void(const QString&)>& onEvent, std::stop_token stopToken,
    const TeamEventStreamTimings& timings, const std::function<void(TeamStreamState)>& onState)
{
    const auto tell = [&onState](TeamStreamState state) {
        if (onState)
            onState(state);
    };
    QUrl url;
    try {
        url = endpointURL(session.serverURL, QStringLiteral("v1/events"));
    } catch (const TeamSyncError&) {
        return;
    }
    QNetworkRequest request(url);
    neverCache(request);
    request.setRawHeader("Authorization", bearer(session.token));

    QNetworkAccessManager manager;
    // The request carries the bearer token: as for every other call, no redirect leaves its origin.
    manager.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    // Every connection after the first may have missed changes: its greeting starts a refresh.
    bool reconnected = false;
    while (!stopToken.stop_requested()) {
        switch (readEventConnection(
            manager, request, onEvent, onState, stopToken, timings, std::exchange(reconnected, true))) {
        case ConnectionEnd::endedNormally:
            break;
        case ConnectionEnd::sessionEnded:
            // Asking again with the same token would be refused for ever.
            tell(TeamStreamState::sessionEnded);
            return;
        case ConnectionEnd::refused:
            tell(TeamStreamState::away);
            sleepUnlessStopped(timings.waitAfterRefusal, stopToken);
            break;
        case ConnectionEnd::endedWithoutEvent:
        case ConnectionEnd::failed:
            tell(TeamStreamState::away);
            sleepUnlessStopped(timings.waitAfterFailure, stopToken);
            break;
        case ConnectionEnd::stopped:
            return;
        }
    }
}

}  // namespace kaplo
