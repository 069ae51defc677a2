#include "Views/Settings/DesksAndTeamModel.h"

#include "State/CallOutcome.h"
#include "State/MailStore.h"
#include "Sync/TeamSyncClient.h"

#include <exception>

namespace kaplo {

QString title(TeamAuthMode mode)
{
    switch (mode) {
    case TeamAuthMode::createAdmin:
        return DesksAndTeamModel::tr("Create Team");
    case TeamAuthMode::joinInvite:
        return DesksAndTeamModel::tr("Join w/ Invite");
    case TeamAuthMode::signIn:
        return DesksAndTeamModel::tr("Sign In");
    }
    Q_UNREACHABLE();
}

namespace teamAuthForm {

TeamAuthSituation situation(const TeamAuthForm& form)
{
    switch (form.mode) {
    case TeamAuthMode::createAdmin:
        return TeamAuthSituation::create;
    case TeamAuthMode::joinInvite:
        return TeamAuthSituation::join;
    case TeamAuthMode::signIn:
        if (!form.showForgotPassword)
            return TeamAuthSituation::signIn;
        return form.resetCodeSent ? TeamAuthSituation::reset : TeamAuthSituation::resetRequest;
    }
    Q_UNREACHABLE();
}

QString primaryTitle(const TeamAuthForm& form)
{
    switch (situation(form)) {
    case TeamAuthSituation::resetRequest:
        return DesksAndTeamModel::tr("Send Reset Code");
    case TeamAuthSituation::reset:
        return DesksAndTeamModel::tr("Reset & Sign In");
    default:
        return title(form.mode);
    }
}

QString passwordLabel(const TeamAuthForm& form)
{
    return form.showForgotPassword ? DesksAndTeamModel::tr("New Password (8+ chars)")
                                   : DesksAndTeamModel::tr("Password (8+ chars)");
}

bool showsNameField(const TeamAuthForm& form)
{
    return form.mode != TeamAuthMode::signIn;
}

bool showsPasswordField(const TeamAuthForm& form)
{
    return situation(form) != TeamAuthSituation::resetRequest;
}

bool showsResetCodeField(const TeamAuthForm& form)
{
    return situation(form) == TeamAuthSituation::reset;
}

QString linkTitle(const TeamAuthForm& form)
{
    return form.showForgotPassword ? DesksAndTeamModel::tr("Back to Sign In")
                                   : DesksAndTeamModel::tr("Forgot Password?");
}

bool canSubmit(const TeamAuthForm& form)
{
    if (form.isBusy || form.userEmail.isEmpty())
        return false;
    switch (situation(form)) {
    case TeamAuthSituation::resetRequest:
        return true;
    case TeamAuthSituation::reset:
        return !form.resetCode.isEmpty() && form.password.size() >= minimumPasswordLength;
    default:
        return form.password.size() >= minimumPasswordLength;
    }
}

}  // namespace teamAuthForm

DesksAndTeamModel::DesksAndTeamModel(MailStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    m_form.serverURL = store.lastTeamServerURL();
}

template <typename Value> void DesksAndTeamModel::assign(Value& field, const Value& value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
}

void DesksAndTeamModel::setMode(TeamAuthMode mode)
{
    // The forgot-password steps belong to "Sign In": leaving it ends them, so that another mode's button
    // keeps its own rules.
    if (mode != TeamAuthMode::signIn) {
        m_form.showForgotPassword = false;
        m_form.resetCodeSent = false;
    }
    m_form.mode = mode;
    Q_EMIT changed();
}

void DesksAndTeamModel::setServerURL(const QString& text)
{
    assign(m_form.serverURL, text);
}

void DesksAndTeamModel::setTeamName(const QString& text)
{
    assign(m_form.teamName, text);
}

void DesksAndTeamModel::setUserName(const QString& text)
{
    assign(m_form.userName, text);
}

void DesksAndTeamModel::setUserEmail(const QString& text)
{
    assign(m_form.userEmail, text);
}

void DesksAndTeamModel::setPassword(const QString& text)
{
    assign(m_form.password, text);
}

void DesksAndTeamModel::setInviteCode(const QString& text)
{
    assign(m_form.inviteCodeInput, text);
}

void DesksAndTeamModel::setResetCode(const QString& text)
{
    assign(m_form.resetCode, text);
}

void DesksAndTeamModel::toggleForgotPassword()
{
    m_form.showForgotPassword = !m_form.showForgotPassword;
    m_form.resetCodeSent = false;
    m_authError.reset();
    m_authInfo.reset();
    Q_EMIT changed();
}

void DesksAndTeamModel::runTeamAuth(const ServerConfirmation& confirm)
{
    if (!teamAuthForm::canSubmit(m_form))
        return;
    m_authError.reset();
    m_authInfo.reset();
    // A password goes only where the user chose: an address the client would refuse is named and
    // nothing is sent; a server not used before is confirmed by its host first.
    if (!m_store.isFamiliarTeamServer(m_form.serverURL)) {
        try {
            static_cast<void>(TeamSyncClient::endpointURL(m_form.serverURL, QString()));
        } catch (const TeamSyncError& refused) {
            m_authError = refused.userMessage();
            Q_EMIT changed();
            return;
        }
        if (!confirm(MailStore::teamServerHost(m_form.serverURL))) {
            Q_EMIT changed();
            return;
        }
    }
    m_store.rememberTeamServer(m_form.serverURL);
    m_form.isBusy = true;
    Q_EMIT changed();
    sendTeamAuth(m_store, this, m_form);
}

QCoro::Task<> DesksAndTeamModel::sendTeamAuth(
    MailStore& store, QPointer<DesksAndTeamModel> model, TeamAuthForm form)
{
    const TeamAuthSituation situation = teamAuthForm::situation(form);
    std::optional<QString> failure;
    bool codeSent = false;
    try {
        switch (situation) {
        case TeamAuthSituation::create: {
            const std::optional<QString> orgName
                = form.teamName.isEmpty() ? std::nullopt : std::optional(form.teamName);
            QCoro::Task<> request = store.teamRegister(
                form.serverURL, form.userName, form.userEmail, form.password, orgName, std::nullopt);
            co_await request;
            break;
        }
        case TeamAuthSituation::join: {
            QCoro::Task<> request = store.teamRegister(form.serverURL, form.userName, form.userEmail,
                form.password, std::nullopt, form.inviteCodeInput);
            co_await request;
            break;
        }
        case TeamAuthSituation::signIn: {
            QCoro::Task<> request = store.teamLogin(form.serverURL, form.userEmail, form.password);
            co_await request;
            break;
        }
        case TeamAuthSituation::resetRequest: {
            QCoro::Task<bool> request = store.teamForgotPassword(form.serverURL, form.userEmail);
            co_await request;
            codeSent = true;
            break;
        }
        case TeamAuthSituation::reset: {
            QCoro::Task<> request
                = store.teamResetPassword(form.serverURL, form.userEmail, form.resetCode, form.password);
            co_await request;
            break;
        }
        }
    } catch (const std::exception& error) {
        failure = userMessageOf(error);
    }
    // The window may have closed meanwhile; the store has done its part all the same.
    if (!model)
        co_return;
    TeamAuthForm& shown = model->m_form;
    shown.isBusy = false;
    if (failure) {
        model->m_authError = failure;
    } else if (codeSent) {
        shown.resetCodeSent = true;
        model->m_authInfo = DesksAndTeamModel::tr("Reset code sent to %1").arg(shown.userEmail);
    } else {
        if (situation == TeamAuthSituation::reset) {
            shown.showForgotPassword = false;
            shown.resetCodeSent = false;
        }
        if (!shown.showForgotPassword)
            shown.password.clear();
    }
    Q_EMIT model->changed();
}

void DesksAndTeamModel::setNewMemberName(const QString& text)
{
    assign(m_newMemberName, text);
}

void DesksAndTeamModel::setNewMemberEmail(const QString& text)
{
    assign(m_newMemberEmail, text);
}

bool DesksAndTeamModel::canAddMember() const
{
    return !m_newMemberName.trimmed().isEmpty();
}

void DesksAndTeamModel::addMember()
{
    if (!canAddMember())
        return;
    const QString name = m_newMemberName;
    const QString email = m_newMemberEmail;
    m_newMemberName.clear();
    m_newMemberEmail.clear();
    Q_EMIT changed();
    m_store.addDeskMember(name, email);
}

void DesksAndTeamModel::setInviteEmail(const QString& text)
{
    assign(m_inviteEmail, text);
}

void DesksAndTeamModel::setInviteName(const QString& text)
{
    assign(m_inviteName, text);
}

void DesksAndTeamModel::setInviteRole(TeamRole role)
{
    assign(m_inviteRole, role);
}

bool DesksAndTeamModel::canInvite() const
{
    return !m_isInviting && !m_inviteEmail.trimmed().isEmpty();
}

void DesksAndTeamModel::sendInvite()
{
    if (!canInvite())
        return;
    m_isInviting = true;
    m_inviteError.reset();
    Q_EMIT changed();
    sendInviteRequest(m_store, this, m_inviteEmail.trimmed(), m_inviteName.trimmed(), m_inviteRole);
}

QCoro::Task<> DesksAndTeamModel::sendInviteRequest(
    MailStore& store, QPointer<DesksAndTeamModel> model, QString email, QString name, TeamRole role)
{
    std::optional<TeamInvite> created;
    std::optional<QString> failure;
    try {
        QCoro::Task<TeamInvite> request = store.teamCreateInvite(email, name, role, { store.activeDeskID() });
        created = co_await request;
    } catch (const std::exception& error) {
        failure = userMessageOf(error);
    }
    if (!model)
        co_return;
    model->m_isInviting = false;
    if (created) {
        model->m_latestCreatedInvite = created;
        model->m_inviteEmail.clear();
        model->m_inviteName.clear();
    } else {
        model->m_inviteError = failure;
    }
    Q_EMIT model->changed();
}

}  // namespace kaplo
