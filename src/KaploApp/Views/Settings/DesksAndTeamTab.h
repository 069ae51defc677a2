#pragma once

#include <QWidget>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QComboBox;
class QStackedWidget;

namespace kaplo {

class DesksAndTeamModel;
class DisclosureSection;
class KeyedRowList;
class LinkButton;
struct SettingsContext;

// The "Desks & Team" tab: the team-server section on top (the sign-in form while signed out, who is
// signed in where otherwise); beneath it the desks with their add, edit and delete controls, and the
// active desk's local roster or, signed in, the team's members with the invite form. Desk sheets open
// over the main window through the store. The state lives in a DesksAndTeamModel.
class DesksAndTeamTab final : public QWidget {
    Q_OBJECT
public:
    explicit DesksAndTeamTab(SettingsContext& context, QWidget* parent = nullptr);

    [[nodiscard]] DesksAndTeamModel& model() const { return *m_model; }

private:
    QWidget* buildTeamSection();
    QWidget* buildSignInForm();
    QWidget* buildSignedInRow();
    QWidget* buildDesksColumn();
    QWidget* buildMembersColumn();
    QWidget* buildRoster();
    // Adds the roster form's teammate (its button or Return in either field).
    void addMember();
    QWidget* buildTeamMembers();
    void showForm();
    void showSession();
    void showDesks();
    void showRoster();
    void showRosterForm();
    void showTeamMembers();
    void showInviteForm();

    SettingsContext& m_context;
    DesksAndTeamModel* m_model;

    QStackedWidget* m_teamSection = nullptr;
    DisclosureSection* m_signIn = nullptr;
    QButtonGroup* m_modes = nullptr;
    QLineEdit* m_server = nullptr;
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_userEmail = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_teamName = nullptr;
    QLineEdit* m_inviteCode = nullptr;
    QLineEdit* m_resetCode = nullptr;
    LinkButton* m_forgot = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_primary = nullptr;
    QLabel* m_sessionTitle = nullptr;
    QLabel* m_sessionRole = nullptr;
    QLabel* m_sessionDetail = nullptr;
    QPushButton* m_syncNow = nullptr;

    KeyedRowList* m_desks = nullptr;
    QLabel* m_membersTitle = nullptr;
    QStackedWidget* m_membersColumn = nullptr;
    KeyedRowList* m_roster = nullptr;
    QLineEdit* m_newMemberName = nullptr;
    QLineEdit* m_newMemberEmail = nullptr;
    QPushButton* m_addMember = nullptr;
    KeyedRowList* m_teamMembers = nullptr;
    QLabel* m_inviteScope = nullptr;
    QWidget* m_inviteForm = nullptr;
    QLineEdit* m_inviteName = nullptr;
    QLineEdit* m_inviteEmail = nullptr;
    QComboBox* m_inviteRole = nullptr;
    QPushButton* m_invite = nullptr;
    QLabel* m_inviteError = nullptr;
    QWidget* m_inviteCard = nullptr;
    QLabel* m_inviteCodeShown = nullptr;
    QLabel* m_inviteSent = nullptr;
    QPushButton* m_copyLink = nullptr;
};

}  // namespace kaplo
