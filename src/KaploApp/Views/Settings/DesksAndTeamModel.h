#pragma once

#include "Sync/TeamAPIRecords.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace kaplo {

class MailStore;

// The three modes of the team-server form; each one's title is its segment's and its button's text.
enum class TeamAuthMode {
    createAdmin,  // "Create Team"
    joinInvite,  // "Join w/ Invite"
    signIn,  // "Sign In"
};
[[nodiscard]] QString title(TeamAuthMode mode);

// Which request the form's button sends.
enum class TeamAuthSituation { create, join, signIn, resetRequest, reset };

// What the team-server form holds, as typed.
struct TeamAuthForm {
    TeamAuthMode mode = TeamAuthMode::createAdmin;
    QString serverURL {};
    QString teamName {};
    QString userName {};
    QString userEmail {};
    QString password {};
    QString inviteCodeInput {};
    // The forgot-password steps of "Sign In": the code is asked for, then sent with a new password.
    bool showForgotPassword = false;
    QString resetCode {};
    bool resetCodeSent = false;
    bool isBusy = false;
};

// The form's pure rules: what it shows and when its button may send.
namespace teamAuthForm {
constexpr qsizetype minimumPasswordLength = 8;
[[nodiscard]] TeamAuthSituation situation(const TeamAuthForm& form);
// "Create Team", "Join w/ Invite", "Sign In", "Send Reset Code" or "Reset & Sign In".
[[nodiscard]] QString primaryTitle(const TeamAuthForm& form);
[[nodiscard]] QString passwordLabel(const TeamAuthForm& form);
[[nodiscard]] bool showsNameField(const TeamAuthForm& form);
[[nodiscard]] bool showsPasswordField(const TeamAuthForm& form);
[[nodiscard]] bool showsResetCodeField(const TeamAuthForm& form);
// "Forgot Password?" or "Back to Sign In"; shown in the sign-in mode only.
[[nodiscard]] QString linkTitle(const TeamAuthForm& form);
// An e-mail as typed (spaces count), and a password of 8 characters or more except when only a
// reset code is asked for; the reset itself also needs the code.
[[nodiscard]] bool canSubmit(const TeamAuthForm& form);
}  // namespace teamAuthForm

// The state of the "Desks & Team" tab and its requests, apart from the widgets: the team-server form,
// the local roster's add form and the invite form. Requests go through the store. A request's reply
// reaches this model only while it lives (the settings window may close first); the store's own steps
// (storing the session, merging the team) run to their end either way.
class DesksAndTeamModel final : public QObject {
    Q_OBJECT
public:
    // The initial server field is the address last sent to, else the default server.
    explicit DesksAndTeamModel(MailStore& store, QObject* parent = nullptr);

    [[nodiscard]] const TeamAuthForm& form() const { return m_form; }
    [[nodiscard]] const std::optional<QString>& authError() const { return m_authError; }
    [[nodiscard]] const std::optional<QString>& authInfo() const { return m_authInfo; }

    void setMode(TeamAuthMode mode);
    void setServerURL(const QString& text);
    void setTeamName(const QString& text);
    void setUserName(const QString& text);
    void setUserEmail(const QString& text);
    void setPassword(const QString& text);
    void setInviteCode(const QString& text);
    void setResetCode(const QString& text);
    // "Forgot Password?" / "Back to Sign In".
    void toggleForgotPassword();

    // Asks whether a password may go to the host of an unfamiliar server.
    using ServerConfirmation = std::function<bool(const QString& host)>;
    // Sends the form's request. An address the team client would refuse is named in the error line and
    // nothing is sent; an unfamiliar one is sent only once `confirm` agrees. The address is remembered
    // as typed before the request, whatever its outcome.
    void runTeamAuth(const ServerConfirmation& confirm);

    // The local roster's add form.
    [[nodiscard]] const QString& newMemberName() const { return m_newMemberName; }
    [[nodiscard]] const QString& newMemberEmail() const { return m_newMemberEmail; }
    void setNewMemberName(const QString& text);
    void setNewMemberEmail(const QString& text);
    [[nodiscard]] bool canAddMember() const;
    // Adds the typed member to the active desk; both fields are emptied at once.
    void addMember();

    // The invite form, for the active desk.
    [[nodiscard]] const QString& inviteEmail() const { return m_inviteEmail; }
    [[nodiscard]] const QString& inviteName() const { return m_inviteName; }
    [[nodiscard]] TeamRole inviteRole() const { return m_inviteRole; }
    [[nodiscard]] const std::optional<QString>& inviteError() const { return m_inviteError; }
    [[nodiscard]] const std::optional<TeamInvite>& latestCreatedInvite() const
    {
        return m_latestCreatedInvite;
    }
    void setInviteEmail(const QString& text);
    void setInviteName(const QString& text);
    void setInviteRole(TeamRole role);
    [[nodiscard]] bool canInvite() const;
    void sendInvite();

Q_SIGNALS:
    void changed();

private:
    // The request of the form's situation, on the store; a session it yields is adopted there.
    static QCoro::Task<> sendTeamAuth(MailStore& store, QPointer<DesksAndTeamModel> model, TeamAuthForm form);
    static QCoro::Task<> sendInviteRequest(
        MailStore& store, QPointer<DesksAndTeamModel> model, QString email, QString name, TeamRole role);
    template <typename Value> void assign(Value& field, const Value& value);

    MailStore& m_store;
    TeamAuthForm m_form;
    std::optional<QString> m_authError;
    std::optional<QString> m_authInfo;
    QString m_newMemberName;
    QString m_newMemberEmail;
    QString m_inviteEmail;
    QString m_inviteName;
    TeamRole m_inviteRole = TeamRole::member;
    bool m_isInviting = false;
    std::optional<QString> m_inviteError;
    std::optional<TeamInvite> m_latestCreatedInvite;
};

}  // namespace kaplo
