#include "Views/Desk/BulkActionBar.h"

#include "Models/MemberNames.h"
#include "Views/Look/ButtonStyles.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"
#include "Views/Look/WrappingRowLayout.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

namespace kaplo {

namespace {

constexpr int shadowRadius = 10;
constexpr int shadowOffset = 4;
constexpr qreal cornerRadius = 12;

QToolButton* menuButton(const QString& title, const QString& symbol, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(title);
    button->setIcon(symbolIcon(symbol, Theme::primary()));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    placeMenuArrowBeside(*button);
    button->setFont(Theme::font(TextStyle::caption));
    button->setMenu(new QMenu(button));
    return button;
}

QToolButton* iconButton(const QString& symbol, const QColor& color, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(symbolIcon(symbol, color));
    button->setAccessibleName(name);
    button->setToolTip(name);
    return button;
}

}  // namespace

BulkActionBar::BulkActionBar(MailStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("bulkActionBar"));
    // In a narrow list the actions go on to a second line, right-aligned: the count stays whole.
    auto* row = new WrappingRowLayout(this, 8, 6);
    // The card's own padding, plus room around it for the shadow.
    row->setContentsMargins(
        12 + shadowRadius, 8 + shadowRadius, 12 + shadowRadius, 8 + shadowRadius + shadowOffset);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("bulkCount"));
    m_count->setFont(Theme::font(TextStyle::caption, QFont::DemiBold));
    row->addWidget(m_count);

    m_tray = menuButton(tr("Tray"), QStringLiteral("tray.full"), this);
    m_status = menuButton(tr("Status"), QStringLiteral("bolt.circle"), this);
    m_assign = menuButton(tr("Assign"), QStringLiteral("person"), this);
    row->addTrailingWidget(m_tray);
    row->addTrailingWidget(m_status);
    row->addTrailingWidget(m_assign);

    auto* file
        = new QPushButton(symbolIcon(QStringLiteral("archivebox"), QColor(Qt::white)), tr("File"), this);
    file->setObjectName(QStringLiteral("bulkFile"));
    file->setFont(Theme::font(TextStyle::caption, QFont::Medium));
    QPalette prominent = file->palette();
    prominent.setColor(QPalette::Button, Theme::accent());
    prominent.setColor(QPalette::ButtonText, Qt::white);
    file->setPalette(prominent);
    connect(file, &QPushButton::clicked, this, [this] { m_store.bulkFileToCabinet(); });
    row->addTrailingWidget(file);

    QToolButton* trash = iconButton(QStringLiteral("trash"), Theme::red(), tr("Move to Trash"), this);
    trash->setObjectName(QStringLiteral("bulkTrash"));
    connect(trash, &QToolButton::clicked, this, [this] { m_store.bulkMoveToTrash(); });
    row->addTrailingWidget(trash);

    QToolButton* clear = iconButton(QStringLiteral("xmark"), Theme::secondary(), tr("Clear selection"), this);
    clear->setObjectName(QStringLiteral("bulkClear"));
    clear->setAutoRaise(true);
    // Only the multiple selection: the reader keeps the focused message.
    connect(clear, &QToolButton::clicked, this, [this] { m_store.setSelectedMessageIDs({}); });
    row->addTrailingWidget(clear);

    connect(&m_store, &MailStore::selectedMessageIDsChanged, this, &BulkActionBar::showCount);
    for (const auto changed : { &MailStore::traysChanged, &MailStore::deskMembersChanged,
             &MailStore::desksChanged, &MailStore::activeDeskIDChanged })
        connect(&m_store, changed, this, &BulkActionBar::rebuildMenus);
    showCount();
    rebuildMenus();
}

bool BulkActionBar::offersAssign() const
{
    return m_store.activeDesk().isShared || m_store.deskMembers().size() >= 2;
}

void BulkActionBar::showCount()
{
    m_count->setText(tr("%n selected", nullptr, static_cast<int>(m_store.selectedMessageIDs().size())));
}

void BulkActionBar::rebuildMenus()
{
    QMenu* trays = m_tray->menu();
    trays->clear();
    for (const DeskTray& tray : m_store.trays()) {
        connect(trays->addAction(symbolIcon(tray.iconName, Theme::primary()), tray.name), &QAction::triggered,
            this, [this, id = tray.id] { m_store.bulkMoveToTray(id); });
    }
    QMenu* statuses = m_status->menu();
    statuses->clear();
    for (const WorkflowStatus status : { WorkflowStatus::actionRequired, WorkflowStatus::waitingOn }) {
        connect(statuses->addAction(symbolIcon(systemImage(status), Theme::primary()), title(status)),
            &QAction::triggered, this, [this, status] { m_store.bulkSetStatus(status); });
    }
    QMenu* members = m_assign->menu();
    members->clear();
    connect(members->addAction(tr("Unassigned")), &QAction::triggered, this,
        [this] { m_store.bulkAssignMember(std::nullopt); });
    members->addSeparator();
    for (const DeskMember& member : m_store.deskMembers()) {
        connect(members->addAction(shownMemberName(member)), &QAction::triggered, this,
            [this, member] { m_store.bulkAssignMember(member); });
    }
    m_assign->setVisible(offersAssign());
}

QRect BulkActionBar::cardRect() const
{
    return rect().adjusted(shadowRadius, shadowRadius, -shadowRadius, -(shadowRadius + shadowOffset));
}

void BulkActionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(cardRect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    paintSoftShadow(
        painter, card, QColor(0, 0, 0, qRound(255 * 0.15)), shadowRadius / 2.0, QPointF(0, shadowOffset));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::material());
    painter.drawPath(card);
    painter.setPen(QPen(withOpacity(Theme::primary(), 0.12), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(card);
}

}  // namespace kaplo
