#pragma once

#include "Models/AccountModels.h"
#include "Models/DeskModels.h"
#include "Models/FolderModels.h"
#include "State/SidebarDestination.h"

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QListView;
class QDropEvent;
class QMenu;

namespace kaplo {

class DeskSwitcherButton;
class DynamicStateSymbolIcon;
class MailStore;

// One line of the sidebar's list.
struct SidebarEntry {
    enum class Kind {
        header,  // a section title; not selectable
        place,  // a destination with its state icon and count
        button,  // runs an action; not selectable
    };
    enum class Action { none, addTray, endDay, settings, drafts, toggleAccount };

    Kind kind = Kind::place;
    QString title {};
    // The state icon's base symbol for a place, the plain symbol for a button.
    QString symbol {};
    qint64 activeCount = 0;
    qint64 totalCount = 0;
    QColor color {};
    // Shown as a capsule when above 0.
    qint64 badge = 0;
    std::optional<SidebarDestination> destination {};
    std::optional<DeskTray> tray {};
    Action action = Action::none;
    // How far the line stands in: a folder under its account, a subfolder under its parent.
    int depth = 0;
    // The account of an account's line, whose folders it shows or hides.
    std::optional<QUuid> accountID {};
    // Whether an account's line shows its folders.
    bool isOpen = false;

    bool operator==(const SidebarEntry&) const = default;
};

// The sidebar's lines for a dashboard snapshot: Reception; "My Desk" with the overview, one line per
// tray and "Add Tray"; the Filing Cabinet; the lines of `mailboxes`; "Day & Settings" with "End Day"
// and "Settings…".
class SidebarModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { EntryRole = Qt::UserRole + 1 };

    explicit SidebarModel(QObject* parent = nullptr);

    [[nodiscard]] static QList<SidebarEntry> entries(
        const DeskDashboardSnapshot& dashboard, const QList<SidebarEntry>& mailboxes = {});
    // "Mailboxes" with a line per account and, under each account in `expanded`, its folders as
    // folderTree() orders them.
    [[nodiscard]] static QList<SidebarEntry> mailboxEntries(const QList<IMAPAccount>& accounts,
        const QHash<QUuid, QList<MailboxFolder>>& folders, const QSet<QUuid>& expanded);
    // What a screen reader says of a line: its title, its count, and whether an account's line is open.
    [[nodiscard]] static QString accessibleText(const SidebarEntry& entry);
    // `lines` with "Drafts" and the count of saved drafts below Reception.
    [[nodiscard]] static QList<SidebarEntry> withDrafts(QList<SidebarEntry> lines, qsizetype draftCount);

    // Replaces the lines; an unchanged list of the same lines only announces the changed data.
    void setEntries(const QList<SidebarEntry>& entries);
    [[nodiscard]] const QList<SidebarEntry>& entries() const { return m_entries; }
    // The line of a place showing `destination`, none when no line shows it.
    [[nodiscard]] std::optional<int> rowOf(const SidebarDestination& destination) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<SidebarEntry> m_entries;
};

// The left column of the main window: the desk switcher above the list of the active desk's places.
// Choosing a place navigates there; the list's selection follows the store's destination. Choosing
// "Drafts" asks for the list of saved drafts.
class SidebarView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumWidth = 215;
    static constexpr int idealWidth = 242;
    static constexpr int maximumWidth = 300;

    SidebarView(MailStore& store, std::function<void()> openSettings, QWidget* parent = nullptr);

    [[nodiscard]] QListView& list() const { return *m_list; }
    [[nodiscard]] SidebarModel& model() const { return *m_model; }
    [[nodiscard]] DeskSwitcherButton& switcher() const { return *m_switcher; }
    // The state icon of a place's line; null for the other lines.
    [[nodiscard]] DynamicStateSymbolIcon* icon(int row) const;
    // The context menu of a tray's line.
    [[nodiscard]] QMenu* trayMenu(const DeskTray& tray, QWidget* parent);

    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    // The user chose "Drafts": the saved drafts are to be listed at `where`, on the screen.
    void draftsRequested(const QPoint& where);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showEntries();
    void showDestination();
    void userSelected();
    void run(int row);
    // Moves the current line by `step` lines, over the section titles; a place becomes the destination.
    void moveCurrent(int step);
    void showContextMenu(const QPoint& position);
    // The lines for the store's dashboard, drafts, accounts and folders.
    void showStore();
    // A message dropped on a folder's line moves there.
    bool dropOnFolder(QDropEvent& event);
    [[nodiscard]] std::optional<MailboxFolder> folderAt(const QPoint& position) const;

    MailStore& m_store;
    std::function<void()> m_openSettings;
    DeskSwitcherButton* m_switcher;
    QListView* m_list;
    SidebarModel* m_model;
    QList<DynamicStateSymbolIcon*> m_icons;
    bool m_showingDestination = false;
    QSet<QUuid> m_expandedAccounts;
};

}  // namespace kaplo
