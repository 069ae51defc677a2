#include "Views/Desk/DeskSwitcherHeader.h"

#include "State/MailStore.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace kaplo {
namespace {

constexpr int tileSide = 26;
constexpr int horizontalMargin = 9;
constexpr int verticalMargin = 7;
constexpr int spacing = 9;

QFont nameFont()
{
    return Theme::font(TextStyle::subheadline, QFont::DemiBold);
}

QFont subtitleFont()
{
    return Theme::font(TextStyle::caption2);
}

}  // namespace

DeskSwitcherButton::DeskSwitcherButton(MailStore& store, std::function<void()> openSettings, QWidget* parent)
    : QToolButton(parent)
    , m_store(store)
    , m_openSettings(std::move(openSettings))
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("deskSwitcher"));
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMenu(m_menu);
    for (const auto changed : { &MailStore::desksChanged, &MailStore::activeDeskIDChanged,
             &MailStore::deskMembersChanged, &MailStore::teamSessionChanged }) {
        connect(&m_store, changed, this, [this] {
            rebuildMenu();
            describe();
            updateGeometry();
            update();
        });
    }
    rebuildMenu();
    describe();
}

QString DeskSwitcherButton::subtitle(const Desk& desk, const QList<DeskMember>& members)
{
    if (desk.isShared || members.size() > 1)
        return tr("Shared · %n person(s)", nullptr, static_cast<int>(members.size()));
    return tr("Private Desk");
}

QString DeskSwitcherButton::menuText(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void DeskSwitcherButton::rebuildMenu()
{
    m_menu->clear();
    for (const Desk& desk : m_store.desks()) {
        QAction* action
            = m_menu->addAction(symbolIcon(desk.iconName, colorFromHex(desk.colorHex)), menuText(desk.name));
        action->setCheckable(true);
        const bool active = desk.id == m_store.activeDeskID();
        action->setChecked(active);
        // Beside an icon the desktop style draws no check mark: the active desk reads bold as well.
        QFont font = action->font();
        font.setBold(active);
        action->setFont(font);
        const QString id = desk.id;
        connect(action, &QAction::triggered, this, [this, id] { m_store.switchDesk(id); });
    }
    m_menu->addSeparator();
    const Desk active = m_store.activeDesk();
    QAction* edit = m_menu->addAction(symbolIcon(QStringLiteral("pencil"), Theme::primary()),
        menuText(tr("Edit \"%1\"…").arg(active.name)));
    connect(edit, &QAction::triggered, this, [this] { m_store.setEditingDesk(m_store.activeDesk()); });
    if (!m_store.canEdit(active)) {
        edit->setEnabled(false);
        edit->setToolTip(MailStore::teamAdminOnlyMessage());
        m_menu->setToolTipsVisible(true);
    }
    QAction* newDesk = m_menu->addAction(
        symbolIcon(QStringLiteral("plus.rectangle.on.folder"), Theme::primary()), tr("New Desk…"));
    connect(newDesk, &QAction::triggered, this, [this] { m_store.setShowAddDeskSheet(true); });
    QAction* manage = m_menu->addAction(
        symbolIcon(QStringLiteral("person.2"), Theme::primary()), menuText(tr("Manage Desks & Team…")));
    connect(manage, &QAction::triggered, this, [this] {
        if (m_openSettings)
            m_openSettings();
    });
}

void DeskSwitcherButton::describe()
{
    const Desk active = m_store.activeDesk();
    const QString line = subtitle(active, m_store.deskMembers());
    setText(menuText(active.name));
    setAccessibleName(active.name);
    setAccessibleDescription(line);
    setToolTip(QString());
}

QSize DeskSwitcherButton::minimumSizeHint() const
{
    const int textHeight = QFontMetrics(nameFont()).height() + 1 + QFontMetrics(subtitleFont()).height();
    return { horizontalMargin * 2 + tileSide + spacing + 60,
        verticalMargin * 2 + std::max(tileSide, textHeight) };
}

QSize DeskSwitcherButton::sizeHint() const
{
    return { 218, minimumSizeHint().height() };
}

void DeskSwitcherButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(card, withOpacity(Theme::primary(), isDown() ? 0.1 : 0.05));
    painter.strokePath(card, QPen(withOpacity(Theme::primary(), 0.08), 1));
    if (hasFocus())
        painter.strokePath(card, QPen(Theme::accent(), 2));

    const Desk desk = m_store.activeDesk();
    const QColor color = colorFromHex(desk.colorHex);
    const QRectF tile(horizontalMargin, (height() - tileSide) / 2.0, tileSide, tileSide);
    QPainterPath tileShape;
    tileShape.addRoundedRect(tile, 7, 7);
    painter.fillPath(tileShape, withOpacity(color, 0.15));
    const qreal symbolSide = QFontMetricsF(Theme::font(TextStyle::body)).height();
    paintSymbol(painter,
        QRectF(tile.center() - QPointF(symbolSide / 2, symbolSide / 2), QSizeF(symbolSide, symbolSide)),
        desk.iconName, color, SymbolWeight::semibold);

    const QFontMetricsF chevronMetrics(Theme::font(TextStyle::caption2, QFont::DemiBold));
    const qreal chevron = chevronMetrics.height();
    const qreal right = width() - horizontalMargin;
    paintSymbol(painter, QRectF(right - chevron, (height() - chevron) / 2, chevron, chevron),
        QStringLiteral("chevron.up.chevron.down"), Theme::secondary(), SymbolWeight::semibold);

    const qreal textLeft = tile.right() + spacing;
    const qreal textWidth = right - chevron - spacing - textLeft;
    const QFontMetricsF nameMetrics(nameFont());
    const QFontMetricsF subtitleMetrics(subtitleFont());
    const qreal top = (height() - nameMetrics.height() - 1 - subtitleMetrics.height()) / 2;
    painter.setFont(nameFont());
    painter.setPen(Theme::primary());
    painter.drawText(QPointF(textLeft, top + nameMetrics.ascent()),
        nameMetrics.elidedText(desk.name, Qt::ElideRight, textWidth));
    painter.setFont(subtitleFont());
    painter.setPen(Theme::secondary());
    painter.drawText(QPointF(textLeft, top + nameMetrics.height() + 1 + subtitleMetrics.ascent()),
        subtitleMetrics.elidedText(subtitle(desk, m_store.deskMembers()), Qt::ElideRight, textWidth));
}

}  // namespace kaplo
