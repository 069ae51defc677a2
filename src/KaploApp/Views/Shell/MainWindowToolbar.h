#pragma once

#include "State/MailStore.h"

#include <QObject>

#include <optional>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;

namespace kaplo {

// Fills `menu` with the saved drafts, newest first, each opening its draft in a composer; "No Drafts",
// disabled, when there are none.
void fillDraftsMenu(QMenu& menu, MailStore& store);

// The main window's toolbar: sync, compose and the saved drafts at the leading side; the actions on
// the open message, End Day and Add Account at the trailing side. The message actions are hidden, not
// disabled, while no message is open; each act on the message the toolbar shows. Each pair such as
// Mark as Read and Mark as Unread is one action that changes its text, symbol and tooltip.
//
// The controls have no keys of their own: their tooltips name the menu commands' keys.
class MainWindowToolbar final : public QObject {
    Q_OBJECT
public:
    // Appends both groups to `toolbar`, with a spacer between them.
    MainWindowToolbar(MailStore& store, QToolBar& toolbar);

    [[nodiscard]] QAction& sync() const { return *m_sync; }
    [[nodiscard]] QAction& compose() const { return *m_compose; }
    [[nodiscard]] QToolButton& drafts() const { return *m_drafts; }
    [[nodiscard]] QAction& reply() const { return *m_reply; }
    [[nodiscard]] QAction& fileOrRestore() const { return *m_fileOrRestore; }
    [[nodiscard]] QAction& readMark() const { return *m_readMark; }
    [[nodiscard]] QAction& star() const { return *m_star; }
    [[nodiscard]] QAction& trash() const { return *m_trash; }
    [[nodiscard]] QAction& endDay() const { return *m_endDay; }
    [[nodiscard]] QAction& addAccount() const { return *m_addAccount; }

private:
    QAction* addButton(const QString& title, const QString& symbol, const QString& help);
    void showAccounts();
    void showDrafts();
    void showMessage();
    MailStore& m_store;
    QToolBar& m_toolbar;
    // The message the toolbar shows, as it showed it; the message actions act on it.
    std::optional<EmailMessage> m_message;
    QAction* m_sync;
    QAction* m_compose;
    QToolButton* m_drafts;
    QMenu* m_draftsMenu;
    QAction* m_draftsAction;
    QAction* m_reply;
    QAction* m_fileOrRestore;
    QAction* m_readMark;
    QAction* m_star;
    QAction* m_trash;
    QAction* m_endDay;
    QAction* m_addAccount;
};

}  // namespace kaplo
