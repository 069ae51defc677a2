#pragma once

#include "State/MailStore.h"

#include <QMainWindow>

#include <QCoroTask>

class QLineEdit;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QVBoxLayout;

namespace kaplo {

class CelebrationOverlayBanner;
class ComposerWindows;
class MainWindowSheetsHost;
class MainWindowToolbar;
class SidebarView;
class OverlayMotion;
class UndoToastBanner;

// The main window: an error strip of the state's notices, newest first, while there are any, the sidebar
// beside the main area (the desk overview, or the list beside the reader), the undo toast and the celebration
// banner floating over the main area, the title, the toolbar with the search field, the sheets and the
// compose windows. It keeps no state of its own: it follows the store's change signals and changes the
// store only through its properties and operations.
//
// The first time the window is shown it starts the store's start-up; it never runs it again.
class MainMailWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainMailWindow(MailStore& store, QWidget* parent = nullptr);
    ~MainMailWindow() override;

    [[nodiscard]] MailStore& store() const { return m_store; }
    [[nodiscard]] QToolBar& toolbar() const { return *m_toolbar; }
    [[nodiscard]] MainWindowToolbar& mainToolbar() const { return *m_mainToolbar; }
    [[nodiscard]] QLineEdit& searchField() const { return *m_searchField; }
    [[nodiscard]] MainWindowSheetsHost& sheets() const { return *m_sheets; }
    // The compose windows the store asks for, each beside this window.
    [[nodiscard]] ComposerWindows& composers() const { return *m_composers; }
    // Whether the main area shows the desk overview rather than the list and the reader.
    [[nodiscard]] bool showsDashboard() const;
    [[nodiscard]] QWidget& errorStrip() const { return *m_errorStrip; }
    // The notices' rows, newest first; each holds its text and its "Dismiss" button.
    [[nodiscard]] const QList<QWidget*>& noticeRows() const { return m_noticeRows; }
    [[nodiscard]] UndoToastBanner& undoToast() const { return *m_undoToast; }
    [[nodiscard]] CelebrationOverlayBanner& celebration() const { return *m_celebration; }
    [[nodiscard]] bool hasStartedBootstrap() const { return m_bootstrapStarted; }

Q_SIGNALS:
    // The user asked for the settings window (the sidebar's "Settings…", the desk menu's "Manage
    // Desks & Team…").
    void settingsRequested();
    // The start-up of the first show has loaded the first view; it may still be syncing the accounts.
    void firstViewLoaded();
    // The start-up of the first show has ended.
    void bootstrapFinished();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* buildErrorStrip();
    QWidget* buildNoticeRow(const MailStore::Notice& notice);
    QWidget* buildMainArea();
    void buildToolbar();
    void followStore();
    void showNotices();
    void showContent();
    void showTitle();
    void showSearchText();
    void showUndoToast();
    void showCelebration();
    void placeOverlays();
    [[nodiscard]] QList<QWidget*> tabStops() const;
    QCoro::Task<> bootstrap();
    void announceFirstView();

    MailStore& m_store;
    QToolBar* m_toolbar = nullptr;
    MainWindowToolbar* m_mainToolbar = nullptr;
    QLineEdit* m_searchField = nullptr;
    QWidget* m_errorStrip = nullptr;
    QVBoxLayout* m_noticeColumn = nullptr;
    QList<QWidget*> m_noticeRows;
    // Heard, not seen: tells a screen reader that new mail came, once a sync.
    QWidget* m_mailNews = nullptr;
    SidebarView* m_sidebar = nullptr;
    QWidget* m_mainArea = nullptr;
    QStackedWidget* m_content = nullptr;
    QWidget* m_dashboard = nullptr;
    QSplitter* m_listAndReader = nullptr;
    QWidget* m_list = nullptr;
    QWidget* m_reader = nullptr;
    UndoToastBanner* m_undoToast = nullptr;
    CelebrationOverlayBanner* m_celebration = nullptr;
    OverlayMotion* m_toastMotion = nullptr;
    OverlayMotion* m_celebrationMotion = nullptr;
    MainWindowSheetsHost* m_sheets = nullptr;
    ComposerWindows* m_composers = nullptr;
    bool m_bootstrapStarted = false;
    bool m_firstViewLoaded = false;
};

}  // namespace kaplo
