#pragma once

#include "AttemptLimiter.h"
#include "MailRelay.h"
#include "SnapshotCache.h"
#include "TeamAccess.h"
#include "TeamCrypto.h"
#include "TeamStore.h"

#include <QByteArray>
#include <QList>
#include <QString>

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
};

// The signed-in user behind a token, as far as access is concerned.
struct TeamViewer {
    QString userID;
    QString orgID;
    TeamRole role = TeamRole::member;
    std::optional<QList<QString>> deskIDs;  // none: every desk of the team
};

class TeamService {
public:
    TeamService(TeamStore& store, const SecretBox& secrets, TeamServiceOptions options);

    // Never throws: every failure is a reply with an "error" text.
    [[nodiscard]] TeamReply handle(const TeamRequest& request);
    // The reply to a call the store failed, also when its changes could not be committed.
    [[nodiscard]] static TeamReply storeFailure();
    // The reply to a call whose token does not hold, or no longer does.
    [[nodiscard]] static TeamReply sessionEnded();

    // The viewer an event stream serves, or none for a token that does not hold.
    [[nodiscard]] std::optional<TeamViewer> viewerForToken(const QString& token);
    [[nodiscard]] static bool reaches(const TeamViewer& viewer, const TeamChange& change);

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

private:
    TeamReply dispatch(const TeamRoute& route, const QString& id, const TeamRequest& request);
    TeamReply dispatchSignedIn(
        const TeamRoute& route, const QString& id, const TeamRequest& request, const TeamViewer& viewer);

    TeamReply registerAccount(const TeamRequest& request);
    TeamReply login(const TeamRequest& request);
    TeamReply forgotPassword(const TeamRequest& request);
    TeamReply resetPassword(const TeamRequest& request);
    TeamReply signedIn(const StoredUser& user);

    TeamReply health();
    TeamReply fetchSync(const TeamViewer& viewer);
    QByteArray buildSnapshot(const TeamViewer& viewer);
    TeamReply createInvite(const TeamViewer& viewer, const QByteArray& body);
    TeamReply listInvites(const TeamViewer& viewer);
    TeamReply removeMember(const TeamViewer& viewer, const QString& memberID);
    TeamReply updateMemberRole(const TeamViewer& viewer, const QString& memberID, const QByteArray& body);

    TeamReply upsert(const TeamViewer& viewer, TeamCall call, const QString& id, const QByteArray& body);
    TeamReply remove(const TeamViewer& viewer, TeamCall call, const QString& id);

    [[nodiscard]] TeamViewer viewerOf(const StoredUser& user) const;
    void requireDesk(const TeamViewer& viewer, const QString& deskID);
    // Attempts counted per e-mail address and per client address, so that neither one address tried from
    // many places nor many addresses tried from one place get far.
    struct AttemptLimits {
        AttemptLimiter byEmail;
        AttemptLimiter byClient;
        void require(const QString& email, const QString& clientAddress, double now);
        void count(const QString& email, const QString& clientAddress, double now);
    };
    [[nodiscard]] TeamInvite withLinks(TeamInvite invite) const;

    TeamStore& store_;
    const SecretBox& secrets_;
    TeamServiceOptions options_;
    AttemptLimits failedSignIns_;
    AttemptLimits resetRequests_;
    AttemptLimits failedResets_;
    AttemptLimits registrations_;
    SnapshotCache snapshots_;
    qsizetype lastSnapshotBytes_ = 0;
};

}  // namespace kaplo::teamserver
