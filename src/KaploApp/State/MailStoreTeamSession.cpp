#include "State/MailStore.h"

#include "Models/JsonCoding.h"
#include "Sync/TeamSyncClient.h"

#include <QCoroFuture>
#include <QSettings>

#include <algorithm>

namespace kaplo {

namespace {

// The stored session: compact JSON of the whole TeamSession with an empty token.
constexpr QLatin1StringView teamSessionMetaKey { "kaplo.team.sessionMeta" };

}  // namespace

// --- Signing in and out ------------------------------------------------------------------------------

QCoro::Task<> MailStore::adoptTeamSession(std::function<TeamSession()> signIn)
{
    const QPointer self(this);
    // The form hears the client's own error, so it is awaited as an exception, not as an outcome.
    const QFuture<TeamSession> signInCall
        = QtConcurrent::run(QThreadPool::globalInstance(), std::move(signIn));
    const TeamSession session = co_await signInCall;
    if (!self)
        co_return;
    setTeamSession(session);
    setTeamConnection(TeamConnection::connected);
    QCoro::Task<> persisted = persistTeamSession(session);
    co_await persisted;
    if (!self)
        co_return;
    QCoro::Task<> merged = syncTeamStateFromServer();
    co_await merged;
    if (!self)
        co_return;
    startTeamEventStream();
}

QCoro::Task<> MailStore::teamRegister(QString serverURL, QString name, QString email, QString password,
    std::optional<QString> orgName, std::optional<QString> inviteCode)
{
    QCoro::Task<> adopted = adoptTeamSession([=] {
        return TeamSyncClient::registerAccount(serverURL, name, email, password, orgName, inviteCode);
    });
    co_await adopted;
}

QCoro::Task<> MailStore::teamLogin(QString serverURL, QString email, QString password)
{
    QCoro::Task<> adopted
        = adoptTeamSession([=] { return TeamSyncClient::login(serverURL, email, password); });
    co_await adopted;
}

QCoro::Task<> MailStore::teamResetPassword(
    QString serverURL, QString email, QString code, QString newPassword)
{
    QCoro::Task<> adopted = adoptTeamSession(
        [=] { return TeamSyncClient::resetPassword(serverURL, email, code, newPassword); });
    co_await adopted;
}

QCoro::Task<bool> MailStore::teamForgotPassword(QString serverURL, QString email)
{
    const QFuture<bool> requested = QtConcurrent::run(
        QThreadPool::globalInstance(), [=] { return TeamSyncClient::forgotPassword(serverURL, email); });
    const bool sent = co_await requested;
    co_return sent;
}

void MailStore::teamLogout()
{
    stopTeamEventStream();
    setTeamSession(std::nullopt);
    setTeamConnection(TeamConnection::signedOut);
    setTeamMembers({});
    setTeamInvites({});
    settings_->remove(teamSessionMetaKey);
    deleteTeamTokenFromKeychain();
}

// --- Keeping the session across runs ------------------------------------------------------------------

QCoro::Task<> MailStore::persistTeamSession(TeamSession session)
{
    TeamSession withoutToken = session;
    withoutToken.token.clear();
    settings_->setValue(teamSessionMetaKey, json::serialize(toJson(withoutToken)));
    const QFuture<void> saved = saveTeamTokenToKeychain(session);
    co_await saved;
}

QCoro::Task<> MailStore::restoreTeamSessionIfAvailable()
{
    const QPointer self(this);
    const QByteArray stored = settings_->value(teamSessionMetaKey).toByteArray();
    if (stored.isEmpty())
        co_return;
    std::optional<TeamSession> session;
    try {
        session = decodeJson<TeamSession>(stored);
    } catch (const JsonDecodingError&) {
        // Left in place: a later version may read it, and a new sign-in replaces it.
        co_return;
    }
    const QFuture<std::optional<QString>> loadCall = loadTeamTokenFromKeychain();
    const std::optional<QString> token = co_await loadCall;
    if (!self || !token || token->isEmpty() || teamSession_)
        co_return;
    session->token = *token;
    setTeamSession(session);
    setTeamConnection(TeamConnection::connecting);
}

QFuture<void> MailStore::saveTeamTokenToKeychain(TeamSession session)
{
    return QtConcurrent::run(&teamTokenPool_, [tokens = teamTokens_, session = std::move(session)] {
        // A token that could not be stored restores no session at the next start: signed out then.
        try {
            tokens->save(session);
        } catch (const std::exception&) {
        }
    });
}

QFuture<std::optional<QString>> MailStore::loadTeamTokenFromKeychain()
{
    return QtConcurrent::run(&teamTokenPool_, [tokens = teamTokens_] { return tokens->load(); });
}

QFuture<void> MailStore::deleteTeamTokenFromKeychain()
{
    return QtConcurrent::run(&teamTokenPool_, [tokens = teamTokens_] {
        try {
            tokens->remove();
        } catch (const std::exception&) {
        }
    });
}

// --- Invites and members ------------------------------------------------------------------------------

QCoro::Task<TeamInvite> MailStore::teamCreateInvite(
    QString email, QString name, TeamRole role, QList<QString> deskIDs)
{
    const QPointer self(this);
    if (!teamSession_)
        throw TeamSyncError::serverError(401, tr("Sign in to your Team Server first."));
    // The invite names desks that may still wait in the team outbox.
    QCoro::Task<> flushed = flushTeamOutbox();
    co_await flushed;
    if (!self || !teamSession_)
        throw TeamSyncError::serverError(401, tr("Sign in to your Team Server first."));
    const TeamSession session = *teamSession_;
    const QFuture<TeamInvite> createCall = QtConcurrent::run(QThreadPool::globalInstance(),
        [=] { return TeamSyncClient::createInvite(session, email, name, role, deskIDs); });
    const TeamInvite invite = co_await createCall;
    const auto listCall = onTeamServer([session] { return TeamSyncClient::listInvites(session); });
    const auto listed = co_await listCall;
    if (self && listed)
        setTeamInvites(*listed);
    co_return invite;
}

QCoro::Task<> MailStore::changeTeamMember(std::function<void(const TeamSession&)> change)
{
    const QPointer self(this);
    if (!teamSession_)
        co_return;
    // The team server decides whether the signed-in user may do this.
    const auto changeCall
        = onTeamServer([session = *teamSession_, change = std::move(change)] { change(session); });
    const auto changed = co_await changeCall;
    if (!self)
        co_return;
    if (!changed) {
        setBannerError(changed.errorMessage());
        co_return;
    }
    QCoro::Task<> merged = syncTeamStateFromServer();
    co_await merged;
}

QCoro::Task<> MailStore::teamUpdateMemberRole(TeamMemberSummary member, TeamRole role)
{
    QCoro::Task<> changed = changeTeamMember([id = member.id, role](const TeamSession& session) {
        TeamSyncClient::updateMemberRole(session, id, role);
    });
    co_await changed;
}

QCoro::Task<> MailStore::teamRemoveMember(TeamMemberSummary member)
{
    const QPointer self(this);
    const QList<TeamMemberSummary> before = teamMembers_;
    QCoro::Task<> changed = changeTeamMember(
        [id = member.id](const TeamSession& session) { TeamSyncClient::removeMember(session, id); });
    co_await changed;
    const bool removed = std::none_of(teamMembers_.cbegin(), teamMembers_.cend(),
        [&](const TeamMemberSummary& listed) { return listed.id == member.id; });
    if (self && removed && before.contains(member))
        warnOfHandedPasswords(member);
}

void MailStore::warnOfHandedPasswords(const TeamMemberSummary& member)
{
    QStringList addresses;
    for (const IMAPAccount& account : std::as_const(accounts_)) {
        if (isTeamSharedAccount(account))
            addresses.append(account.emailAddress);
    }
    if (addresses.isEmpty())
        return;
    //: %1 is the removed member's name, %2 a list of mail addresses
    postNotice(tr("%1 was given the passwords of the team's shared mail accounts (%2). Change those "
                  "passwords now: removing %1 from the team does not take them back.")
                   .arg(member.name, addresses.join(QStringLiteral(", "))));
}

// --- Event stream -------------------------------------------------------------------------------------

void MailStore::startTeamEventStream()
{
    stopTeamEventStream();
    if (!teamSession_)
        return;
    // Each event starts a merge of its own on the main thread, without waiting for an earlier one; the
    // thread is joined before the store goes, so `this` outlives it, and the QPointer drops an event
    // posted just before that.
    teamEventsTask_ = std::jthread([this, self = QPointer(this), session = *teamSession_,
                                       timings = timings_.teamEvents](std::stop_token stopToken) {
        const auto onEvent = [this, self](const QString&) {
            QMetaObject::invokeMethod(
                this,
                [self] {
                    if (self)
                        self->syncTeamStateFromServer();
                },
                Qt::QueuedConnection);
        };
        // A state posted by the stream of an earlier session says nothing of the current one.
        const auto onState = [this, self, session](TeamStreamState state) {
            QMetaObject::invokeMethod(
                this,
                [self, state, session] {
                    if (self && self->teamSession_ == session)
                        self->handleTeamStreamState(state);
                },
                Qt::QueuedConnection);
        };
        TeamSyncClient::streamEvents(session, onEvent, stopToken, timings, onState);
    });
}

void MailStore::stopTeamEventStream()
{
    if (!teamEventsTask_.joinable())
        return;
    // The stream ends its connection as soon as it sees the stop.
    teamEventsTask_.request_stop();
    teamEventsTask_.join();
}

}  // namespace kaplo
