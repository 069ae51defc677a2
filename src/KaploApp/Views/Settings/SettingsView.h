#pragma once

#include "Views/Settings/SettingsControls.h"

#include <QWidget>

#include <functional>
#include <memory>

class QTabWidget;

namespace kaplo {

class MailStore;

// What the application gives the settings window beside the store. Left empty, the dialogs are the
// desktop's and raising the main window does nothing.
struct SettingsServices {
    std::shared_ptr<FileDialogs> fileDialogs {};
    std::shared_ptr<Confirmations> confirmations {};
    // Brings the main window to the front, so that a sheet it presents for the settings is seen.
    std::function<void()> raiseMainWindow {};
};

// What every settings tab is built with. It lives as long as the window, so a tab may keep references
// into it.
struct SettingsContext {
    MailStore& store;
    FileDialogs& fileDialogs;
    Confirmations& confirmations;
    // Call before setting a sheet flag or editing target of the store: the main window presents the
    // sheet over itself, which may lie behind the settings window.
    std::function<void()> raiseMainWindow;
};

// The settings window: a top-level window whose content, fixed at 820 by 590, is the six tabs
// "Accounts", "Desks & Team", "Workspaces & Trays", "Signatures", "Rules" and "Reading & Alerts". It
// works only through the store. Without a store (the cache failed to open at start-up) it is empty.
//
// The application keeps one at a time: closing it deletes it, and the next opening builds it anew with
// every tab in its initial state. Ctrl+W closes it.
class SettingsWindow final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsWindow(MailStore* store, SettingsServices services = {}, QWidget* parent = nullptr);
    ~SettingsWindow() override;

    // None without a store.
    [[nodiscard]] QTabWidget* tabs() const { return m_tabs; }

private:
    void buildTabs();
    void buildTab(int index);
    // Opens the window tall enough for its tallest form where the screen has room, so that no setting
    // waits below a scroll on first sight; the user resizes it from there.
    void fitTallestForm();
    void comeBackAfterTheSheet();

    std::shared_ptr<FileDialogs> m_fileDialogs;
    std::shared_ptr<Confirmations> m_confirmations;
    std::unique_ptr<SettingsContext> m_context;
    QTabWidget* m_tabs = nullptr;
    QMetaObject::Connection m_sheetWatch;
};

}  // namespace kaplo
