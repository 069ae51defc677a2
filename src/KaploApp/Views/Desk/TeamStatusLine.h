#pragma once

#include <QLabel>

namespace kaplo {

class MailStore;

// Under the sync status at the foot of the sidebar: how the team server stands ("Team: connected",
// "Team server away", "Team: signed out") and how many team changes wait for it. Hidden without a team
// session and without waiting changes. Main thread only.
class TeamStatusLine final : public QLabel {
    Q_OBJECT
public:
    explicit TeamStatusLine(MailStore& store, QWidget* parent = nullptr);

private:
    void showState();

    MailStore& m_store;
};

}  // namespace kaplo
