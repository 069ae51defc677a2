#pragma once

#include "State/MailStore.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QMainWindow;
class QWidget;

namespace kaplo {

class IMAPSyncService;
class MailDatabase;
class MainMailWindow;
class SecretStoring;

// What the application is built from. Left empty, each part is the user's own: the cache at its
// default place, the system keychain, the user's settings and desktop.
struct KaploAppSetup {
    // The cache file; empty means MailDatabase::defaultDatabasePath().
    QString databasePath {};
    // The secret store for a keychain service; none means the system keychain.
    std::function<std::shared_ptr<SecretStoring>(const QString& service)> secretStore {};
    // The store's settings and desktop services; the application fills in opening a link and raising
    // the window itself.
    std::function<MailStoreEnvironment()> environment {};
    // Ends the program's event loop; none means QCoreApplication::quit.
    std::function<void()> quit {};
    // A failure found before the application was built (the data folder's lock could not be
    // written): the application then opens nothing and shows only this text.
    std::optional<QString> startupError {};
};

// The application: it opens the mail cache, then builds the secret store, the sync service and the
// one MailStore, in that order, and the main window over them; when the cache cannot be opened (or
// its folder cannot be locked) it builds nothing else and its window shows only the start-up error. The
// outcome holds for the life of the process: there is no retry.
//
// Closing the main window quits, as Quit does, once the work that must not be cut off has ended: a
// message being sent (the window stays, with a notice, until it is out) and a flush of the outbox
// under way. With compose windows open it asks first; they close saving their drafts, and the cache's
// queue completes every write before the store is destroyed.
class KaploApp final : public QObject {
    Q_OBJECT
public:
    explicit KaploApp(KaploAppSetup setup = {}, QObject* parent = nullptr);
    ~KaploApp() override;

    // None after a failed start.
    [[nodiscard]] MailStore* store() const { return m_store.get(); }
    [[nodiscard]] const std::optional<QString>& startupError() const { return m_startupError; }
    // The main window, or the start-up error window after a failed start.
    [[nodiscard]] QMainWindow& window() const;
    // None after a failed start.
    [[nodiscard]] MainMailWindow* mainWindow() const;
    // The settings window, once opened.
    [[nodiscard]] QWidget* settingsWindow() const { return m_settingsWindow; }

    // Shows the window and brings it to the front; its first show starts the store's start-up.
    void showWindow();
    // A launch's links and the raising of the window: each link goes to the store (after a failed
    // start there is none, and links change nothing); a message file opens in a window of its own.
    void activate(const QList<QUrl>& links);
    void openSettings();
    void showAbout();
    // Quits as soon as no message is being sent and no flush of the outbox runs; with compose windows
    // open, once the user agreed to keep their drafts.
    void requestQuit();
    // The question of a quit with compose windows open; null otherwise.
    [[nodiscard]] QWidget* openMessagesQuestion() const { return m_openMessagesQuestion; }
    // Shown while quitting waits for a message being sent; null otherwise.
    [[nodiscard]] QWidget* quitNotice() const { return m_quitNotice; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public Q_SLOTS:
    // The desktop's handler of "mailto:" links inside the program: a mail link clicked in a message
    // or anywhere else opens our composer, not another mail program.
    void openMailtoLink(const QUrl& link);

Q_SIGNALS:
    // The window's first complete frame is on screen: the main window's first view is loaded, or the
    // start-up error shows.
    void firstFrameReady();

private:
    void assemble(KaploAppSetup setup);
    void buildMainWindow();
    void buildStartupErrorWindow();
    // Asks before quitting while compose windows are open, and quits once the user agrees; false when
    // none is open.
    bool askAboutOpenMessages();
    void continueQuit();
    void showQuitNotice();
    [[nodiscard]] bool isSendingMail() const;

    std::shared_ptr<MailDatabase> m_database;
    std::shared_ptr<SecretStoring> m_secrets;
    std::unique_ptr<IMAPSyncService> m_syncService;
    std::unique_ptr<MailStore> m_store;
    std::optional<QString> m_startupError;
    // Destroyed before the store it shows.
    std::unique_ptr<QMainWindow> m_window;
    QPointer<QWidget> m_settingsWindow;
    // The windows of messages opened from files; each goes when closed.
    QList<QPointer<QWidget>> m_messageFileWindows;
    QPointer<QWidget> m_quitNotice;
    QPointer<QWidget> m_openMessagesQuestion;
    std::function<void()> m_quit;
    bool m_shownOnce = false;
    bool m_quitRequested = false;
};

}  // namespace kaplo
