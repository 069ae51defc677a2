#pragma once

#include "State/MailStore.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace kaplo {

class KeyedRowList;

// The settings window's "Workspaces & Trays" tab: the workspaces beside the active desk's trays, each
// with an add button over a list whose rows edit and delete. It keeps no state: add and edit set the
// store's sheet flags and editing targets (the main window presents the sheets), deletes go straight to
// the store without asking, and a system tray shows "Built-in" in place of its delete button. Both
// columns follow the store while the window is open, the trays column the active desk too. Main thread
// only.
class WorkspacesAndTraysTab final : public QWidget {
    Q_OBJECT
public:
    // `raiseMainWindow` is called before a sheet is asked for, so that the main window, which presents
    // it, is seen.
    explicit WorkspacesAndTraysTab(
        MailStore& store, std::function<void()> raiseMainWindow = {}, QWidget* parent = nullptr);

    [[nodiscard]] KeyedRowList& workspaceList() const { return *m_workspaceList; }
    [[nodiscard]] KeyedRowList& trayList() const { return *m_trayList; }
    [[nodiscard]] QLabel& trayTitle() const { return *m_trayTitle; }
    [[nodiscard]] QPushButton& addWorkspaceButton() const { return *m_addWorkspace; }
    [[nodiscard]] QPushButton& addTrayButton() const { return *m_addTray; }

private:
    // Raises the main window, then lets `ask` set the store's sheet flag or editing target.
    void askForSheet(const std::function<void(MailStore&)>& ask);
    void showWorkspaces();
    void showTrays();
    void showTrayTitle();
    [[nodiscard]] QWidget* workspaceRow(const BusinessWorkspace& workspace);
    [[nodiscard]] QWidget* trayRow(const DeskTray& tray);

    MailStore& m_store;
    std::function<void()> m_raiseMainWindow;
    QPushButton* m_addWorkspace = nullptr;
    QPushButton* m_addTray = nullptr;
    QLabel* m_trayTitle = nullptr;
    KeyedRowList* m_workspaceList = nullptr;
    KeyedRowList* m_trayList = nullptr;
};

}  // namespace kaplo
