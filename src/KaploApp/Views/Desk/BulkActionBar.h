#pragma once

#include "State/MailStore.h"

#include <QLabel>
#include <QWidget>

class QToolButton;

namespace kaplo {

// The bar over the bottom of the message list while two or more messages are selected: how many, and
// what to do with all of them at once (a tray, a status, an assignee on a shared desk, the Filing
// Cabinet, the Trash), or clear the selection. It keeps no state: it reads the store and calls its bulk
// operations, which act on the selection as it is when they start. Main thread only.
class BulkActionBar final : public QWidget {
    Q_OBJECT
public:
    explicit BulkActionBar(MailStore& store, QWidget* parent = nullptr);

    [[nodiscard]] QString countText() const { return m_count->text(); }
    // The "Assign" menu shows on a shared desk or one of two or more members.
    [[nodiscard]] bool offersAssign() const;
    // The card inside the widget, which leaves room for the shadow.
    [[nodiscard]] QRect cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showCount();
    void rebuildMenus();

    MailStore& m_store;
    QLabel* m_count = nullptr;
    QToolButton* m_tray = nullptr;
    QToolButton* m_status = nullptr;
    QToolButton* m_assign = nullptr;
};

}  // namespace kaplo
