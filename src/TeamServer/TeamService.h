#pragma once

#include "AttemptLimiter.h"
#include "MailRelay.h"
#include "SnapshotCache.h"
#include "TeamAccess.h"
#include "TeamCrypto.h"
#include "TeamStore.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

// The calls of the team API, free of HTTP: a request comes in as its method, target, bearer token and
// body, and leaves as a status, a JSON body and the change that connected event streams should hear of.

namespace kaplo::teamserver {

struct TeamServiceOptions {
    // Lets anyone start a new team; otherwise only the first team may register without a code.
    bool openRegistration = false;
    // The address clients reach this server at, put into invite links.
    QString publicURL;
    // Invites and reset codes go out by mail; without a relay an admin hands them over.
    bool mailRelay = false;
    SnapshotCache::Limits snapshotCache {};
};

struct TeamRequest {
    QByteArray method;
    QByteArray target;
    std::optional<QString> bearerToken;
    QByteArray body;
    QString clientAddress;
};

// A committed change, for the event streams of those whose snapshot it touches.
struct TeamChange {
    QString orgID;
    QString event;  // the event's name
    QList<QString> deskIDs;  // the desks it touches; empty: the whole team
    bool adminsOnly = false;
    bool sessionsEnded = false;  // some tokens of the team no longer hold
};

// A change as the processes of one server on one database tell each other of it, with the process it
// comes from.
struct ChangeNotice {
    QString origin;
    TeamChange change;
};
[[nodiscard]] QByteArray encodeChangeNotice(const ChangeNotice& notice);
// None for a notice that cannot be read.
[[nodiscard]] std::optional<ChangeNotice> decodeChangeNotice(const QByteArray& text);

struct TeamReply {
    int status = 200;
    QByteArray body;
    std::optional<TeamChange> change;
    // A mail to send before replying; the reply's body then comes from `bodyAfterMail`, told whether the
    // relay took the mail.
    std::optional<OutgoingMail> mail;
    std::function<QByteArray(bool emailSent)> bodyAfterMail;
    // A snapshot's reply: the snapshot, shared with the cache; `built` when it was built for this reply
    // rather than found kept.
    std::shared_ptr<const Snapshot> snapshot = nullptr;
    bool built = false;
    QString orgID {};  // the team the call acted for, when there is one
    // Password work to do before replying, away from the connections' thread; the reply then comes from
    // `afterPasswordWork`, given the work's result, in a commit group of its own.
    std::optional<PasswordWork> passwordWork = std::nullopt;
    std::function<TeamReply(const PasswordResult& result)> afterPasswordWork = nullptr;
    // The build of a snapshot that is not kept, to run away from the connections' thread (where only it
    // reads the store that `buildSnapshotsFrom` gave); it returns the reply.
    std::function<TeamReply()> buildSnapshot = nullptr;
    // For a refusal that a later try may overcome: the seconds to wait first.
    std::optional<int> retryAfterSeconds = std::nullopt;
};

// The signed-in user behind a token, as far as access is concerned.
struct TeamViewer {
    QString userID;
    QString orgID;
    TeamRole role = TeamRole::member;
    std::optional<QList<QString>> deskIDs;  // none: every desk of the team
};

// The viewers behind the tokens of one team that still hold, read together.
class TokenViewers {
public:
    explicit TokenViewers(QHash<QByteArray, TeamViewer> byTokenHash)
        : byTokenHash_(std::move(byTokenHash))
    {
    }
    [[nodiscard]] std::optional<TeamViewer> find(const QString& token) const;

private:
    QHash<QByteArray, TeamViewer> byTokenHash_;
};

class TeamService {
public:
    // Hashes the invite codes that an older server kept in the clear.
    TeamService(TeamStore& store, const SecretBox& secrets, TeamServiceOptions options);

    // Never throws: every failure is a reply with an "error" text. `handle` does the password work of a
    // call at once; `begin` leaves it in the reply, for the caller to do elsewhere and hand to `finish`.
    [[nodiscard]] TeamReply handle(const TeamRequest& request);
    [[nodiscard]] TeamReply begin(const TeamRequest& request);
    [[nodiscard]] static TeamReply finish(const TeamReply& begun, const PasswordResult& result);
    // The reply to a call the store failed, also when its changes could not be committed.
    [[nodiscard]] static TeamReply storeFailure();
    // The reply to a call that found too many others waiting for password work.
    [[nodiscard]] static TeamReply busy();
    // The reply to a call whose token does not hold, or no longer does.
    [[nodiscard]] static TeamReply sessionEnded();

    // The viewer an event stream serves, or none for a token that does not hold.
    [[nodiscard]] std::optional<TeamViewer> viewerForToken(const QString& token);
    // The same for every token of a team at once: for the team's event streams after its sessions changed.
    [[nodiscard]] TokenViewers viewersOfTeam(const QString& orgID);
    [[nodiscard]] static bool reaches(const TeamViewer& viewer, const TeamChange& change);

    // From now on snapshots are built from `reader`, a connection of their own that only the thread which
    // runs the replies' `buildSnapshot` uses: they then show committed changes only, and a large team's
    // build keeps no other call waiting.
    void buildSnapshotsFrom(TeamStore& reader);

    // Drops the kept snapshots that a change touches; to be called before any stream hears of the
    // change, so that a refetch on its event builds afresh.
    void forgetSnapshots(const TeamChange& change);
    // A snapshot is kept as soon as it is built, so that the members who refetch together share one
    // build, though it may show changes of calls committed in the same group; when such a group could
    // not be committed, every kept snapshot goes.
    void forgetSnapshotsAfterFailedCommit();

    // Admin commands: a fresh reset code for the user of `email` (none when there is no such user), and a
    // one-time code that lets a new team register.
    [[nodiscard]] std::optional<QString> issueResetCode(const QString& email);
    [[nodiscard]] QString issueTeamCode();
    // Admin command: forgets the counted attempts of an e-mail or client address, alone and in pairs;
    // returns how many counts there were.
    int forgetAttemptsOf(const QString& address);

private:
    TeamReply dispatch(const TeamRoute& route, const QString& id, const TeamRequest& request);
    TeamReply dispatchSignedIn(
        const TeamRoute& route, const QString& id, const TeamRequest& request, const TeamViewer& viewer);

    TeamReply registerAccount(const TeamRequest& request);
    TeamReply login(const TeamRequest& request);
    TeamReply forgotPassword(const TeamRequest& request);
    TeamReply resetPassword(const TeamRequest& request);
    TeamReply signedIn(const StoredUser& user);
    TeamReply signInChecked(const StoredUser& checked, const QString& email, const QString& clientAddress,
        const PasswordResult& result);
    TeamReply registerChecked(const StoredUser& user, const std::optional<QString>& inviteCode,
        const std::optional<QString>& orgName, const PasswordResult& result);
    TeamReply resetChecked(const StoredUser& user, const StoredResetCode& code, const QString& email,
        const QString& clientAddress, const PasswordResult& result);

    TeamReply health();
    TeamReply fetchSync(const TeamViewer& viewer);
    QByteArray buildSnapshot(TeamStore& from, const TeamViewer& viewer);
    TeamReply snapshotReply(std::shared_ptr<const Snapshot> snapshot, bool built, const QString& orgID) const;
    TeamReply createInvite(const TeamViewer& viewer, const QByteArray& body);
    TeamReply listInvites(const TeamViewer& viewer);
    TeamReply removeMember(const TeamViewer& viewer, const QString& memberID);
    TeamReply updateMemberRole(const TeamViewer& viewer, const QString& memberID, const QByteArray& body);

    TeamReply upsert(const TeamViewer& viewer, TeamCall call, const QString& id, const QByteArray& body);
    TeamReply remove(const TeamViewer& viewer, TeamCall call, const QString& id);

    [[nodiscard]] TeamViewer viewerOf(const StoredUser& user) const;
    void requireDesk(const TeamViewer& viewer, const QString& deskID);
    void requireRoomOnDesk(const TeamViewer& viewer, RecordKind kind, const QString& deskID);
    // Attempts counted per client address and per e-mail address tried from it: a client that guesses
    // is slowed down, and the owner of the address, trying from elsewhere, is not.
    struct AttemptLimits {
        AttemptLimiter byClient;
        AttemptLimiter byPair;
        // Counts the try, or throws the refusal that says how long to wait.
        void take(const QString& email, const QString& clientAddress, double now);
        // After a success: the pair's count goes, and the client's try is taken back.
        void succeeded(const QString& email, const QString& clientAddress, double now);
    };
    [[nodiscard]] TeamInvite withLinks(TeamInvite invite) const;

    TeamStore& store_;
    const SecretBox& secrets_;
    TeamServiceOptions options_;
    // Checked in place of a password hash for an address that has no account, so that the reply takes
    // as long as for one that has.
    QByteArray dummyHash_;
    AttemptLimits signIns_;
    AttemptLimits resetRequests_;
    // The requests for codes sent to one e-mail address, wherever they come from: a guard for its mailbox.
    AttemptLimiter resetMails_;
    AttemptLimits resetTries_;
    // The tries at one user's reset code; a fresh code starts afresh.
    AttemptLimiter codeTries_;
    AttemptLimits registrations_;
    SnapshotCache snapshots_;
    TeamStore* snapshotReader_ = nullptr;
    std::atomic<qsizetype> lastSnapshotBytes_ = 0;
};

}  // namespace kaplo::teamserver
