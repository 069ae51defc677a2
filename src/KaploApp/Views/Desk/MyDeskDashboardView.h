#pragma once

#include "Models/DeskModels.h"

#include <QHash>
#include <QLayout>
#include <QList>
#include <QScrollArea>

#include <optional>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace kaplo {

class GlobalStatusCard;
class MailStore;
class TrayDashboardCard;
class WorkspaceFilterPill;

// Lays its items out in rows of as many columns as fit, each between `minimumColumnWidth` and
// `maximumColumnWidth` wide and `spacing` apart, the whole grid centred; every row is as high as the
// tallest item.
class AdaptiveGridLayout final : public QLayout {
public:
    static constexpr int minimumColumnWidth = 255;
    static constexpr int maximumColumnWidth = 360;
    static constexpr int gridSpacing = 14;

    explicit AdaptiveGridLayout(QWidget* parent = nullptr);
    ~AdaptiveGridLayout() override;

    // The number of columns in a grid `width` wide: at least one.
    [[nodiscard]] static int columnCount(int width);
    [[nodiscard]] static int columnWidth(int width);

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override { return int(m_items.size()); }
    [[nodiscard]] QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    [[nodiscard]] int rowHeight() const;
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
};

// The desk overview: the hero card with the attention line and its shortcuts, the workspace filter
// pills, the three desk-wide status cards and one card per tray ending in an "Add Tray" tile. It reads
// the store's dashboard snapshot and changes the store only through its properties and operations.
class MyDeskDashboardView final : public QScrollArea {
    Q_OBJECT
public:
    enum class Badge { none, fennowick, syncPulse };

    explicit MyDeskDashboardView(MailStore& store, QWidget* parent = nullptr);

    // "all workspaces" without a filter or when no workspace has the filter's identifier, else the
    // workspace's name.
    [[nodiscard]] static QString workspaceScopeLabel(
        const std::optional<QString>& filterID, const QList<BusinessWorkspace>& workspaces);
    // The attention line: what is left on the desk and in Reception, or that all is done.
    [[nodiscard]] static QString attentionText(qint64 needsAction, qint64 receptionCount);
    // What waits in Reception, for a verdict that must not call the day done while mail is unrouted.
    [[nodiscard]] static QString receptionLeftText(qint64 receptionCount);

    [[nodiscard]] Badge badge() const { return m_badgeKind; }
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QString attention() const;
    [[nodiscard]] QPushButton& reviewReceptionButton() const { return *m_reviewReception; }
    [[nodiscard]] const QList<WorkspaceFilterPill*>& workspacePills() const { return m_pills; }
    [[nodiscard]] const QList<GlobalStatusCard*>& statusCards() const { return m_statusCards; }
    [[nodiscard]] QList<TrayDashboardCard*> trayCards() const;
    [[nodiscard]] AdaptiveGridLayout& trayGrid() const { return *m_trayGrid; }

private:
    QWidget* buildHero();
    QWidget* buildWorkspaceStrip();
    QWidget* buildStatusSection();
    QWidget* buildTraysSection();
    void refresh();
    void showBadge(Badge kind);
    void showWorkspacePills();
    void showTrayCards();
    void openTray(const QString& trayID);

    MailStore& m_store;
    Badge m_badgeKind = Badge::none;
    QHBoxLayout* m_badgeSlot = nullptr;
    QWidget* m_badge = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_attentionSymbol = nullptr;
    QLabel* m_attentionText = nullptr;
    QPushButton* m_reviewReception = nullptr;
    QPushButton* m_customize = nullptr;
    QHBoxLayout* m_pillRow = nullptr;
    QList<WorkspaceFilterPill*> m_pills;
    QList<GlobalStatusCard*> m_statusCards;
    AdaptiveGridLayout* m_trayGrid = nullptr;
    QHash<QString, TrayDashboardCard*> m_trayCards;
    QAbstractButton* m_addTrayTile = nullptr;
};

}  // namespace kaplo
