#pragma once

#include "State/MailStore.h"

#include <QListView>
#include <QPersistentModelIndex>
#include <QWidget>

#include <memory>
#include <optional>

class QMenu;
class QStackedWidget;
class QPushButton;
class QLabel;

namespace kaplo {

class BulkActionBar;
class CorrespondenceRowDelegate;
class OverlayMotion;
class MessageListHeader;
class MessageListModel;
class SmartDateFormatter;

// The list of correspondence itself. Presses and keys select as the extended selection does (Shift
// extends, Ctrl toggles, Ctrl+Space toggles the current row), except that a press on a row's suggested
// tray badge selects nothing and reports the badge, and a right press never changes the selection: it
// only asks for the row's menu (customContextMenuRequested), as the Menu key and Shift+F10 do for the
// current row.
class CorrespondenceListView final : public QListView {
    Q_OBJECT
public:
    explicit CorrespondenceListView(QWidget* parent = nullptr);

    void setRowDelegate(CorrespondenceRowDelegate* delegate);

    // Where the list stands: the row at the top of the view and how far the row's top lies from the
    // view's top; none at the very top of the list.
    struct Place {
        int row = 0;
        int offset = 0;
    };
    [[nodiscard]] std::optional<Place> place() const;
    // Puts the list back at `place` (at its top when none), then brings `keep` into view, as soon as
    // the rows are laid out and again while a long list is still being laid out in batches.
    void restorePlace(std::optional<Place> place, const QModelIndex& keep);
    // A row not laid out yet is scrolled to once it is.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

Q_SIGNALS:
    void suggestionPressed(const QModelIndex& index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    [[nodiscard]] bool isOnSuggestion(const QPoint& position) const;
    [[nodiscard]] bool isLaidOut(const QModelIndex& index) const;
    void applyPendingPlace();

    CorrespondenceRowDelegate* m_delegate = nullptr;
    bool m_swallowRelease = false;
    bool m_placePending = false;
    std::optional<Place> m_pendingPlace;
    QPersistentModelIndex m_pendingVisible;
    ScrollHint m_pendingHint = EnsureVisible;
};

// The middle column of the main window: the destination header with its filters, a divider, and the
// list of the destination's correspondence, or a placeholder when there is nothing to list (no
// account, a search without results, a clear Reception, an empty Filing Cabinet, or "Up to date").
//
// The list's selection and the store's are kept in step in both directions: a change the user makes
// becomes the store's multiple selection and its focused message by one rule (a single row is opened;
// a wider selection keeps the focused message while it stays selected, else focuses the first
// selected row in list order; an empty one clears the reader), and a change of the store's selection
// or rows is shown without being written back. Main thread only.
class MessageListView final : public QWidget {
    Q_OBJECT
public:
    enum class Content { list, noAccount, searchEmpty, reception, cabinet, upToDate };

    explicit MessageListView(MailStore& store, QWidget* parent = nullptr);
    MessageListView(MailStore& store, const SmartDateFormatter& dates, QWidget* parent = nullptr);
    ~MessageListView() override;

    [[nodiscard]] MailStore& store() const { return m_store; }
    [[nodiscard]] CorrespondenceListView& list() const { return *m_list; }
    [[nodiscard]] MessageListModel& model() const { return *m_model; }
    [[nodiscard]] MessageListHeader& header() const { return *m_header; }
    [[nodiscard]] Content content() const;
    // The page shown for the content, for tests and screenshots.
    [[nodiscard]] QWidget* contentPage() const;
    [[nodiscard]] BulkActionBar& bulkActionBar() const { return *m_bulkBar; }
    // Whether the bulk bar is in or coming in (it shows from two selected messages).
    [[nodiscard]] bool showsBulkActionBar() const;

    [[nodiscard]] QSize sizeHint() const override { return { 380, 600 }; }

    // The menu of a row: triage, answer, mark, file or trash that one message, as captured now. It
    // never changes the selection (some of its operations move it on).
    [[nodiscard]] std::unique_ptr<QMenu> correspondenceContextMenu(const EmailMessage& message);
    // "Restore" for mail in the trash, and "Move to Folder" with the account's other folders.
    void addFolderEntries(QMenu& menu, const EmailMessage& message);

private:
    QWidget* buildListArea();
    QWidget* buildNoAccountPage();
    QWidget* buildSearchPage();
    QWidget* buildReceptionPage();
    QWidget* buildCabinetPage();
    QWidget* buildUpToDatePage();
    void followStore();
    void showContent();
    void showSearchText();
    void showClearFiltersButton();
    void showLoadOlderRow();
    void showStoreSelection();
    void applyListSelection();
    void pressSuggestion(const QModelIndex& index);
    void showRowMenu(const QPoint& position);
    void showBulkActionBar();
    void placeBulkActionBar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A reload keeps the list where the user had it (at its top it stays there and shows new rows),
    // and the focused row in view.
    void rememberScrollPosition();
    void restoreScrollPosition();

    MailStore& m_store;
    MessageListHeader* m_header = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_listArea = nullptr;
    CorrespondenceListView* m_list = nullptr;
    MessageListModel* m_model = nullptr;
    CorrespondenceRowDelegate* m_delegate = nullptr;
    QWidget* m_noAccountPage = nullptr;
    QWidget* m_searchPage = nullptr;
    QPushButton* m_searchServer = nullptr;  // "Search on Server" under a search the cache cannot answer
    QLabel* m_searchTitle = nullptr;
    QWidget* m_receptionPage = nullptr;
    QWidget* m_cabinetPage = nullptr;
    QWidget* m_upToDatePage = nullptr;
    QPushButton* m_clearFilters = nullptr;
    BulkActionBar* m_bulkBar = nullptr;
    OverlayMotion* m_bulkBarMotion = nullptr;
    // While the list shows the store's selection, its selection signals are not the user's.
    bool m_showingStoreSelection = false;
    // While the user's change reaches the store, the store's signals are not to be shown back.
    bool m_applyingListSelection = false;
    QString m_topMessageID;
    int m_topOffset = 0;
};

}  // namespace kaplo
