#include "Views/Desk/MessageListHeader.h"

#include "Views/Desk/AnimatedDeskTrayIcon.h"
#include "Views/Desk/FilterCapsules.h"
#include "Views/Look/DynamicStateSymbolIcon.h"
#include "Views/Look/KaploLottieBadge.h"
#include "Views/Look/SideScroller.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kaplo {

namespace {

constexpr int rowSpacing = 10;
constexpr int chipSpacing = 6;
constexpr int iconFrameSide = 32;
constexpr int statusIconSize = 18;
constexpr int syncBadgeSize = 22;
const QString separator = QStringLiteral(" \u00B7 ");

QString items(qint64 count)
{
    const int n = static_cast<int>(count);
    return QCoreApplication::translate("kaplo::MessageListHeader", "%n item(s)", nullptr, n);
}

QString acrossAllMail(qint64 count)
{
    const int n = static_cast<int>(count);
    return QCoreApplication::translate(
        "kaplo::MessageListHeader", "%n search result(s) across all mail", nullptr, n);
}

// The count and the status in one text, as some languages put the number after the status's name.
QString acrossAllTrays(WorkflowStatus status, qint64 count)
{
    const int n = static_cast<int>(count);
    switch (status) {
    case WorkflowStatus::actionRequired:
        return QCoreApplication::translate(
            "kaplo::MessageListHeader", "%n needs action across all trays", nullptr, n);
    case WorkflowStatus::waitingOn:
        return QCoreApplication::translate(
            "kaplo::MessageListHeader", "%n waiting on across all trays", nullptr, n);
    case WorkflowStatus::deferred:
        return QCoreApplication::translate(
            "kaplo::MessageListHeader", "%n deferred across all trays", nullptr, n);
    }
    Q_UNREACHABLE();
}

// A row of capsules that scrolls sideways when it is wider than the list, with arrows at a cut edge.
QWidget* scrollingRow(const QList<QWidget*>& items, QWidget* parent)
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(chipSpacing);
    for (QWidget* item : items)
        row->addWidget(item, 0, Qt::AlignVCenter);
    row->addStretch(1);
    auto* scroller = new SideScroller(content, parent);
    scroller->setFixedHeight(content->sizeHint().height());
    return scroller;
}

QWidget* plainRow(const QList<QWidget*>& items, QWidget* parent)
{
    auto* container = new QWidget(parent);
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(chipSpacing);
    for (QWidget* item : items)
        row->addWidget(item, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return container;
}

struct HeaderIcon {
    enum class View { tray, symbol };
    View view = View::symbol;
    QString symbol;
    QColor color;
    qint64 activeCount = 0;
    qint64 totalCount = 0;
};

HeaderIcon headerIcon(const MailStore& store)
{
    const qint64 listed = store.messages().size();
    const DeskDashboardSnapshot& dashboard = store.dashboard();
    const SidebarDestination& destination = store.destination();
    switch (destination.kind()) {
    case SidebarDestination::Kind::reception:
        return { HeaderIcon::View::tray, QStringLiteral("tray.and.arrow.down"), Theme::accent(),
            dashboard.receptionCount, dashboard.receptionCount };
    case SidebarDestination::Kind::myDeskOverview:
        if (dashboard.totalNeedsAction > 0)
            return { HeaderIcon::View::symbol, QStringLiteral("square.grid.2x2"), Theme::accent(),
                dashboard.totalNeedsAction, dashboard.totalNeedsAction };
        return { HeaderIcon::View::symbol, QStringLiteral("checkmark.seal.fill"), Theme::green(), 0, 0 };
    case SidebarDestination::Kind::tray: {
        const std::optional<DeskTray> tray = store.tray(destination.trayID());
        const std::optional<TraySummaryMetrics> metrics = MessageListHeader::activeTrayMetrics(store);
        return { HeaderIcon::View::tray, tray ? tray->iconName : QStringLiteral("tray"),
            colorFromHex(tray ? tray->colorHex : QStringLiteral("#2563EB")),
            metrics ? metrics->actionRequiredCount : listed, metrics ? metrics->totalCount : listed };
    }
    case SidebarDestination::Kind::deskGlobalStatus: {
        const WorkflowStatus status = *destination.status();
        const QColor colors[] = { Theme::actionRequired(), Theme::waitingOn(), Theme::deferred() };
        return { HeaderIcon::View::symbol, systemImage(status), colors[static_cast<int>(status)], listed,
            listed };
    }
    case SidebarDestination::Kind::filingCabinet:
        return { HeaderIcon::View::symbol, QStringLiteral("archivebox"), Theme::secondary(), 0,
            dashboard.cabinetCount };
    case SidebarDestination::Kind::folder: {
        const std::optional<MailboxFolder> folder = store.shownFolder();
        return { HeaderIcon::View::symbol, systemImage(folder ? folder->role : FolderRole::custom),
            Theme::secondary(), 0, listed };
    }
    }
    Q_UNREACHABLE();
}

// Tells no filter apart from a filter of any identifier.
QString optionalKey(const std::optional<QString>& id)
{
    return id ? QLatin1Char('=') + *id : QStringLiteral("-");
}

// The shown folder holds mail by the server's count or by what is listed (the count may be older).
bool shownFolderHoldsMail(const MailStore& store)
{
    const std::optional<MailboxFolder> shown = store.shownFolder();
    return (shown && shown->totalCount > 0) || !store.messages().isEmpty();
}

int clampedCount(qint64 count)
{
    return static_cast<int>(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max()));
}

}  // namespace

MessageListHeader::MessageListHeader(MailStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(14, 12, 14, 12);
    m_column->setSpacing(rowSpacing);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    m_iconFrame = new QWidget(this);
    m_iconFrame->setFixedSize(iconFrameSide, iconFrameSide);
    auto* iconLayout = new QHBoxLayout(m_iconFrame);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("headerTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(Theme::font(TextStyle::headline));
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("headerSubtitle"));
    m_subtitle->setTextFormat(Qt::PlainText);
    // Longer languages take a second line in a narrow list rather than lose the end of the text.
    m_subtitle->setWordWrap(true);
    m_subtitle->setFont(Theme::font(TextStyle::caption));
    setForeground(*m_subtitle, Theme::secondary());
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    m_syncBadge
        = new KaploLottieBadge(KaploLottieAsset::syncPulse, LottieLoopMode::loop, syncBadgeSize, this);
    m_syncBadge->setAccessibleName(tr("Syncing"));
    titleRow->addWidget(m_iconFrame, 0, Qt::AlignVCenter);
    titleRow->addLayout(texts, 1);
    titleRow->addWidget(m_syncBadge, 0, Qt::AlignVCenter);
    m_conversations = new QToolButton(this);
    m_conversations->setObjectName(QStringLiteral("conversationsToggle"));
    // An icon only: the title and its subtitle need the width at the window's smallest size.
    m_conversations->setIcon(symbolIcon(QStringLiteral("bubble.left.and.bubble.right"), Theme::secondary()));
    m_conversations->setIconSize(QSize(16, 16));
    m_conversations->setAutoRaise(true);
    m_conversations->setToolTip(tr("Show one row per conversation"));
    m_conversations->setAccessibleName(tr("Conversations"));
    m_conversations->setCheckable(true);
    m_conversations->setChecked(m_store.showsConversations());
    connect(m_conversations, &QToolButton::toggled, &m_store, &MailStore::setShowsConversations);
    connect(&m_store, &MailStore::showsConversationsChanged, m_conversations,
        [this] { m_conversations->setChecked(m_store.showsConversations()); });
    titleRow->addWidget(m_conversations, 0, Qt::AlignVCenter);
    m_column->addLayout(titleRow);

    for (const auto changed : { &MailStore::destinationChanged, &MailStore::dashboardChanged,
             &MailStore::messagesChanged, &MailStore::traysChanged, &MailStore::workspacesChanged,
             &MailStore::desksChanged, &MailStore::activeDeskIDChanged, &MailStore::deskMembersChanged,
             &MailStore::syncStatesChanged, &MailStore::activeWorkspaceFilterIDChanged,
             &MailStore::activeTrayStatusFilterChanged, &MailStore::activeVisibilityFilterChanged,
             &MailStore::activeResponsibilityFilterChanged, &MailStore::activeCabinetTrayFilterIDChanged,
             &MailStore::searchSourceChanged, &MailStore::searchTextChanged })
        connect(&m_store, changed, this, &MessageListHeader::rebuild);
    rebuild();
}

QString MessageListHeader::title() const
{
    return m_title->text();
}

QString MessageListHeader::subtitle() const
{
    return m_subtitle->text();
}

std::optional<TraySummaryMetrics> MessageListHeader::activeTrayMetrics(const MailStore& store)
{
    const SidebarDestination& destination = store.destination();
    if (destination.kind() != SidebarDestination::Kind::tray)
        return std::nullopt;
    const QList<TraySummaryMetrics>& metrics = store.dashboard().trayMetrics;
    const auto found = std::find_if(metrics.cbegin(), metrics.cend(),
        [&](const TraySummaryMetrics& tray) { return tray.tray.id == *destination.trayID(); });
    if (found == metrics.cend())
        return std::nullopt;
    return *found;
}

QString MessageListHeader::headerSubtitle(const MailStore& store)
{
    const QString source = store.searchSourceText();
    return source.isEmpty() ? listSubtitle(store) : listSubtitle(store) + separator + source;
}

QString MessageListHeader::listSubtitle(const MailStore& store)
{
    const qint64 listed = store.messages().size();
    const SidebarDestination& destination = store.destination();
    switch (destination.kind()) {
    case SidebarDestination::Kind::reception:
        // An empty list under a search says nothing of what waits in Reception.
        if (listed == 0)
            return store.searchText().isEmpty() ? tr("Front door clear") : tr("No search results");
        // The servers' results come from every folder, the Sent and Archive folders too.
        if (store.searchSource() != MailStore::SearchSource::cache && !store.searchText().trimmed().isEmpty())
            return acrossAllMail(listed);
        return tr("%n incoming", nullptr, static_cast<int>(listed)) + separator
            + tr("route to your desk or file");
    case SidebarDestination::Kind::myDeskOverview:
        return acrossAllMail(listed);
    case SidebarDestination::Kind::tray: {
        const std::optional<TraySummaryMetrics> metrics = activeTrayMetrics(store);
        if (!metrics)
            return items(listed);
        const QString total = items(metrics->totalCount) + separator;
        return metrics->actionRequiredCount > 0
            ? total + tr("%n requiring attention", nullptr, static_cast<int>(metrics->actionRequiredCount))
            : total + tr("up to date");
    }
    case SidebarDestination::Kind::deskGlobalStatus:
        return acrossAllTrays(*destination.status(), listed);
    case SidebarDestination::Kind::filingCabinet:
        return tr("%n archived item(s)", nullptr, static_cast<int>(listed));
    case SidebarDestination::Kind::folder: {
        const std::optional<MailboxFolder> folder = store.shownFolder();
        const qint64 total = folder ? std::max(folder->totalCount, listed) : listed;
        return tr("%n message(s)", nullptr, static_cast<int>(total)) + separator
            + tr("%n unread", nullptr, static_cast<int>(folder ? folder->unreadCount : 0));
    }
    }
    Q_UNREACHABLE();
}

bool MessageListHeader::isSharedForFilters(const MailStore& store)
{
    return store.activeDesk().isShared || store.deskMembers().size() >= 2;
}

void MessageListHeader::rebuild()
{
    m_title->setText(m_store.currentDestinationTitle());
    m_subtitle->setText(headerSubtitle(m_store));
    m_syncBadge->setVisible(m_store.anySyncing());
    showIcon();
    // A row is built again only when what it shows changed, so that a keyboard user's focus and the
    // rows' scroll positions survive the many reloads that change nothing in them.
    const QString workspaceKey = workspacePillsKey();
    if (workspaceKey != m_workspaceKey) {
        m_workspaceKey = workspaceKey;
        replace(m_workspaceRow, m_store.workspaces().isEmpty() ? nullptr : buildWorkspacePills(), 1);
    }
    const QString filterKey = filterAreaKey();
    if (filterKey != m_filterKey) {
        m_filterKey = filterKey;
        replace(m_filterArea, buildFilterArea(), m_workspaceRow ? 2 : 1);
    }
}

QString MessageListHeader::workspacePillsKey() const
{
    QStringList parts { optionalKey(m_store.activeWorkspaceFilterID()) };
    for (const BusinessWorkspace& workspace : m_store.workspaces())
        parts << workspace.id << workspace.name << workspace.iconName << workspace.colorHex;
    return parts.join(QChar(0x1F));
}

QString MessageListHeader::filterAreaKey() const
{
    const SidebarDestination& destination = m_store.destination();
    QStringList parts { QString::number(static_cast<int>(destination.kind())) };
    switch (destination.kind()) {
    case SidebarDestination::Kind::tray: {
        const std::optional<TraySummaryMetrics> metrics = activeTrayMetrics(m_store);
        if (metrics) {
            parts << QString::number(metrics->totalCount) << QString::number(metrics->actionRequiredCount)
                  << QString::number(metrics->waitingOnCount) << QString::number(metrics->deferredCount);
        } else {
            parts << QStringLiteral("listed") << QString::number(m_store.messages().size());
        }
        parts << (m_store.activeTrayStatusFilter() ? toString(*m_store.activeTrayStatusFilter()) : QString())
              << toString(m_store.activeResponsibilityFilter());
        [[fallthrough]];
    }
    case SidebarDestination::Kind::reception:
        parts << QString::number(isSharedForFilters(m_store))
              << (m_store.activeVisibilityFilter() ? toString(*m_store.activeVisibilityFilter()) : QString());
        break;
    case SidebarDestination::Kind::filingCabinet:
        parts << optionalKey(m_store.activeCabinetTrayFilterID());
        for (const DeskTray& tray : m_store.trays())
            parts << tray.id << tray.name << tray.colorHex;
        break;
    case SidebarDestination::Kind::folder:
        // Whether it holds mail enables the Trash's "Empty Trash".
        parts << destination.accountID()->toString() << *destination.folderName()
              << QString::number(shownFolderHoldsMail(m_store));
        break;
    case SidebarDestination::Kind::deskGlobalStatus:
    case SidebarDestination::Kind::myDeskOverview:
        break;
    }
    return parts.join(QChar(0x1F));
}

void MessageListHeader::replace(QPointer<QWidget>& slot, QWidget* replacement, int layoutIndex)
{
    // The control that had the keyboard focus hands it to its successor with the same title.
    QString focusedTitle;
    if (slot) {
        if (const auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            focused && slot->isAncestorOf(focused))
            focusedTitle = focused->text();
        // The old controls go later: one of them may be the button whose click led here.
        slot->hide();
        m_column->removeWidget(slot);
        slot->deleteLater();
    }
    slot = replacement;
    if (!replacement)
        return;
    m_column->insertWidget(layoutIndex, replacement);
    if (focusedTitle.isEmpty())
        return;
    const QList<QAbstractButton*> buttons = replacement->findChildren<QAbstractButton*>();
    const auto successor = std::find_if(buttons.cbegin(), buttons.cend(),
        [&](const QAbstractButton* button) { return button->text() == focusedTitle; });
    if (successor != buttons.cend())
        (*successor)->setFocus(Qt::OtherFocusReason);
}

void MessageListHeader::showIcon()
{
    const HeaderIcon icon = headerIcon(m_store);
    const QString identity = QStringLiteral("%1|%2|%3")
                                 .arg(static_cast<int>(icon.view))
                                 .arg(icon.symbol, icon.color.name(QColor::HexArgb));
    if (identity == m_iconIdentity) {
        if (auto* tray = qobject_cast<AnimatedDeskTrayIcon*>(m_icon))
            tray->setCounts(clampedCount(icon.activeCount), clampedCount(icon.totalCount));
        else if (auto* symbol = qobject_cast<DynamicStateSymbolIcon*>(m_icon))
            symbol->setCounts(clampedCount(icon.activeCount), clampedCount(icon.totalCount));
        return;
    }
    delete m_icon;
    if (icon.view == HeaderIcon::View::tray) {
        auto* tray = new AnimatedDeskTrayIcon(icon.symbol, icon.color, clampedCount(icon.activeCount),
            clampedCount(icon.totalCount), m_iconFrame);
        tray->setFixedSize(iconFrameSide, iconFrameSide);
        m_icon = tray;
    } else {
        m_icon = new DynamicStateSymbolIcon(icon.symbol, clampedCount(icon.activeCount),
            clampedCount(icon.totalCount), icon.color, false, statusIconSize, m_iconFrame);
    }
    m_icon->setObjectName(QStringLiteral("headerIcon"));
    m_iconFrame->layout()->addWidget(m_icon);
    m_iconFrame->layout()->setAlignment(m_icon, Qt::AlignCenter);
    m_iconIdentity = identity;
}

QWidget* MessageListHeader::buildWorkspacePills()
{
    const std::optional<QString>& active = m_store.activeWorkspaceFilterID();
    QList<QWidget*> pills;
    auto* all = new WorkspaceFilterPill(
        tr("All"), QStringLiteral("square.stack.3d.up"), Theme::accent(), !active.has_value());
    connect(
        all, &QAbstractButton::clicked, this, [this] { m_store.setActiveWorkspaceFilterID(std::nullopt); });
    pills.append(all);
    for (const BusinessWorkspace& workspace : m_store.workspaces()) {
        auto* pill = new WorkspaceFilterPill(
            workspace.name, workspace.iconName, colorFromHex(workspace.colorHex), active == workspace.id);
        connect(pill, &QAbstractButton::clicked, this,
            [this, id = workspace.id] { m_store.setActiveWorkspaceFilterID(id); });
        pills.append(pill);
    }
    QWidget* row = scrollingRow(pills, this);
    row->setObjectName(QStringLiteral("workspacePills"));
    row->setAccessibleName(tr("Workspaces"));
    return row;
}

QWidget* MessageListHeader::buildFilterArea()
{
    switch (m_store.destination().kind()) {
    case SidebarDestination::Kind::tray:
        return buildTrayStatusFilterBar();
    case SidebarDestination::Kind::reception:
        return isSharedForFilters(m_store) ? buildVisibilityFilterStrip() : nullptr;
    case SidebarDestination::Kind::filingCabinet:
        return buildCabinetTrayFilterBar();
    case SidebarDestination::Kind::folder:
        return buildTrashBar();
    case SidebarDestination::Kind::deskGlobalStatus:
    case SidebarDestination::Kind::myDeskOverview:
        return nullptr;
    }
    Q_UNREACHABLE();
}

QWidget* MessageListHeader::buildTrashBar()
{
    const std::optional<MailboxFolder> shown = m_store.shownFolder();
    if (!shown || trashFolder(m_store.foldersByAccount().value(shown->accountID)) != shown)
        return nullptr;
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto* empty = new QPushButton(tr("Empty Trash"), bar);
    empty->setObjectName(QStringLiteral("emptyTrashButton"));
    empty->setEnabled(shownFolderHoldsMail(m_store));
    connect(empty, &QPushButton::clicked, this,
        [this, accountID = shown->accountID] { m_store.setTrashAwaitingEmptying(accountID); });
    row->addWidget(empty);
    row->addStretch(1);
    return bar;
}

QWidget* MessageListHeader::buildTrayStatusFilterBar()
{
    const std::optional<TraySummaryMetrics> metrics = activeTrayMetrics(m_store);
    const std::optional<WorkflowStatus>& active = m_store.activeTrayStatusFilter();
    struct Chip {
        QString title;
        qint64 count;
        QColor color;
        std::optional<WorkflowStatus> status;
    };
    const Chip chips[] = {
        { tr("All"), metrics ? metrics->totalCount : static_cast<qint64>(m_store.messages().size()),
            Theme::primary(), std::nullopt },
        { kaplo::title(WorkflowStatus::actionRequired), metrics ? metrics->actionRequiredCount : 0,
            Theme::actionRequired(), WorkflowStatus::actionRequired },
        { kaplo::title(WorkflowStatus::waitingOn), metrics ? metrics->waitingOnCount : 0, Theme::waitingOn(),
            WorkflowStatus::waitingOn },
        { kaplo::title(WorkflowStatus::deferred), metrics ? metrics->deferredCount : 0, Theme::deferred(),
            WorkflowStatus::deferred },
    };
    QList<QWidget*> items;
    for (const Chip& chip : chips) {
        auto* button = new StatusFilterChip(chip.title, chip.count, chip.color, active == chip.status);
        connect(button, &QAbstractButton::clicked, this,
            [this, status = chip.status] { m_store.setActiveTrayStatusFilter(status); });
        items.append(button);
    }

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("trayStatusFilterBar"));
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(chipSpacing);
    QWidget* statusChips = scrollingRow(items, bar);
    statusChips->setAccessibleName(tr("Status"));
    column->addWidget(statusChips);
    if (isSharedForFilters(m_store))
        column->addWidget(buildVisibilityFilterStrip());
    column->addWidget(buildResponsibilityControl(), 0, Qt::AlignLeft);
    return bar;
}

QWidget* MessageListHeader::buildVisibilityFilterStrip()
{
    const std::optional<CorrespondenceVisibility>& active = m_store.activeVisibilityFilter();
    const std::pair<QString, QColor> looks[] = {
        { tr("Private"), Theme::secondary() },
        { tr("Shared on Desk"), Theme::sharedOnDesk() },
    };
    QList<QWidget*> items;
    auto* all = new StatusFilterChip(tr("All"), std::nullopt, Theme::primary(), !active.has_value());
    connect(
        all, &QAbstractButton::clicked, this, [this] { m_store.setActiveVisibilityFilter(std::nullopt); });
    items.append(all);
    const QList<CorrespondenceVisibility> cases = allCases<CorrespondenceVisibility>();
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const CorrespondenceVisibility visibility = cases[i];
        auto* chip
            = new StatusFilterChip(looks[i].first, std::nullopt, looks[i].second, active == visibility);
        connect(chip, &QAbstractButton::clicked, this,
            [this, visibility] { m_store.setActiveVisibilityFilter(visibility); });
        items.append(chip);
    }
    QWidget* strip = plainRow(items, this);
    strip->setObjectName(QStringLiteral("visibilityFilterStrip"));
    strip->setAccessibleName(tr("Visibility"));
    return strip;
}

QWidget* MessageListHeader::buildResponsibilityControl()
{
    auto* control = new QWidget(this);
    control->setObjectName(QStringLiteral("responsibilityControl"));
    control->setAccessibleName(tr("Responsibility"));
    auto* row = new QHBoxLayout(control);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* group = new QButtonGroup(control);
    group->setExclusive(true);
    for (const ResponsibilityScope scope : allCases<ResponsibilityScope>()) {
        auto* segment = new QToolButton(control);
        segment->setText(kaplo::title(scope));
        segment->setCheckable(true);
        segment->setChecked(m_store.activeResponsibilityFilter() == scope);
        segment->setFont(Theme::font(TextStyle::caption2));
        segment->setFocusPolicy(Qt::TabFocus);
        group->addButton(segment);
        row->addWidget(segment);
        connect(segment, &QToolButton::clicked, this,
            [this, scope] { m_store.setActiveResponsibilityFilter(scope); });
    }
    return control;
}

QWidget* MessageListHeader::buildCabinetTrayFilterBar()
{
    const std::optional<QString>& active = m_store.activeCabinetTrayFilterID();
    QList<QWidget*> items;
    auto* all = new StatusFilterChip(tr("All Trays"), std::nullopt, Theme::primary(), !active.has_value());
    connect(
        all, &QAbstractButton::clicked, this, [this] { m_store.setActiveCabinetTrayFilterID(std::nullopt); });
    items.append(all);
    for (const DeskTray& tray : m_store.trays()) {
        auto* chip
            = new StatusFilterChip(tray.name, std::nullopt, colorFromHex(tray.colorHex), active == tray.id);
        connect(chip, &QAbstractButton::clicked, this,
            [this, id = tray.id] { m_store.setActiveCabinetTrayFilterID(id); });
        items.append(chip);
    }
    QWidget* bar = scrollingRow(items, this);
    bar->setObjectName(QStringLiteral("cabinetTrayFilterBar"));
    bar->setAccessibleName(tr("Trays"));
    return bar;
}

}  // namespace kaplo
