#include "Views/Desk/SidebarView.h"

#include "State/MailStore.h"
#include "Views/Desk/DeskSwitcherHeader.h"
#include "Views/Desk/FolderTree.h"
#include "Views/Desk/MessageListModel.h"
#include "Views/Desk/SyncStatusLine.h"
#include "Views/Desk/TeamStatusLine.h"
#include "Views/Look/DynamicStateSymbolIcon.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace kaplo {
namespace {

constexpr int iconSize = 14;
constexpr int rowInset = 8;
constexpr int iconLeft = 10;
constexpr int iconSlot = 22;
// How far each level of the folder tree stands in.
constexpr int levelIndent = 12;

// Whether two line lists have the same lines, differing at most in their counts, colours and badges.
bool sameLines(const QList<SidebarEntry>& left, const QList<SidebarEntry>& right)
{
    if (left.size() != right.size())
        return false;
    for (qsizetype index = 0; index < left.size(); ++index) {
        const SidebarEntry& a = left[index];
        const SidebarEntry& b = right[index];
        if (a.kind != b.kind || a.title != b.title || a.symbol != b.symbol || a.destination != b.destination
            || a.tray != b.tray || a.action != b.action || a.depth != b.depth)
            return false;
    }
    return true;
}

// Paints a line: a section title, a place with its title and count capsule (its state icon is a widget
// of its own over the line, so that its animations repaint only that icon), or a button.
class SidebarDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const auto entry = index.data(SidebarModel::EntryRole).value<SidebarEntry>();
        return { 200, entry.kind == SidebarEntry::Kind::header ? 30 : 28 };
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto entry = index.data(SidebarModel::EntryRole).value<SidebarEntry>();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF line = QRectF(option.rect).adjusted(rowInset, 1, -rowInset, -1);
        switch (entry.kind) {
        case SidebarEntry::Kind::header: {
            const QFont font = Theme::font(TextStyle::caption, QFont::DemiBold);
            painter->setFont(font);
            painter->setPen(Theme::secondary());
            painter->drawText(line.adjusted(4, 0, 0, -3), Qt::AlignLeft | Qt::AlignBottom, entry.title);
            break;
        }
        case SidebarEntry::Kind::place:
            paintPlace(*painter, option, line, entry);
            break;
        case SidebarEntry::Kind::button:
            paintButton(*painter, option, line, entry);
            break;
        }
        painter->restore();
    }

private:
    static void paintPlace(
        QPainter& painter, const QStyleOptionViewItem& option, const QRectF& line, const SidebarEntry& entry)
    {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        if (selected) {
            QPainterPath face;
            face.addRoundedRect(line, 6, 6);
            painter.fillPath(face, Theme::accent());
        } else if (option.state.testFlag(QStyle::State_HasFocus)) {
            QPainterPath face;
            face.addRoundedRect(line, 6, 6);
            painter.strokePath(face, QPen(withOpacity(Theme::accent(), 0.6), 1));
        }
        const QColor text = selected ? QColor(Qt::white) : Theme::primary();
        const qreal right = paintBadge(painter, line, entry.badge, selected);
        const QFont font = Theme::font(TextStyle::body);
        const QFontMetricsF metrics(font);
        const qreal left = line.left() + iconLeft - rowInset + iconSlot + 6 + entry.depth * levelIndent;
        painter.setFont(font);
        painter.setPen(text);
        painter.drawText(QRectF(left, line.top(), right - left, line.height()),
            Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(entry.title, Qt::ElideRight, right - left));
    }

    // The count capsule at the line's trailing end, when above 0; returns where the title must end.
    static qreal paintBadge(QPainter& painter, const QRectF& line, qint64 badge, bool selected)
    {
        const qreal right = line.right() - 6;
        if (badge <= 0)
            return right;
        const QFont font = Theme::font(TextStyle::caption, QFont::DemiBold);
        const QFontMetricsF metrics(font);
        const QString count = QString::number(badge);
        const qreal height = metrics.height() + 2;
        const qreal width = std::max(height, metrics.horizontalAdvance(count) + 12);
        const QRectF capsule(right - width, line.center().y() - height / 2, width, height);
        QPainterPath shape;
        shape.addRoundedRect(capsule, height / 2, height / 2);
        painter.fillPath(shape, selected ? withOpacity(Qt::white, 0.25) : withOpacity(Theme::primary(), 0.1));
        painter.setFont(font);
        painter.setPen(selected ? QColor(Qt::white) : Theme::secondary());
        painter.drawText(capsule, Qt::AlignCenter, count);
        return capsule.left() - 6;
    }

    static void paintButton(
        QPainter& painter, const QStyleOptionViewItem& option, const QRectF& line, const SidebarEntry& entry)
    {
        if (option.state.testFlag(QStyle::State_HasFocus)) {
            QPainterPath face;
            face.addRoundedRect(line, 6, 6);
            painter.strokePath(face, QPen(withOpacity(Theme::accent(), 0.6), 1));
        }
        const QColor color = entry.color.isValid() ? entry.color : Theme::primary();
        const QFont font = Theme::font(TextStyle::body);
        const qreal side = QFontMetricsF(font).height() * 0.9;
        const qreal symbolLeft = line.left() + iconLeft - rowInset + (iconSlot - side) / 2;
        paintSymbol(
            painter, QRectF(symbolLeft, line.center().y() - side / 2, side, side), entry.symbol, color);
        const qreal left = line.left() + iconLeft - rowInset + iconSlot + 6;
        const qreal right = paintBadge(painter, line, entry.badge, false);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QRectF(left, line.top(), right - left, line.height()),
            Qt::AlignLeft | Qt::AlignVCenter, entry.title);
    }
};

}  // namespace

// --- SidebarModel ------------------------------------------------------------------------------------

SidebarModel::SidebarModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

QList<SidebarEntry> SidebarModel::entries(
    const DeskDashboardSnapshot& dashboard, const QList<SidebarEntry>& mailboxes)
{
    using Kind = SidebarEntry::Kind;
    using Action = SidebarEntry::Action;
    const auto header = [](const QString& title) { return SidebarEntry { Kind::header, title }; };
    const auto button = [](const QString& title, const QString& symbol, QColor color, Action action) {
        return SidebarEntry { Kind::button, title, symbol, 0, 0, std::move(color), 0, std::nullopt,
            std::nullopt, action };
    };
    const qint64 needsAction = dashboard.totalNeedsAction;

    QList<SidebarEntry> lines;
    lines.append({ Kind::place, tr("Reception"), QStringLiteral("tray.and.arrow.down"),
        dashboard.receptionCount, dashboard.receptionCount, Theme::accent(), dashboard.receptionCount,
        SidebarDestination::reception() });
    lines.append(header(tr("My Desk")));
    lines.append({ Kind::place, tr("Overview"),
        needsAction > 0 ? QStringLiteral("square.grid.2x2") : QStringLiteral("checkmark.seal.fill"),
        needsAction, needsAction, needsAction > 0 ? Theme::accent() : Theme::green(), needsAction,
        SidebarDestination::myDeskOverview() });
    for (const TraySummaryMetrics& metric : dashboard.trayMetrics) {
        lines.append({ Kind::place, metric.tray.name, metric.tray.iconName, metric.actionRequiredCount,
            metric.totalCount, colorFromHex(metric.tray.colorHex), metric.actionRequiredCount,
            SidebarDestination::tray(metric.tray.id), metric.tray });
    }
    lines.append(button(tr("Add Tray"), QStringLiteral("plus"), Theme::secondary(), Action::addTray));
    lines.append({ Kind::place, tr("Filing Cabinet"), QStringLiteral("archivebox"), 0, dashboard.cabinetCount,
        Theme::secondary(), dashboard.cabinetCount, SidebarDestination::filingCabinet() });
    lines.append(mailboxes);
    lines.append(header(tr("Day & Settings")));
    lines.append(button(tr("End Day"), QStringLiteral("moon.stars"), QColor(), Action::endDay));
    lines.append(button(tr("Settings…"), QStringLiteral("gearshape"), QColor(), Action::settings));
    return lines;
}

QList<SidebarEntry> SidebarModel::withDrafts(QList<SidebarEntry> lines, qsizetype draftCount)
{
    const auto reception = std::find_if(lines.cbegin(), lines.cend(),
        [](const SidebarEntry& line) { return line.destination == SidebarDestination::reception(); });
    const qsizetype below = reception == lines.cend() ? 0 : reception - lines.cbegin() + 1;
    lines.insert(below,
        SidebarEntry { SidebarEntry::Kind::button, tr("Drafts"), QStringLiteral("doc.text"), 0, 0, QColor(),
            draftCount, std::nullopt, std::nullopt, SidebarEntry::Action::drafts });
    return lines;
}

// A list's line has no expanded state of its own on this Qt: an account's line says it in its name.
QString SidebarModel::accessibleText(const SidebarEntry& entry)
{
    QStringList parts { entry.title };
    if (entry.badge > 0)
        parts.append(QString::number(entry.badge));
    if (entry.action == SidebarEntry::Action::toggleAccount)
        //: read out after an account's name in the sidebar, whose folders show or not
        parts.append(entry.isOpen ? tr("expanded") : tr("collapsed"));
    return parts.join(QStringLiteral(", "));
}

QList<SidebarEntry> SidebarModel::mailboxEntries(const QList<IMAPAccount>& accounts,
    const QHash<QUuid, QList<MailboxFolder>>& folders, const QSet<QUuid>& expanded)
{
    if (accounts.isEmpty())
        return {};
    QList<SidebarEntry> lines { { SidebarEntry::Kind::header, tr("Mailboxes") } };
    for (const IMAPAccount& account : accounts) {
        const bool open = expanded.contains(account.id);
        SidebarEntry accountLine { SidebarEntry::Kind::button,
            account.displayName.isEmpty() ? account.emailAddress : account.displayName,
            open ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right") };
        accountLine.action = SidebarEntry::Action::toggleAccount;
        accountLine.accountID = account.id;
        accountLine.isOpen = open;
        lines.append(accountLine);
        if (!open)
            continue;
        for (const FolderTreeLine& tree : folderTree(folders.value(account.id))) {
            const MailboxFolder& folder = tree.folder;
            SidebarEntry line { SidebarEntry::Kind::place, tree.title, systemImage(folder.role),
                folder.unreadCount, folder.totalCount, Theme::secondary(), folder.unreadCount,
                SidebarDestination::folder(account.id, folder.imapName) };
            line.depth = tree.depth;
            lines.append(line);
        }
    }
    return lines;
}

void SidebarModel::setEntries(const QList<SidebarEntry>& entries)
{
    if (!sameLines(m_entries, entries)) {
        beginResetModel();
        m_entries = entries;
        endResetModel();
        return;
    }
    for (qsizetype row = 0; row < entries.size(); ++row) {
        if (m_entries[row] == entries[row])
            continue;
        m_entries[row] = entries[row];
        Q_EMIT dataChanged(index(int(row)), index(int(row)));
    }
}

std::optional<int> SidebarModel::rowOf(const SidebarDestination& destination) const
{
    for (qsizetype row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].destination == destination)
            return int(row);
    }
    return std::nullopt;
}

int SidebarModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant SidebarModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const SidebarEntry& entry = m_entries[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return entry.title;
    case Qt::AccessibleTextRole:
        return accessibleText(entry);
    case EntryRole:
        return QVariant::fromValue(entry);
    default:
        return {};
    }
}

Qt::ItemFlags SidebarModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return Qt::NoItemFlags;
    switch (m_entries[index.row()].kind) {
    case SidebarEntry::Kind::header:
        return Qt::NoItemFlags;
    case SidebarEntry::Kind::place:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    case SidebarEntry::Kind::button:
        return Qt::ItemIsEnabled;
    }
    return Qt::NoItemFlags;
}

// --- SidebarView -------------------------------------------------------------------------------------

SidebarView::SidebarView(MailStore& store, std::function<void()> openSettings, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_openSettings(std::move(openSettings))
    , m_switcher(new DeskSwitcherButton(store, m_openSettings, this))
    , m_list(new QListView(this))
    , m_model(new SidebarModel(this))
{
    setObjectName(QStringLiteral("sidebar"));
    setMinimumWidth(minimumWidth);
    setMaximumWidth(maximumWidth);

    m_list->setObjectName(QStringLiteral("sidebarList"));
    m_list->setAccessibleName(tr("Sidebar"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new SidebarDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setMouseTracking(true);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->installEventFilter(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 10, 12, 6);
    header->addWidget(m_switcher);
    column->addLayout(header);
    column->addWidget(m_list, 1);
    column->addWidget(new SyncStatusLine(m_store, this));
    column->addWidget(new TeamStatusLine(m_store, this));
    setFocusProxy(m_list);

    connect(
        m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SidebarView::userSelected);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { run(index.row()); });
    connect(m_list, &QListView::customContextMenuRequested, this, &SidebarView::showContextMenu);
    connect(m_model, &QAbstractItemModel::modelReset, this, &SidebarView::showEntries);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &SidebarView::showEntries);
    connect(&m_store, &MailStore::dashboardChanged, this, &SidebarView::showStore);
    connect(&m_store, &MailStore::accountsChanged, this, &SidebarView::showStore);
    connect(&m_store, &MailStore::foldersByAccountChanged, this, &SidebarView::showStore);
    connect(&m_store, &MailStore::composeDraftsChanged, this, &SidebarView::showStore);
    connect(&m_store, &MailStore::destinationChanged, this, &SidebarView::showDestination);
    m_list->viewport()->setAcceptDrops(true);
    m_list->viewport()->installEventFilter(this);
    showStore();
    showEntries();
}

void SidebarView::showStore()
{
    const QList<SidebarEntry> mailboxes
        = SidebarModel::mailboxEntries(m_store.accounts(), m_store.foldersByAccount(), m_expandedAccounts);
    m_model->setEntries(SidebarModel::withDrafts(
        SidebarModel::entries(m_store.dashboard(), mailboxes), m_store.composeDrafts().size()));
}

QSize SidebarView::sizeHint() const
{
    return { idealWidth, QWidget::sizeHint().height() };
}

DynamicStateSymbolIcon* SidebarView::icon(int row) const
{
    return m_icons.value(row);
}

void SidebarView::showEntries()
{
    const QList<SidebarEntry>& entries = m_model->entries();
    const std::optional<int> selectedRow = m_model->rowOf(m_store.destination());
    if (m_icons.size() != entries.size() || m_list->indexWidget(m_model->index(0)) == nullptr) {
        m_icons.clear();
        for (qsizetype row = 0; row < entries.size(); ++row) {
            const SidebarEntry& entry = entries[row];
            if (entry.kind != SidebarEntry::Kind::place) {
                m_icons.append(nullptr);
                continue;
            }
            // A clear carrier over the whole line, so that the list still gets the clicks.
            auto* carrier = new QWidget;
            carrier->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto* layout = new QHBoxLayout(carrier);
            layout->setContentsMargins(iconLeft + entry.depth * levelIndent, 0, 0, 0);
            auto* icon = new DynamicStateSymbolIcon(entry.symbol, int(entry.activeCount),
                int(entry.totalCount), entry.color, row == selectedRow, iconSize, carrier);
            layout->addWidget(icon, 0, Qt::AlignLeft | Qt::AlignVCenter);
            m_list->setIndexWidget(m_model->index(int(row)), carrier);
            m_icons.append(icon);
        }
    } else {
        for (qsizetype row = 0; row < entries.size(); ++row) {
            if (DynamicStateSymbolIcon* icon = m_icons[row]) {
                icon->setCounts(int(entries[row].activeCount), int(entries[row].totalCount));
                icon->setColor(entries[row].color);
            }
        }
    }
    showDestination();
}

void SidebarView::showDestination()
{
    const std::optional<int> row = m_model->rowOf(m_store.destination());
    m_showingDestination = true;
    if (row)
        m_list->selectionModel()->setCurrentIndex(m_model->index(*row), QItemSelectionModel::ClearAndSelect);
    else
        m_list->selectionModel()->clearSelection();
    m_showingDestination = false;
    for (qsizetype index = 0; index < m_icons.size(); ++index) {
        if (DynamicStateSymbolIcon* icon = m_icons[index])
            icon->setSelected(index == row);
    }
}

void SidebarView::userSelected()
{
    if (m_showingDestination)
        return;
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        // A cleared selection changes nothing: the destination stays, and so does its highlight.
        showDestination();
        return;
    }
    const SidebarEntry& entry = m_model->entries().at(selected.first().row());
    // The place on screen chosen again changes nothing, as a selection that did not change.
    if (entry.destination && *entry.destination != m_store.destination())
        m_store.navigate(*entry.destination);
}

void SidebarView::run(int row)
{
    if (row < 0 || row >= m_model->entries().size())
        return;
    const SidebarEntry& entry = m_model->entries().at(row);
    switch (entry.action) {
    case SidebarEntry::Action::none:
        return;
    case SidebarEntry::Action::toggleAccount:
        if (!m_expandedAccounts.remove(*entry.accountID))
            m_expandedAccounts.insert(*entry.accountID);
        showStore();
        return;
    case SidebarEntry::Action::addTray:
        m_store.setShowAddTraySheet(true);
        return;
    case SidebarEntry::Action::endDay:
        m_store.setShowEndDaySheet(true);
        return;
    case SidebarEntry::Action::settings:
        if (m_openSettings)
            m_openSettings();
        return;
    case SidebarEntry::Action::drafts: {
        const QRect line = m_list->visualRect(m_model->index(row));
        Q_EMIT draftsRequested(m_list->viewport()->mapToGlobal(line.bottomLeft()));
        return;
    }
    }
}

std::optional<MailboxFolder> SidebarView::folderAt(const QPoint& position) const
{
    const QModelIndex index = m_list->indexAt(position);
    if (!index.isValid())
        return std::nullopt;
    const std::optional<SidebarDestination>& destination = m_model->entries().at(index.row()).destination;
    if (!destination || destination->kind() != SidebarDestination::Kind::folder)
        return std::nullopt;
    return m_store.knownFolder(*destination->accountID(), *destination->folderName());
}

bool SidebarView::dropOnFolder(QDropEvent& event)
{
    const std::optional<MailboxFolder> folder = folderAt(event.position().toPoint());
    const QString id = QString::fromUtf8(event.mimeData()->data(QString::fromLatin1(messageIDMimeType)));
    const QList<EmailMessage>& rows = m_store.messages();
    const auto message
        = std::find_if(rows.cbegin(), rows.cend(), [&](const EmailMessage& row) { return row.id() == id; });
    // Mail moves between the folders of its own account only.
    if (!folder || message == rows.cend() || message->accountID != folder->accountID
        || message->folderName == folder->imapName)
        return false;
    if (event.type() == QEvent::Drop)
        m_store.moveToFolder(*message, folder->imapName);
    event.setDropAction(Qt::MoveAction);
    event.accept();
    return true;
}

bool SidebarView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport()
        && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove
            || event->type() == QEvent::Drop)) {
        auto* drop = static_cast<QDropEvent*>(event);
        // Enter is accepted for any message, so that the moves over the lines are seen at all.
        if (event->type() == QEvent::DragEnter
            && drop->mimeData()->hasFormat(QString::fromLatin1(messageIDMimeType))) {
            drop->acceptProposedAction();
            return true;
        }
        if (!dropOnFolder(*drop))
            drop->ignore();
        return true;
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            moveCurrent(key == Qt::Key_Down ? 1 : -1);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            const QModelIndex current = m_list->currentIndex();
            if (current.isValid()
                && m_model->entries().at(current.row()).kind == SidebarEntry::Kind::button) {
                run(current.row());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SidebarView::moveCurrent(int step)
{
    const QList<SidebarEntry>& entries = m_model->entries();
    // Section titles are passed over.
    for (int row = m_list->currentIndex().row() + step; row >= 0 && row < entries.size(); row += step) {
        const SidebarEntry::Kind kind = entries[row].kind;
        if (kind == SidebarEntry::Kind::header)
            continue;
        m_list->selectionModel()->setCurrentIndex(m_model->index(row),
            kind == SidebarEntry::Kind::place ? QItemSelectionModel::ClearAndSelect
                                              : QItemSelectionModel::NoUpdate);
        return;
    }
}

QMenu* SidebarView::trayMenu(const DeskTray& tray, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QAction* edit = menu->addAction(tr("Edit Tray…"));
    connect(edit, &QAction::triggered, this, [this, tray] { m_store.setEditingTray(tray); });
    QList<QAction*> changes { edit };
    if (!tray.isSystem) {
        QAction* remove = menu->addAction(
            symbolIcon(QStringLiteral("trash"), QColor(0xDC, 0x26, 0x26)), tr("Delete Tray"));
        connect(remove, &QAction::triggered, this, [this, tray] { m_store.deleteCustomTray(tray); });
        changes.append(remove);
    }
    if (!m_store.canEdit(tray)) {
        for (QAction* change : std::as_const(changes)) {
            change->setEnabled(false);
            change->setToolTip(MailStore::teamAdminOnlyMessage());
        }
        menu->setToolTipsVisible(true);
    }
    return menu;
}

void SidebarView::showContextMenu(const QPoint& position)
{
    const QModelIndex index = m_list->indexAt(position);
    if (!index.isValid())
        return;
    const std::optional<DeskTray>& tray = m_model->entries().at(index.row()).tray;
    if (!tray)
        return;
    QMenu* menu = trayMenu(*tray, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_list->viewport()->mapToGlobal(position));
}

}  // namespace kaplo
