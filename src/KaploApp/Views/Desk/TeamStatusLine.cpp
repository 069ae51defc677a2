#include "Views/Desk/TeamStatusLine.h"

#include "State/MailStore.h"
#include "Views/Look/Theme.h"

namespace kaplo {

TeamStatusLine::TeamStatusLine(MailStore& store, QWidget* parent)
    : QLabel(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("teamStatus"));
    setFont(Theme::font(TextStyle::caption));
    setForeground(*this, Theme::secondary());
    setContentsMargins(16, 0, 12, 10);
    setWordWrap(true);
    connect(&m_store, &MailStore::teamConnectionChanged, this, &TeamStatusLine::showState);
    connect(&m_store, &MailStore::teamOutboxItemsChanged, this, &TeamStatusLine::showState);
    showState();
}

void TeamStatusLine::showState()
{
    const auto waiting = static_cast<int>(m_store.teamOutboxItems().size());
    QString state;
    switch (m_store.teamConnection()) {
    case MailStore::TeamConnection::signedOut:
        state = tr("Team: signed out");
        break;
    case MailStore::TeamConnection::connecting:
        state = tr("Team: connecting…");
        break;
    case MailStore::TeamConnection::connected:
        state = tr("Team: connected");
        break;
    case MailStore::TeamConnection::away:
        state = tr("Team server away");
        break;
    }
    //: %1 is the team connection's state; %n the number of team changes the server has not had yet
    setText(waiting > 0 ? tr("%1 · %n change(s) waiting", nullptr, waiting).arg(state) : state);
    setToolTip(waiting > 0 ? tr("Changes to shared desks, trays, rules, accounts and signatures are kept on "
                                "this computer until the team server has them.")
                           : QString());
    setVisible(m_store.teamConnection() != MailStore::TeamConnection::signedOut || waiting > 0);
}

}  // namespace kaplo
