#pragma once

#include "Models/DeskModels.h"

#include <QList>
#include <QToolButton>

#include <functional>

class QMenu;

namespace kaplo {

class MailStore;

// The card at the top of the sidebar naming the active desk (its icon tile, its name and whether it is
// shared) that opens the desk menu: every desk with a check on the active one, then editing the active
// desk, a new desk, and the settings window where desks and the team are managed.
class DeskSwitcherButton final : public QToolButton {
    Q_OBJECT
public:
    DeskSwitcherButton(MailStore& store, std::function<void()> openSettings, QWidget* parent = nullptr);

    // "Shared · N people" when the desk is shared or has more than one member, else "Private Desk".
    [[nodiscard]] static QString subtitle(const Desk& desk, const QList<DeskMember>& members);
    // A name as a menu shows it: "&" stands for itself, not for a shortcut letter.
    [[nodiscard]] static QString menuText(QString text);

    [[nodiscard]] QMenu& deskMenu() const { return *m_menu; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildMenu();
    void describe();

    MailStore& m_store;
    std::function<void()> m_openSettings;
    QMenu* m_menu;
};

}  // namespace kaplo
