#pragma once

#include "State/MailStore.h"

#include <QAbstractButton>
#include <QColor>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kaplo {

// How the user starts: alone, or with a team (a new one, one they were invited to, or their existing
// account on a team server).
enum class SetupChoice {
    solo,  // "solo"
    createTeam,  // "createTeam"
    joinTeam,  // "joinTeam"
    signIn,  // "signIn"
};

[[nodiscard]] QString toString(SetupChoice choice);
template <> QList<SetupChoice> allCases<SetupChoice>();

// The team form's five modes; none for `solo`, which shows no form.
enum class TeamFormMode { create, join, signIn, resetRequest, resetCompletion };

// What the welcome sheet holds for its team form. Every field goes to the server as typed; only the
// server address is trimmed.
struct WelcomeTeamForm {
    SetupChoice choice = SetupChoice::solo;
    QString serverURL {};
    QString name {};
    QString email {};
    QString password {};
    QString orgName {};
    QString inviteCode {};
    bool showForgotPassword = false;
    QString resetCode {};
    bool resetCodeSent = false;
    bool isBusy = false;

    [[nodiscard]] std::optional<TeamFormMode> mode() const;

    bool operator==(const WelcomeTeamForm&) const = default;
};

// "Create a Team Workspace (Admin)", "Join Existing Team with Invite Code", "Sign In to Team
// Workspace", "Reset Password"; empty for solo.
[[nodiscard]] QString teamHeaderLabel(const WelcomeTeamForm& form);
// "Connecting…" while busy, else the mode's action ("Continue" for solo).
[[nodiscard]] QString primaryTeamButtonTitle(const WelcomeTeamForm& form);
// Whether the form holds what its mode's request needs: an e-mail address and a server (trimmed), and
// by mode a name (trimmed), a password of 8 characters or more as typed, an invite code (trimmed) or a
// reset code (as typed).
[[nodiscard]] bool canSubmitTeamForm(const WelcomeTeamForm& form);

// One of the welcome sheet's three choice cards: an icon tile, a title and a subtitle on a rounded face,
// tinted in the card's colour while selected (checked).
class ChoiceCard final : public QAbstractButton {
    Q_OBJECT
public:
    ChoiceCard(SetupChoice choice, const QString& title, QString subtitle, QString symbol, QColor color,
        QWidget* parent = nullptr);

    [[nodiscard]] SetupChoice choice() const { return m_choice; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SetupChoice m_choice;
    QString m_subtitle;
    QString m_symbol;
    QColor m_color;
};

// The first-run welcome sheet: a header, three choice cards, and below them the solo panel (which leads
// on to the account sheet) or the team form for creating, joining or signing in to a team, with a
// two-step password reset. A team request goes through the store; a server the user has not used
// before is confirmed first by its host, and an invite link's server waits in the sheet until the user
// trusts or ignores it.
//
// Closing marks onboarding complete: "Connect Email Account…", "Skip for Now" (also Escape in the team
// form, the close button and Alt+F4), or a successful team request. A request outlives the sheet: its
// session steps and the store's onboarding steps run whatever happened to the sheet, and only the
// sheet that sent it closes. Main thread only.
class WelcomeOnboardingDialog final : public QDialog {
    Q_OBJECT
public:
    explicit WelcomeOnboardingDialog(MailStore& store, QWidget* parent = nullptr);

    [[nodiscard]] const WelcomeTeamForm& form() const { return m_form; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    [[nodiscard]] const std::optional<QString>& infoMessage() const { return m_infoMessage; }
    // The host awaiting the user's word before a request is sent to it; none when nothing waits.
    [[nodiscard]] const std::optional<QString>& serverAwaitingConfirmation() const
    {
        return m_serverAwaitingConfirmation;
    }

    void selectChoice(SetupChoice choice);
    void connectEmailAccount();
    void skipForNow();
    // Sends the form's request, or first asks the user to confirm an unfamiliar server.
    void submitTeamForm();

    void reject() override;
    void done(int result) override;

Q_SIGNALS:
    // A team request has ended, whichever way (also after a successful one closed the sheet).
    void teamActionEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildSoloPanel();
    QWidget* buildTeamForm();
    QWidget* buildConfirmationStrip(QLabel*& text, const QString& confirmTitle, const QString& ignoreTitle,
        QPushButton*& confirm, QPushButton*& ignore);
    void applyPendingInvite();
    void sendTeamRequest();
    // Lays out the grid of the current mode and shows every part of the sheet as the state stands.
    void refresh();
    // Gives the focus back to the control the user sent the request from.
    void restoreFocusAfterRequest();
    void layoutTeamGrid(TeamFormMode mode);
    void showPanel(QWidget* panel);
    // The sheet's height follows its content, at its fixed width.
    void fitHeight();
    static QCoro::Task<> runTeamAction(
        MailStore& store, QPointer<WelcomeOnboardingDialog> sheet, WelcomeTeamForm form, QString serverURL);
    static void finishTeamOnboarding(MailStore& store, const QPointer<WelcomeOnboardingDialog>& sheet);

    MailStore& m_store;
    WelcomeTeamForm m_form;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_infoMessage;
    std::optional<QString> m_serverAwaitingConfirmation;
    bool m_appeared = false;
    std::optional<TeamFormMode> m_laidOutMode;
    QPointer<QWidget> m_focusBeforeRequest;
    // The sheet is closing through done(): its close event is not the user's "Skip for Now".
    bool m_isFinishing = false;

    QList<ChoiceCard*> m_cards;
    QWidget* m_soloPanel = nullptr;
    QWidget* m_teamPanel = nullptr;
    QPushButton* m_connectEmail = nullptr;
    QWidget* m_inviteServerStrip = nullptr;
    QLabel* m_inviteServerText = nullptr;
    QPushButton* m_trustServer = nullptr;
    QPushButton* m_ignoreServer = nullptr;
    // What the strip says once the user answered about the invite link's server.
    std::optional<QString> m_inviteServerAnswer;
    QLabel* m_teamHeader = nullptr;
    QPushButton* m_registeredSignIn = nullptr;
    QGridLayout* m_grid = nullptr;
    QLabel* m_workEmailLabel = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_orgName = nullptr;
    QLineEdit* m_inviteCode = nullptr;
    QLineEdit* m_serverURL = nullptr;
    QLineEdit* m_resetCode = nullptr;
    QLineEdit* m_newPassword = nullptr;
    QWidget* m_serverStrip = nullptr;
    QLabel* m_serverStripText = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_info = nullptr;
    QPushButton* m_forgotPassword = nullptr;
    QPushButton* m_skip = nullptr;
    QPushButton* m_primary = nullptr;
};

}  // namespace kaplo
