#pragma once

#include "Models/AccountModels.h"
#include "Models/DeskModels.h"
#include "Models/WorkflowModels.h"

#include <QList>
#include <QUuid>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace kaplo {

class AccountSettingsRow;
class DisclosureSection;
struct SettingsContext;

// The "Accounts" tab: every mail account with its sign-in badge, its servers, its desk and privacy
// pickers, "Edit…" and "Remove"; "Add Account…"; and the OAuth client identifiers the browser sign-in
// needs. The account sheet is opened only through the store (its add flag or editing target), over the
// main window, which is raised first.
//
// While a team member who is not an administrator is signed in, an account shared on its desk can be
// neither edited, removed nor re-routed here: making it private first would let a member remove it.
class AccountsSettingsTab final : public QWidget {
    Q_OBJECT
public:
    explicit AccountsSettingsTab(SettingsContext& context, QWidget* parent = nullptr);

    // The rows in the list's order.
    [[nodiscard]] QList<AccountSettingsRow*> rows() const { return m_rows; }

private:
    void showAccounts();
    void showClientIDs();
    void addAccount();
    void editAccount(const IMAPAccount& account);
    void removeAccount(const IMAPAccount& account);
    void routeAccount(const IMAPAccount& account, const QString& deskID, CorrespondenceVisibility visibility);

    SettingsContext& m_context;
    QStackedLayout* m_accountArea;
    QVBoxLayout* m_rowsLayout;
    QList<AccountSettingsRow*> m_rows;
    DisclosureSection* m_clientIDs;
    QLineEdit* m_googleClientID;
    QLineEdit* m_microsoftClientID;
};

// One account of the list: it shows the account as last drawn and reports the user's choices.
class AccountSettingsRow final : public QWidget {
    Q_OBJECT
public:
    // `belowAnother`: a divider separates it from the row above.
    explicit AccountSettingsRow(bool belowAnother, QWidget* parent = nullptr);

    // Draws the account; `desks` are the desk picker's items, `canEdit` whether the user may change it.
    void show(const IMAPAccount& account, const QList<Desk>& desks, bool canEdit);
    [[nodiscard]] const IMAPAccount& account() const { return m_account; }

Q_SIGNALS:
    void editRequested(const IMAPAccount& account);
    void removeRequested(const IMAPAccount& account);
    // Either picker changed: both pickers' current values, so that two quick changes keep both.
    void routingChosen(
        const IMAPAccount& account, const QString& deskID, CorrespondenceVisibility visibility);

private:
    void reportRouting();

    IMAPAccount m_account;
    QLabel* m_title;
    QHBoxLayout* m_badges;
    QLabel* m_caption;
    QPushButton* m_edit;
    QPushButton* m_remove;
    QComboBox* m_desk;
    QComboBox* m_privacy;
};

}  // namespace kaplo
