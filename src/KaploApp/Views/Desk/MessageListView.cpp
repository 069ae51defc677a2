#include "Views/Desk/MessageListView.h"

#include "Views/Desk/BulkActionBar.h"
#include "Views/Desk/CorrespondenceRow.h"
#include "Views/Desk/FolderTree.h"
#include "Views/Desk/MessageListHeader.h"
#include "Views/Desk/MessageListModel.h"
#include "Views/Look/EditorialIllustration.h"
#include "Views/Look/KaploLottieBadge.h"
#include "Views/Look/OverlayMotion.h"
#include "Views/Look/SmartDateFormatter.h"
#include "Views/Look/Spring.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kaplo {

namespace {

constexpr int placeholderPadding = 24;
constexpr int bulkBarInset = 12;
constexpr SpringCurve bulkBarSpring { 0.28, 0.82 };

QLabel* textLabel(const QString& text, TextStyle style, bool secondary, bool centred, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::font(style));
    label->setWordWrap(true);
    label->setAlignment(centred ? Qt::AlignHCenter : Qt::AlignLeft);
    if (secondary)
        setForeground(*label, Theme::secondary());
    return label;
}

// A centred column filling the content area, padded on every side.
QVBoxLayout* placeholderColumn(QWidget* page, int spacing)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(
        placeholderPadding, placeholderPadding, placeholderPadding, placeholderPadding);
    column->setSpacing(spacing);
    column->addStretch(1);
    return column;
}

void addCentred(QVBoxLayout* column, QWidget* widget)
{
    column->addWidget(widget, 0, Qt::AlignHCenter);
}

EditorialIllustration* illustration(KaploAssetImage asset, QSize size, QWidget* parent)
{
    auto* picture = new EditorialIllustration(asset, 14, parent);
    picture->setFixedSize(size);
    return picture;
}

}  // namespace

// --- The list ----------------------------------------------------------------------------------------

CorrespondenceListView::CorrespondenceListView(QWidget* parent)
    : QListView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(false);
    // Rows are laid out in batches: the first screenful paints before the rest of a long list is measured.
    setLayoutMode(QListView::Batched);
    setBatchSize(40);
    setAccessibleName(tr("Correspondence"));
}

void CorrespondenceListView::setRowDelegate(CorrespondenceRowDelegate* delegate)
{
    m_delegate = delegate;
    setItemDelegate(delegate);
}

bool CorrespondenceListView::isOnSuggestion(const QPoint& position) const
{
    const QModelIndex index = indexAt(position);
    const auto* content
        = index.data(CorrespondenceRowDelegate::contentRole).value<const CorrespondenceRowContent*>();
    return content && m_delegate
        && m_delegate->suggestionRect(*content, visualRect(index)).contains(position);
}

void CorrespondenceListView::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const QModelIndex index = indexAt(position);
    // The row menu acts on the row under the pointer and leaves the selection as it is.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && isOnSuggestion(position)) {
        m_swallowRelease = true;
        event->accept();
        Q_EMIT suggestionPressed(index);
        return;
    }
    // The "Load Older Mail" row is a control, not a row to select.
    if (index.isValid() && !(index.flags() & Qt::ItemIsSelectable)) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void CorrespondenceListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (std::exchange(m_swallowRelease, false) || event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void CorrespondenceListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second press on a badge or with the right button is not a row press either.
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::RightButton || isOnSuggestion(position)) {
        event->accept();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void CorrespondenceListView::keyPressEvent(QKeyEvent* event)
{
    const bool menuKey = event->key() == Qt::Key_Menu
        || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        event->accept();
        const QModelIndex current = currentIndex();
        if (current.isValid() && (current.flags() & Qt::ItemIsSelectable))
            Q_EMIT customContextMenuRequested(visualRect(current).center());
        return;
    }
    QListView::keyPressEvent(event);
}

QModelIndex CorrespondenceListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Keys move among the messages only: the "Load Older Mail" row below them is not selectable, and
    // landing on it would clear the selection.
    QModelIndex moved = QListView::moveCursor(cursorAction, modifiers);
    while (moved.isValid() && !(moved.flags() & Qt::ItemIsSelectable))
        moved = moved.siblingAtRow(moved.row() - 1);
    return moved.isValid() ? moved : currentIndex();
}

void CorrespondenceListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Rows wrap their note to the width: their heights follow it.
    scheduleDelayedItemsLayout();
}

std::optional<CorrespondenceListView::Place> CorrespondenceListView::place() const
{
    if (verticalScrollBar()->value() == 0)
        return std::nullopt;
    const QModelIndex top = indexAt(QPoint(1, 1));
    if (!top.isValid())
        return std::nullopt;
    return Place { top.row(), visualRect(top).top() };
}

void CorrespondenceListView::restorePlace(std::optional<Place> place, const QModelIndex& keep)
{
    m_placePending = true;
    m_pendingPlace = place;
    m_pendingVisible = keep;
    m_pendingHint = EnsureVisible;
    applyPendingPlace();
}

bool CorrespondenceListView::isLaidOut(const QModelIndex& index) const
{
    // Rows come in batches: one not measured yet has no place in the view.
    return index.isValid() && visualRect(index).isValid();
}

void CorrespondenceListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (index.isValid() && !isLaidOut(index)) {
        m_pendingVisible = index;
        m_pendingHint = hint;
        return;
    }
    m_pendingVisible = QPersistentModelIndex();
    QListView::scrollTo(index, hint);
}

void CorrespondenceListView::updateGeometries()
{
    QListView::updateGeometries();
    applyPendingPlace();
}

void CorrespondenceListView::applyPendingPlace()
{
    if (!model())
        return;
    if (m_placePending) {
        if (!m_pendingPlace) {
            verticalScrollBar()->setValue(0);
        } else if (const QModelIndex row = model()->index(m_pendingPlace->row, 0); isLaidOut(row)) {
            QScrollBar& bar = *verticalScrollBar();
            bar.setValue(bar.value() + visualRect(row).top() - m_pendingPlace->offset);
        }
    }
    if (m_pendingVisible.isValid() && isLaidOut(m_pendingVisible))
        QListView::scrollTo(m_pendingVisible, m_pendingHint);
    const int rows = model()->rowCount();
    if (rows == 0 || isLaidOut(model()->index(rows - 1, 0))) {
        m_placePending = false;
        m_pendingVisible = QPersistentModelIndex();
    }
}

// --- The column --------------------------------------------------------------------------------------

MessageListView::MessageListView(MailStore& store, QWidget* parent)
    : MessageListView(store, SmartDateFormatter::shared(), parent)
{
}

MessageListView::MessageListView(MailStore& store, const SmartDateFormatter& dates, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("messageList"));
    setMinimumWidth(320);
    setMaximumWidth(480);
    m_model = new MessageListModel(store, dates, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new MessageListHeader(store, this);
    column->addWidget(m_header);
    column->addWidget(sunkenDivider(this));

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildListArea());
    m_noAccountPage = buildNoAccountPage();
    m_searchPage = buildSearchPage();
    m_receptionPage = buildReceptionPage();
    m_cabinetPage = buildCabinetPage();
    m_upToDatePage = buildUpToDatePage();
    for (QWidget* page : { m_noAccountPage, m_searchPage, m_receptionPage, m_cabinetPage, m_upToDatePage })
        m_pages->addWidget(page);
    column->addWidget(m_pages, 1);
    setFocusProxy(m_list);

    followStore();
    showContent();
    showSearchText();
    showClearFiltersButton();
    showLoadOlderRow();
    showStoreSelection();
}

MessageListView::~MessageListView() = default;

QWidget* MessageListView::buildListArea()
{
    m_listArea = new QWidget(this);
    m_listArea->setObjectName(QStringLiteral("listArea"));
    auto* layout = new QVBoxLayout(m_listArea);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new CorrespondenceListView(m_listArea);
    m_delegate = new CorrespondenceRowDelegate(m_list);
    m_list->setRowDelegate(m_delegate);
    m_list->setModel(m_model);
    // A row dragged onto a folder in the sidebar moves there.
    m_list->setDragEnabled(true);
    m_list->setDragDropMode(QAbstractItemView::DragOnly);
    layout->addWidget(m_list);

    // The bar floats over the list's bottom, outside the layout; it springs in from the bottom edge.
    m_bulkBar = new BulkActionBar(m_store, m_listArea);
    m_bulkBar->hide();
    m_bulkBarMotion
        = new OverlayMotion(*m_bulkBar, OverlayMotion::Edge::bottom, new SpringAnimation(bulkBarSpring));
    m_listArea->installEventFilter(this);
    return m_listArea;
}

QWidget* MessageListView::buildNoAccountPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("noAccountPlaceholder"));
    QVBoxLayout* column = placeholderColumn(page, 16);
    addCentred(column, illustration(KaploAssetImage::receptionHero, { 240, 150 }, page));
    column->addWidget(textLabel(tr("Link an IMAP Account"), TextStyle::headline, false, true, page));
    column->addWidget(textLabel(tr("Connect an account to bring incoming mail into Reception."),
        TextStyle::callout, true, true, page));
    auto* add = new QPushButton(tr("Add Account…"), page);
    add->setDefault(true);
    connect(add, &QPushButton::clicked, this, [this] { m_store.setShowAddAccountSheet(true); });
    addCentred(column, add);
    column->addStretch(1);
    return page;
}

QWidget* MessageListView::buildSearchPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("searchPlaceholder"));
    QVBoxLayout* column = placeholderColumn(page, 8);
    auto* symbol = new QLabel(page);
    symbol->setPixmap(symbolIcon(QStringLiteral("magnifyingglass"), Theme::secondary()).pixmap(40, 40));
    addCentred(column, symbol);
    m_searchTitle = textLabel(QString(), TextStyle::title3, false, true, page);
    m_searchTitle->setFont(Theme::font(TextStyle::title3, QFont::Bold));
    column->addWidget(m_searchTitle);
    column->addWidget(
        textLabel(tr("Check the spelling or try a new search."), TextStyle::callout, true, true, page));
    m_searchServer = new QPushButton(tr("Search on Server"), page);
    m_searchServer->setObjectName(QStringLiteral("searchOnServer"));
    connect(m_searchServer, &QPushButton::clicked, this, [this] { m_store.searchOnServer(); });
    addCentred(column, m_searchServer);
    column->addStretch(1);
    return page;
}

QWidget* MessageListView::buildReceptionPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("receptionPlaceholder"));
    QVBoxLayout* column = placeholderColumn(page, 14);
    addCentred(column, illustration(KaploAssetImage::receptionHero, { 220, 140 }, page));
    addCentred(
        column, new KaploLottieBadge(KaploLottieAsset::receptionArrival, LottieLoopMode::loop, 42, page));
    column->addWidget(textLabel(tr("Reception is clear"), TextStyle::headline, false, true, page));
    column->addWidget(textLabel(tr("All incoming correspondence has been routed to your desk or filed away."),
        TextStyle::callout, true, true, page));
    auto* check = new QPushButton(tr("Check for New Mail"), page);
    connect(check, &QPushButton::clicked, this, [this] { m_store.syncAllAccounts(); });
    addCentred(column, check);
    column->addStretch(1);
    return page;
}

QWidget* MessageListView::buildCabinetPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("cabinetPlaceholder"));
    QVBoxLayout* column = placeholderColumn(page, 14);
    addCentred(column, illustration(KaploAssetImage::cabinetHero, { 220, 140 }, page));
    column->addWidget(textLabel(tr("Filing Cabinet"), TextStyle::headline, false, true, page));
    column->addWidget(textLabel(tr("Completed correspondence filed from Reception or your Trays lives here."),
        TextStyle::callout, true, true, page));
    column->addStretch(1);
    return page;
}

QWidget* MessageListView::buildUpToDatePage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("upToDatePlaceholder"));
    QVBoxLayout* column = placeholderColumn(page, 12);
    addCentred(column, new KaploLottieBadge(KaploLottieAsset::fennowick, LottieLoopMode::playOnce, 58, page));
    column->addWidget(textLabel(tr("Up to date"), TextStyle::headline, false, true, page));
    QLabel* explanation
        = textLabel(tr("Nothing matches this filter right now."), TextStyle::callout, true, false, page);
    explanation->setWordWrap(false);
    addCentred(column, explanation);
    m_clearFilters = new QPushButton(tr("Clear Filters"), page);
    m_clearFilters->setObjectName(QStringLiteral("clearFilters"));
    connect(m_clearFilters, &QPushButton::clicked, this, [this] {
        m_store.setActiveTrayStatusFilter(std::nullopt);
        m_store.setActiveWorkspaceFilterID(std::nullopt);
        m_store.setActiveResponsibilityFilter(ResponsibilityScope::unassigned);
    });
    addCentred(column, m_clearFilters);
    column->addStretch(1);
    return page;
}

void MessageListView::followStore()
{
    for (const auto changed : { &MailStore::accountsChanged, &MailStore::messagesChanged,
             &MailStore::searchTextChanged, &MailStore::destinationChanged })
        connect(&m_store, changed, this, &MessageListView::showContent);
    connect(&m_store, &MailStore::searchTextChanged, this, &MessageListView::showSearchText);
    connect(&m_store, &MailStore::searchSourceChanged, this, &MessageListView::showSearchText);
    connect(
        &m_store, &MailStore::activeTrayStatusFilterChanged, this, &MessageListView::showClearFiltersButton);
    connect(
        &m_store, &MailStore::activeWorkspaceFilterIDChanged, this, &MessageListView::showClearFiltersButton);
    connect(&m_store, &MailStore::isLoadingOlderChanged, this, &MessageListView::showLoadOlderRow);
    connect(&m_store, &MailStore::selectedMessageIDsChanged, this, &MessageListView::showStoreSelection);
    connect(&m_store, &MailStore::selectedMessageIDChanged, this, &MessageListView::showStoreSelection);
    connect(&m_store, &MailStore::selectedMessageIDsChanged, this, &MessageListView::showBulkActionBar);

    connect(
        m_model, &QAbstractItemModel::modelAboutToBeReset, this, &MessageListView::rememberScrollPosition);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        showLoadOlderRow();
        showStoreSelection();
        restoreScrollPosition();
    });
    // Rows that change height are laid out anew, in batches: the list keeps its place through that too.
    connect(
        m_model, &QAbstractItemModel::layoutAboutToBeChanged, this, &MessageListView::rememberScrollPosition);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &MessageListView::restoreScrollPosition);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current) {
            m_model->setFocusedRow(current.data(MessageListModel::messageIDRole).toString());
        });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &MessageListView::applyListSelection);
    connect(m_list, &CorrespondenceListView::suggestionPressed, this, &MessageListView::pressSuggestion);
    connect(m_list, &QWidget::customContextMenuRequested, this, &MessageListView::showRowMenu);
}

MessageListView::Content MessageListView::content() const
{
    if (m_store.accounts().isEmpty() && m_store.messages().isEmpty())
        return Content::noAccount;
    if (!m_store.messages().isEmpty())
        return Content::list;
    if (!m_store.searchText().isEmpty())
        return Content::searchEmpty;
    switch (m_store.destination().kind()) {
    case SidebarDestination::Kind::reception:
        return Content::reception;
    case SidebarDestination::Kind::filingCabinet:
        return Content::cabinet;
    case SidebarDestination::Kind::tray:
    case SidebarDestination::Kind::deskGlobalStatus:
    case SidebarDestination::Kind::myDeskOverview:
    case SidebarDestination::Kind::folder:
        return Content::upToDate;
    }
    Q_UNREACHABLE();
}

QWidget* MessageListView::contentPage() const
{
    switch (content()) {
    case Content::list:
        return m_listArea;
    case Content::noAccount:
        return m_noAccountPage;
    case Content::searchEmpty:
        return m_searchPage;
    case Content::reception:
        return m_receptionPage;
    case Content::cabinet:
        return m_cabinetPage;
    case Content::upToDate:
        return m_upToDatePage;
    }
    Q_UNREACHABLE();
}

void MessageListView::showContent()
{
    m_pages->setCurrentWidget(contentPage());
}

void MessageListView::showSearchText()
{
    m_searchTitle->setText(tr("No Results for “%1”").arg(m_store.searchText()));
    m_searchServer->setVisible(m_store.searchSource() == MailStore::SearchSource::cache);
}

void MessageListView::showClearFiltersButton()
{
    m_clearFilters->setVisible(m_store.activeTrayStatusFilter() || m_store.activeWorkspaceFilterID());
}

void MessageListView::showLoadOlderRow()
{
    if (!m_model->showsLoadOlderRow())
        return;
    const QModelIndex row = m_model->index(m_model->messageCount());
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    if (m_store.isLoadingOlder()) {
        auto* progress = new QProgressBar(holder);
        progress->setObjectName(QStringLiteral("loadingOlder"));
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setFixedSize(64, 8);
        progress->setAccessibleName(tr("Loading older mail"));
        layout->addWidget(progress);
    } else {
        const bool searching = !m_store.searchText().trimmed().isEmpty();
        auto* button = new QPushButton(m_model->footerText(), holder);
        button->setObjectName(searching ? QStringLiteral("searchOnServer") : QStringLiteral("loadOlderMail"));
        button->setFont(Theme::font(TextStyle::callout));
        connect(button, &QPushButton::clicked, this, [this, searching] {
            if (searching)
                m_store.searchOnServer();
            else
                m_store.loadOlderInInbox();
        });
        layout->addWidget(button);
    }
    layout->addStretch(1);
    m_list->setIndexWidget(row, holder);
}

void MessageListView::showStoreSelection()
{
    // The user's own change: the list shows it already, and its current row stays where the keys or
    // the pointer left it.
    if (m_applyingListSelection)
        return;
    QItemSelectionModel& selection = *m_list->selectionModel();
    const QSet<QString>& wanted = m_store.selectedMessageIDs();
    const std::optional<QString>& focused = m_store.selectedMessageID();
    const std::optional<int> focusedRow = focused ? m_model->row(*focused) : std::nullopt;
    QItemSelection rows;
    for (const QString& id : wanted) {
        if (const std::optional<int> row = m_model->row(id)) {
            const QModelIndex index = m_model->index(*row);
            rows.select(index, index);
        }
    }
    m_showingStoreSelection = true;
    selection.select(rows, QItemSelectionModel::ClearAndSelect);
    if (focusedRow) {
        const QModelIndex index = m_model->index(*focusedRow);
        if (selection.currentIndex() != index) {
            selection.setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            m_list->scrollTo(index);
        }
    }
    m_showingStoreSelection = false;
}

void MessageListView::applyListSelection()
{
    if (m_showingStoreSelection)
        return;
    const QScopedValueRollback applying(m_applyingListSelection, true);
    QSet<QString> selected;
    for (const QModelIndex& index : m_list->selectionModel()->selectedIndexes()) {
        const QString id = index.data(MessageListModel::messageIDRole).toString();
        if (!id.isEmpty())
            selected.insert(id);
    }
    m_store.setSelectedMessageIDs(selected);
    if (selected.isEmpty()) {
        m_store.setSelectedMessageID(std::nullopt);
        m_store.setSelectedMessageDetail(std::nullopt);
        return;
    }
    if (selected.size() == 1) {
        // Always, also for the focused message: it loads the reader and marks the message read.
        m_store.selectMessage(*selected.cbegin());
        return;
    }
    const std::optional<QString>& focused = m_store.selectedMessageID();
    if (focused && selected.contains(*focused))
        return;
    for (const EmailMessage& message : m_store.messages()) {
        if (selected.contains(message.id())) {
            m_store.selectMessage(message.id());
            return;
        }
    }
}

void MessageListView::pressSuggestion(const QModelIndex& index)
{
    const int row = index.row();
    if (row < 0 || row >= m_model->messageCount())
        return;
    const RowBadge* suggestion = m_model->content(row).suggestion();
    if (!suggestion || !suggestion->trayID)
        return;
    m_store.moveToTray(m_model->message(row), *suggestion->trayID);
}

bool MessageListView::showsBulkActionBar() const
{
    return m_bulkBarMotion->isIn();
}

void MessageListView::showBulkActionBar()
{
    if (m_store.selectedMessageIDs().size() >= 2) {
        placeBulkActionBar();
        m_bulkBarMotion->enter();
    } else if (m_bulkBarMotion->isIn()) {
        m_bulkBarMotion->leave();
    }
}

void MessageListView::placeBulkActionBar()
{
    // The card keeps its inset from the list's sides and bottom; the widget around it holds its shadow.
    const QRect area = m_listArea->rect();
    const QMargins shadow(m_bulkBar->cardRect().left(), m_bulkBar->cardRect().top(),
        m_bulkBar->width() - 1 - m_bulkBar->cardRect().right(),
        m_bulkBar->height() - 1 - m_bulkBar->cardRect().bottom());
    const int width = area.width() - 2 * bulkBarInset + shadow.left() + shadow.right();
    const int height = m_bulkBar->heightForWidth(width);
    m_bulkBar->resize(width, height);
    const QRect card = m_bulkBar->cardRect();
    m_bulkBarMotion->setTarget(
        QPoint(bulkBarInset - card.left(), area.height() - bulkBarInset - (card.bottom() + 1)));
    m_bulkBar->raise();
}

bool MessageListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_listArea && event->type() == QEvent::Resize)
        placeBulkActionBar();
    return QWidget::eventFilter(watched, event);
}

void MessageListView::showRowMenu(const QPoint& position)
{
    const QModelIndex index = m_list->indexAt(position);
    if (!index.isValid() || index.row() >= m_model->messageCount())
        return;
    QMenu* menu = correspondenceContextMenu(m_model->message(index.row())).release();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_list->viewport()->mapToGlobal(position));
}

std::unique_ptr<QMenu> MessageListView::correspondenceContextMenu(const EmailMessage& message)
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("rowMenu"));
    const CorrespondenceEnvironment environment = message.workflow.environment;
    const QColor symbols = Theme::primary();

    QMenu* trays = menu->addMenu(tr("Move to Tray"));
    for (const DeskTray& tray : m_store.trays()) {
        connect(trays->addAction(symbolIcon(tray.iconName, symbols), tray.name), &QAction::triggered, this,
            [this, message, id = tray.id] { m_store.moveToTray(message, id); });
    }
    if (environment != CorrespondenceEnvironment::cabinet) {
        QMenu* status = menu->addMenu(tr("Set Status"));
        for (const WorkflowStatus choice : { WorkflowStatus::actionRequired, WorkflowStatus::waitingOn }) {
            connect(status->addAction(symbolIcon(systemImage(choice), symbols), title(choice)),
                &QAction::triggered, this, [this, message, choice] { m_store.setStatus(choice, message); });
        }
        // The reminder is taken when the entry is chosen, not when the menu opened.
        connect(status->addAction(
                    symbolIcon(systemImage(WorkflowStatus::deferred), symbols), tr("Defer until Tomorrow")),
            &QAction::triggered, this, [this, message] {
                m_store.setStatus(WorkflowStatus::deferred, message,
                    sameTimeNextDay(QDateTime::currentDateTimeUtc(), QTimeZone::systemTimeZone()));
            });
    }
    if (!m_store.workspaces().isEmpty()) {
        QMenu* workspaces = menu->addMenu(tr("Workspace"));
        connect(workspaces->addAction(tr("None")), &QAction::triggered, this,
            [this, message] { m_store.setWorkspace(std::nullopt, message); });
        for (const BusinessWorkspace& workspace : m_store.workspaces()) {
            connect(workspaces->addAction(symbolIcon(workspace.iconName, symbols), workspace.name),
                &QAction::triggered, this,
                [this, message, id = workspace.id] { m_store.setWorkspace(id, message); });
        }
    }
    menu->addSeparator();
    connect(menu->addAction(symbolIcon(QStringLiteral("arrowshape.turn.up.left"), symbols), tr("Reply")),
        &QAction::triggered, this, [this, message] { m_store.openReply(message, false); });
    connect(menu->addAction(symbolIcon(QStringLiteral("arrowshape.turn.up.right"), symbols), tr("Forward")),
        &QAction::triggered, this, [this, message] { m_store.openForward(message); });
    menu->addSeparator();
    connect(menu->addAction(symbolIcon(message.isRead ? QStringLiteral("envelope.badge")
                                                      : QStringLiteral("envelope.open"),
                                symbols),
                message.isRead ? tr("Mark as Unread") : tr("Mark as Read")),
        &QAction::triggered, this, [this, message] { m_store.setRead(!message.isRead, message); });
    connect(
        menu->addAction(
            symbolIcon(message.isFlagged ? QStringLiteral("star.slash") : QStringLiteral("star"), symbols),
            message.isFlagged ? tr("Remove Star") : tr("Add Star")),
        &QAction::triggered, this, [this, message] { m_store.toggleFlagged(message); });
    menu->addSeparator();
    if (environment == CorrespondenceEnvironment::cabinet) {
        connect(
            menu->addAction(symbolIcon(QStringLiteral("tray.and.arrow.up"), symbols), tr("Restore to Desk")),
            &QAction::triggered, this, [this, message] { m_store.restoreFromCabinet(message); });
    }
    if (environment != CorrespondenceEnvironment::reception) {
        connect(menu->addAction(
                    symbolIcon(QStringLiteral("tray.and.arrow.down"), symbols), tr("Return to Reception")),
            &QAction::triggered, this, [this, message] { m_store.returnToReception(message); });
    }
    if (environment != CorrespondenceEnvironment::cabinet) {
        connect(menu->addAction(symbolIcon(QStringLiteral("archivebox"), symbols), tr("File to Cabinet")),
            &QAction::triggered, this, [this, message] { m_store.fileToCabinet(message); });
    }
    addFolderEntries(*menu, message);
    if (m_store.isInTrash(message))
        return menu;
    QAction* trash = menu->addAction(symbolIcon(QStringLiteral("trash"), Theme::red()), tr("Move to Trash"));
    connect(trash, &QAction::triggered, this, [this, message] { m_store.moveToTrash(message); });
    return menu;
}

void MessageListView::addFolderEntries(QMenu& menu, const EmailMessage& message)
{
    const QList<MailboxFolder> folders = m_store.foldersByAccount().value(message.accountID);
    if (m_store.isInTrash(message)) {
        connect(menu.addAction(
                    symbolIcon(QStringLiteral("tray.and.arrow.up"), Theme::secondary()), tr("Restore")),
            &QAction::triggered, this, [this, message] { m_store.restoreFromTrash(message); });
    }
    // The folders as the sidebar's tree draws them, each level a step further in; a folder that cannot
    // hold mail stays as its children's parent, disabled, as does the message's own.
    QMenu* moveTo = menu.addMenu(tr("Move to Folder"));
    bool anyTarget = false;
    for (const FolderTreeLine& line : folderTree(folders)) {
        const MailboxFolder& folder = line.folder;
        QAction* target = moveTo->addAction(symbolIcon(systemImage(folder.role), Theme::secondary()),
            QString(4 * (line.depth - 1), QChar(u'\u2007'))
                + QString(line.title).replace(u'&', QStringLiteral("&&")));
        target->setEnabled(folder.selectable && folder.imapName != message.folderName);
        anyTarget = anyTarget || target->isEnabled();
        connect(target, &QAction::triggered, this,
            [this, message, name = folder.imapName] { m_store.moveToFolder(message, name); });
    }
    moveTo->setEnabled(anyTarget);
}

void MessageListView::rememberScrollPosition()
{
    const std::optional<CorrespondenceListView::Place> place = m_list->place();
    m_topMessageID
        = place ? m_model->index(place->row).data(MessageListModel::messageIDRole).toString() : QString();
    m_topOffset = place ? place->offset : 0;
}

void MessageListView::restoreScrollPosition()
{
    // The first visible message stays where it was when it is still listed; otherwise, and when the
    // list was at its top, the list starts at the top.
    const std::optional<int> row = m_topMessageID.isEmpty() ? std::nullopt : m_model->row(m_topMessageID);
    const std::optional<CorrespondenceListView::Place> place
        = row ? std::optional(CorrespondenceListView::Place { *row, m_topOffset }) : std::nullopt;
    const std::optional<QString>& focused = m_store.selectedMessageID();
    const std::optional<int> focusedRow = focused ? m_model->row(*focused) : std::nullopt;
    m_list->restorePlace(place, focusedRow ? m_model->index(*focusedRow) : QModelIndex());
}

}  // namespace kaplo
