#pragma once

#include "State/MailStore.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace kaplo {

class KaploLottieBadge;

// The top of the message list: the destination's icon (drawn from its counts), title and count
// summary, a sync indicator while an account syncs, the workspace pills when workspaces exist, and the
// filters that fit the destination: status chips, the visibility strip and the responsibility control
// in a tray, the visibility strip in Reception of a shared desk, the tray chips in the Filing Cabinet.
//
// It keeps no state: every control only assigns one of the store's filters (also the value it holds
// already, which reloads the list), and the header is rebuilt from the store when anything it shows
// changes. Main thread only.
class MessageListHeader final : public QWidget {
    Q_OBJECT
public:
    explicit MessageListHeader(MailStore& store, QWidget* parent = nullptr);

    // What the header shows, for tests.
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QWidget* icon() const { return m_icon; }
    [[nodiscard]] QWidget* workspacePills() const { return m_workspaceRow; }
    [[nodiscard]] QWidget* filterArea() const { return m_filterArea; }

    // The counts of the tray shown, from the dashboard (filtered by workspace only); none outside a
    // tray or when the dashboard does not list it.
    [[nodiscard]] static std::optional<TraySummaryMetrics> activeTrayMetrics(const MailStore& store);
    // The list's subtitle; under a search, followed by where its results come from.
    [[nodiscard]] static QString headerSubtitle(const MailStore& store);
    // Whether the visibility filters apply: the desk is shared or has two or more members.
    [[nodiscard]] static bool isSharedForFilters(const MailStore& store);

private:
    [[nodiscard]] static QString listSubtitle(const MailStore& store);
    void rebuild();
    void showIcon();
    [[nodiscard]] QWidget* buildWorkspacePills();
    [[nodiscard]] QWidget* buildFilterArea();
    [[nodiscard]] QWidget* buildTrayStatusFilterBar();
    [[nodiscard]] QWidget* buildVisibilityFilterStrip();
    [[nodiscard]] QWidget* buildResponsibilityControl();
    [[nodiscard]] QWidget* buildCabinetTrayFilterBar();
    // "Empty Trash" over the list of a trash folder; none for other folders.
    [[nodiscard]] QWidget* buildTrashBar();
    [[nodiscard]] QString workspacePillsKey() const;
    [[nodiscard]] QString filterAreaKey() const;
    void replace(QPointer<QWidget>& slot, QWidget* replacement, int layoutIndex);

    MailStore& m_store;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_iconFrame = nullptr;
    QWidget* m_icon = nullptr;
    QString m_iconIdentity;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    KaploLottieBadge* m_syncBadge = nullptr;
    QToolButton* m_conversations = nullptr;  // one row per conversation, remembered
    QPointer<QWidget> m_workspaceRow;
    QPointer<QWidget> m_filterArea;
    QString m_workspaceKey;
    QString m_filterKey;
};

}  // namespace kaplo
