#pragma once

#include "State/MailStore.h"

#include <QDateTime>
#include <QKeySequence>
#include <QObject>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QMenuBar;

namespace kaplo {

// The keys of the menu commands, Linux style: the platform's command key is Ctrl, its option and
// control keys are Alt, and where that would clash with what Linux mail programs taught their users,
// their keys win: F5 syncs, Ctrl+Shift+R replies to all, Ctrl+F goes to the search field. The
// toolbar's tooltips name the same keys.
namespace commandKeys {
inline const QKeySequence newMessage { Qt::CTRL | Qt::Key_N };
inline const QKeySequence addMailAccount { Qt::CTRL | Qt::SHIFT | Qt::Key_A };
inline const QKeySequence syncAllAccounts { Qt::Key_F5 };
inline const QKeySequence settings { Qt::CTRL | Qt::Key_Comma };
inline const QKeySequence search { Qt::CTRL | Qt::Key_F };
inline const QKeySequence quit { Qt::CTRL | Qt::Key_Q };
inline const QKeySequence reception { Qt::CTRL | Qt::Key_1 };
inline const QKeySequence myDeskOverview { Qt::CTRL | Qt::Key_2 };
inline const QKeySequence filingCabinet { Qt::CTRL | Qt::Key_3 };
inline const QKeySequence endDayReview { Qt::CTRL | Qt::SHIFT | Qt::Key_D };
inline const QKeySequence reply { Qt::CTRL | Qt::Key_R };
inline const QKeySequence replyAll { Qt::CTRL | Qt::SHIFT | Qt::Key_R };
inline const QKeySequence forward { Qt::CTRL | Qt::SHIFT | Qt::Key_F };
inline const QKeySequence fileToCabinet { Qt::CTRL | Qt::ALT | Qt::Key_E };
inline const QKeySequence undoLastMove { Qt::CTRL | Qt::ALT | Qt::Key_Z };
// Undo as Linux users press it; a focused text field keeps it for its own typing.
inline const QKeySequence undoLastMoveAlternative { Qt::CTRL | Qt::Key_Z };
inline const QKeySequence toggleRead { Qt::CTRL | Qt::SHIFT | Qt::Key_U };
inline const QKeySequence toggleStar { Qt::CTRL | Qt::SHIFT | Qt::Key_L };
inline const QKeySequence moveToTrash { Qt::Key_Delete };
inline const QKeySequence moveToTrashAlternative { Qt::CTRL | Qt::Key_Backspace };
inline const QKeySequence viewHeaders { Qt::CTRL | Qt::ALT | Qt::Key_U };
inline const QKeySequence print { Qt::CTRL | Qt::Key_P };
inline const QKeySequence saveAsPDF { Qt::CTRL | Qt::SHIFT | Qt::Key_P };
// Alt and the digit of the desk's position, 1 to 9.
[[nodiscard]] QKeySequence switchToDesk(int position);
}  // namespace commandKeys

// A tooltip that names a menu command's keys the way the desktop writes them: "Reply (Ctrl+R)".
[[nodiscard]] QString helpWithShortcut(const QString& help, const QKeySequence& keys);
// A title as a menu or button shows it: "&" is doubled, so that it is not read as a mnemonic.
[[nodiscard]] QString literalTitle(const QString& title);

// The reminder of "Defer until Tomorrow": the same wall-clock time on the next calendar day of the
// zone `now` is in (across a daylight-saving change too), in UTC; none when there is no such time.
[[nodiscard]] std::optional<QDateTime> tomorrowAtTheSameTime(const QDateTime& now);

// What the application itself does for its menus.
struct ApplicationCommands {
    std::function<void()> openSettings {};
    std::function<void()> quit {};
    std::function<void()> showAbout {};
    std::function<void()> checkForUpdates {};
};

// The main window's menus: File (mail, setup and sync, then Settings and Quit), Navigate
// (destinations, desks, End Day), Message (the actions on the message open in the reader) and Help
// (Check for Updates, About). Titles and enabled states follow the store's signals; a disabled
// entry's keys do nothing. Every entry changes the store only through its properties and operations;
// the message entries act on a copy of the open message taken when chosen.
class KaploMenuCommands final : public QObject {
    Q_OBJECT
public:
    // `now` gives the local time for "Defer until Tomorrow"; none means the system clock.
    KaploMenuCommands(MailStore& store, QMenuBar& menuBar, ApplicationCommands application,
        std::function<QDateTime()> now = {});

    [[nodiscard]] QMenu& fileMenu() const { return *m_file; }
    [[nodiscard]] QMenu& navigateMenu() const { return *m_navigate; }
    [[nodiscard]] QMenu& messageMenu() const { return *m_message; }
    [[nodiscard]] QMenu& helpMenu() const { return *m_help; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFileMenu();
    void buildNavigateMenu();
    void buildMessageMenu();
    void buildHelpMenu();
    // An entry acting on a copy of the open message; nothing while none is open.
    QAction* addMessageEntry(
        const QString& title, const QKeySequence& keys, std::function<void(const EmailMessage&)> act);
    void showAccounts();
    void showDesks();
    void showMessage();

    MailStore& m_store;
    ApplicationCommands m_application;
    std::function<QDateTime()> m_now;
    QMenu* m_file;
    QMenu* m_navigate;
    QMenu* m_message;
    QMenu* m_help;
    QAction* m_newMessage = nullptr;
    QAction* m_syncAll = nullptr;
    // The desk entries and their separator, rebuilt with the desks.
    QList<QAction*> m_deskEntries;
    QAction* m_endDaySeparator = nullptr;
    QList<QAction*> m_messageEntries;
    QAction* m_fileToCabinet = nullptr;
    QAction* m_returnToReception = nullptr;
    QAction* m_undoLastMove = nullptr;
    QAction* m_readMark = nullptr;
    QAction* m_star = nullptr;
};

}  // namespace kaplo
