#include "Views/Shell/MainMailWindow.h"

#include "Views/Composer/ComposerWindows.h"
#include "Views/Desk/DeskSwitcherHeader.h"
#include "Views/Desk/MessageListView.h"
#include "Views/Desk/MyDeskDashboardView.h"
#include "Views/Desk/SidebarView.h"
#include "Views/Look/Announcement.h"
#include "Views/Look/ButtonStyles.h"
#include "Views/Look/LineLimitedLabel.h"
#include "Views/Look/OverlayMotion.h"
#include "Views/Look/Spring.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"
#include "Views/Reader/AttachmentFiles.h"
#include "Views/Reader/MailViewServices.h"
#include "Views/Reader/MessageDetailView.h"
#include "Views/Shell/CelebrationAndUndoBanners.h"
#include "Views/Shell/KaploMenuCommands.h"
#include "Views/Shell/MainWindowSheets.h"
#include "Views/Shell/MainWindowToolbar.h"

#include <QAbstractButton>
#include <QAction>
#include <QEasingCurve>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <tuple>

namespace kaplo {

namespace {

constexpr QSize defaultWindowSize { 1260, 800 };

// A line edit's buttons show only their action's symbol and have no name of their own for a screen
// reader.
void nameActionButtons(const QAction& action, const QString& name)
{
    for (QObject* holder : action.associatedObjects())
        if (auto* button = qobject_cast<QAbstractButton*>(holder))
            button->setAccessibleName(name);
}
constexpr int toastBottomPadding = 18;
constexpr int celebrationAboveToast = 10;
constexpr int celebrationTrailingPadding = 18;
constexpr int toastMotionMs = 180;
constexpr SpringCurve celebrationSpring { 0.34, 0.78 };

// The main toolbar asks for all the room of its line, so that its groups sit at both ends and the
// search field's bar beside it keeps only the field's width. A narrow window moves the toolbar's own
// last buttons into its overflow, never the search field.
class LineFillingToolBar final : public QToolBar {
public:
    using QToolBar::QToolBar;

    [[nodiscard]] QSize sizeHint() const override
    {
        return { QWIDGETSIZE_MAX, QToolBar::sizeHint().height() };
    }
};

// A bar that is part of the window's frame: it stays where it is and cannot be hidden.
void fixInPlace(QToolBar& bar)
{
    bar.setMovable(false);
    bar.setFloatable(false);
    bar.toggleViewAction()->setEnabled(false);
}

}  // namespace

MainMailWindow::MainMailWindow(MailStore& store, QWidget* parent)
    : QMainWindow(parent)
    , m_store(store)
{
    resize(defaultWindowSize);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildErrorStrip());

    auto* split = new QSplitter(Qt::Horizontal, central);
    split->setObjectName(QStringLiteral("sidebarSplit"));
    split->setChildrenCollapsible(false);
    m_sidebar = new SidebarView(
        m_store, [this] { Q_EMIT settingsRequested(); }, split);
    split->addWidget(m_sidebar);
    connect(m_sidebar, &SidebarView::draftsRequested, this, [this](const QPoint& where) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("draftsMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        fillDraftsMenu(*menu, m_store);
        menu->popup(where);
    });
    split->addWidget(buildMainArea());
    m_mailNews = new QWidget(m_mainArea);
    m_mailNews->setObjectName(QStringLiteral("mailNews"));
    m_mailNews->setFixedSize(0, 0);
    makeAnnouncing(*m_mailNews, AnnouncementUrgency::polite);
    split->setStretchFactor(1, 1);
    split->setSizes({ SidebarView::idealWidth, defaultWindowSize.width() - SidebarView::idealWidth });
    column->addWidget(split, 1);
    setCentralWidget(central);

    buildToolbar();
    m_sheets = new MainWindowSheetsHost(m_store, *this, mainWindowSheets());
    m_composers = new ComposerWindows(m_store, this);

    followStore();
    showNotices();
    showContent();
    showTitle();
    showSearchText();
    showUndoToast();
    showCelebration();
}

MainMailWindow::~MainMailWindow() = default;

QWidget* MainMailWindow::buildErrorStrip()
{
    m_errorStrip = new QWidget(this);
    m_errorStrip->setObjectName(QStringLiteral("errorStrip"));
    m_errorStrip->setAutoFillBackground(true);
    // Orange at 12 % over the window colour, blended here so that the strip's children draw on a
    // solid colour.
    QPalette tinted = m_errorStrip->palette();
    const QColor window = tinted.color(QPalette::Window);
    const QColor orange = Theme::orange();
    const auto blend = [](qreal under, qreal over) { return under + (over - under) * 0.12; };
    tinted.setColor(QPalette::Window,
        QColor::fromRgbF(blend(window.redF(), orange.redF()), blend(window.greenF(), orange.greenF()),
            blend(window.blueF(), orange.blueF())));
    m_errorStrip->setPalette(tinted);

    m_noticeColumn = new QVBoxLayout;
    m_noticeColumn->setContentsMargins(0, 0, 0, 0);
    m_noticeColumn->setSpacing(0);
    auto* column = new QVBoxLayout(m_errorStrip);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(m_noticeColumn);
    column->addWidget(sunkenDivider(m_errorStrip));
    return m_errorStrip;
}

QWidget* MainMailWindow::buildNoticeRow(const MailStore::Notice& notice)
{
    auto* row = new QWidget(m_errorStrip);
    row->setObjectName(QStringLiteral("notice"));
    makeAnnouncing(*row, AnnouncementUrgency::alert);
    auto* symbol = new QLabel(row);
    const int side = QFontMetrics(Theme::font(TextStyle::callout)).height();
    symbol->setPixmap(
        symbolIcon(QStringLiteral("exclamationmark.triangle.fill"), Theme::orange()).pixmap(side, side));
    auto* text = new LineLimitedLabel(2, row);
    text->setObjectName(QStringLiteral("noticeText"));
    text->setFont(Theme::font(TextStyle::callout));
    text->setText(notice.text);
    auto* dismiss = new QPushButton(tr("Dismiss"), row);
    makeFlat(*dismiss);
    dismiss->setObjectName(QStringLiteral("dismissNotice"));
    connect(dismiss, &QPushButton::clicked, this, [this, id = notice.id] { m_store.dismissNotice(id); });

    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(8);
    layout->addWidget(symbol, 0, Qt::AlignVCenter);
    layout->addWidget(text, 1, Qt::AlignVCenter);
    layout->addWidget(dismiss, 0, Qt::AlignVCenter);
    return row;
}

QWidget* MainMailWindow::buildMainArea()
{
    m_mainArea = new QWidget(this);
    m_mainArea->setObjectName(QStringLiteral("mainArea"));
    auto* layout = new QVBoxLayout(m_mainArea);
    layout->setContentsMargins(0, 0, 0, 0);
    m_content = new QStackedWidget(m_mainArea);
    m_dashboard = new MyDeskDashboardView(m_store, m_content);
    m_listAndReader = new QSplitter(Qt::Horizontal, m_content);
    m_listAndReader->setChildrenCollapsible(false);
    m_list = new MessageListView(m_store, m_listAndReader);
    m_reader = new MessageDetailView(m_store,
        AttachmentServices { std::make_shared<DesktopUrlOpener>(), std::make_shared<SystemDialogService>(),
            &AttachmentFiles::shared() },
        m_listAndReader);
    m_listAndReader->addWidget(m_list);
    m_listAndReader->addWidget(m_reader);
    m_listAndReader->setStretchFactor(1, 1);
    m_content->addWidget(m_dashboard);
    m_content->addWidget(m_listAndReader);
    layout->addWidget(m_content);

    // The overlays float over the content, outside the layout, the celebration above the toast.
    m_undoToast = new UndoToastBanner(m_mainArea);
    m_undoToast->setObjectName(QStringLiteral("undoToast"));
    m_celebration = new CelebrationOverlayBanner(m_mainArea);
    m_celebration->setObjectName(QStringLiteral("celebration"));
    auto* toastEaseOut = new QVariantAnimation;
    toastEaseOut->setDuration(toastMotionMs);
    toastEaseOut->setEasingCurve(QEasingCurve::OutCubic);
    m_toastMotion = new OverlayMotion(*m_undoToast, OverlayMotion::Edge::bottom, toastEaseOut);
    m_celebrationMotion = new OverlayMotion(
        *m_celebration, OverlayMotion::Edge::bottom, new SpringAnimation(celebrationSpring));
    connect(m_undoToast, &UndoToastBanner::undoRequested, this, [this] { m_store.undoLastWorkflowChange(); });
    connect(m_undoToast, &UndoToastBanner::dismissRequested, this, [this] { m_store.dismissUndoToast(); });
    connect(m_undoToast, &UndoToastBanner::keyboardHeld, &m_store, &MailStore::holdUndoToast);
    connect(m_celebration, &CelebrationOverlayBanner::dismissRequested, this,
        [this] { m_store.setActiveCelebration(std::nullopt); });
    m_mainArea->installEventFilter(this);
    return m_mainArea;
}

void MainMailWindow::buildToolbar()
{
    m_toolbar = new LineFillingToolBar(tr("Toolbar"), this);
    m_toolbar->setObjectName(QStringLiteral("mainToolbar"));
    fixInPlace(*m_toolbar);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_mainToolbar = new MainWindowToolbar(m_store, *m_toolbar);
    // The search field has a bar of its own, so that it never goes into the toolbar's overflow, where
    // Ctrl+F could not reach it.
    auto* searchBar = new QToolBar(tr("Search"), this);
    searchBar->setObjectName(QStringLiteral("searchToolbar"));
    fixInPlace(*searchBar);
    m_searchField = new QLineEdit(searchBar);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(tr("Search correspondence"));
    m_searchField->setAccessibleName(tr("Search correspondence"));
    m_searchField->setClearButtonEnabled(true);
    if (const auto* clear = m_searchField->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction")))
        nameActionButtons(*clear, tr("Clear Search"));
    const QAction* glass = m_searchField->addAction(
        symbolIcon(QStringLiteral("magnifyingglass"), Theme::secondary()), QLineEdit::LeadingPosition);
    nameActionButtons(*glass, tr("Search"));
    m_searchField->setFixedWidth(260);
    m_searchField->setToolTip(helpWithShortcut(tr("Search correspondence"), commandKeys::search));
    connect(m_searchField, &QLineEdit::textEdited, this,
        [this](const QString& text) { m_store.setSearchText(text); });
    searchBar->addWidget(m_searchField);
    auto* goToSearch = new QAction(tr("Search"), this);
    goToSearch->setShortcut(commandKeys::search);
    connect(goToSearch, &QAction::triggered, this, [this] {
        m_searchField->setFocus(Qt::ShortcutFocusReason);
        m_searchField->selectAll();
    });
    addAction(goToSearch);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    addToolBar(Qt::TopToolBarArea, searchBar);
    // Qt's overflow button of a toolbar too narrow for its actions shows only an arrow.
    for (const QToolBar* bar : { static_cast<QToolBar*>(m_toolbar), searchBar })
        if (auto* overflow = bar->findChild<QAbstractButton*>(QStringLiteral("qt_toolbar_ext_button")))
            overflow->setAccessibleName(tr("More Toolbar Actions"));
}

void MainMailWindow::followStore()
{
    connect(&m_store, &MailStore::noticesChanged, this, &MainMailWindow::showNotices);
    connect(&m_store, &MailStore::destinationChanged, this, &MainMailWindow::showContent);
    connect(&m_store, &MailStore::searchTextChanged, this, &MainMailWindow::showContent);
    connect(&m_store, &MailStore::searchTextChanged, this, &MainMailWindow::showSearchText);
    for (const auto changed : { &MailStore::destinationChanged, &MailStore::traysChanged,
             &MailStore::desksChanged, &MailStore::activeDeskIDChanged })
        connect(&m_store, changed, this, &MainMailWindow::showTitle);
    // Said before it shows: a toast that appears is announced as it appears, one whose text changes
    // while it shows is announced anew.
    connect(&m_store, &MailStore::undoToastMessageChanged, this, [this] {
        if (const std::optional<QString>& message = m_store.undoToastMessage())
            announce(*m_undoToast, *message);
    });
    connect(&m_store, &MailStore::undoToastMessageChanged, this, &MainMailWindow::showUndoToast);
    connect(&m_store, &MailStore::undoToastOffersUndoChanged, this, &MainMailWindow::showUndoToast);
    connect(&m_store, &MailStore::activeCelebrationChanged, this, &MainMailWindow::showCelebration);
    connect(&m_store, &MailStore::newMailArrived, this,
        [this](int count) { announce(*m_mailNews, tr("%n new message(s)", nullptr, count)); });
}

bool MainMailWindow::showsDashboard() const
{
    return m_content->currentWidget() == m_dashboard;
}

void MainMailWindow::showNotices()
{
    // A notice keeps its row while it stays, so that a newer one does not take its place under the
    // pointer or the focus.
    QHash<QUuid, QWidget*> shown;
    for (QWidget* row : std::as_const(m_noticeRows))
        shown.insert(row->property("noticeID").toUuid(), row);
    QList<QWidget*> rows;
    QList<std::pair<QWidget*, QString>> arrived;
    for (const MailStore::Notice& notice : m_store.notices()) {
        QWidget* row = shown.take(notice.id);
        if (row == nullptr) {
            row = buildNoticeRow(notice);
            row->setProperty("noticeID", notice.id);
            row->show();
            arrived.append({ row, notice.text });
        }
        m_noticeColumn->removeWidget(row);
        m_noticeColumn->addWidget(row);
        rows.append(row);
    }
    for (QWidget* gone : std::as_const(shown)) {
        m_noticeColumn->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    m_noticeRows = rows;
    m_errorStrip->setVisible(!rows.isEmpty());
    // The strip takes its new rows and height now, not after the events queued before it.
    m_errorStrip->layout()->activate();
    centralWidget()->layout()->activate();
    for (const auto& [row, text] : std::as_const(arrived))
        announce(*row, text);
}

void MainMailWindow::showContent()
{
    // A search typed while the overview is selected shows the matching list instead.
    const bool overview = m_store.destination() == SidebarDestination::myDeskOverview()
        && m_store.searchText().trimmed().isEmpty();
    m_content->setCurrentWidget(overview ? m_dashboard : static_cast<QWidget*>(m_listAndReader));
}

void MainMailWindow::showTitle()
{
    // The program's name after the place, as the task bar and window switcher list windows by title.
    //: the main window's title: %1 is the place shown, such as Reception or a tray
    setWindowTitle(tr("%1 — Fennowick").arg(m_store.currentDestinationTitle()));
}

void MainMailWindow::showSearchText()
{
    if (m_searchField->text() != m_store.searchText())
        m_searchField->setText(m_store.searchText());
}

void MainMailWindow::showUndoToast()
{
    const std::optional<QString>& message = m_store.undoToastMessage();
    if (message)
        m_undoToast->setMessage(*message);
    // "Undo" only for a toast whose own action can be undone: after a bulk action or a notice it
    // would revert an older, unrelated change.
    m_undoToast->setOffersUndo(m_store.undoToastOffersUndo());
    placeOverlays();
    if (message)
        m_toastMotion->enter();
    else
        m_toastMotion->leave();
}

void MainMailWindow::showCelebration()
{
    const std::optional<MailStore::CelebrationBanner>& celebration = m_store.activeCelebration();
    if (celebration)
        m_celebration->setCelebration(*celebration);
    placeOverlays();
    if (celebration)
        m_celebrationMotion->replay();
    else
        m_celebrationMotion->leave();
}

void MainMailWindow::placeOverlays()
{
    const QRect area = m_mainArea->rect();
    m_undoToast->adjustSize();
    const QRect toastCard = m_undoToast->cardRect();
    const int toastTop = area.height() - toastBottomPadding - toastCard.height();
    m_toastMotion->setTarget(QPoint((area.width() - m_undoToast->width()) / 2, toastTop - toastCard.top()));
    // The celebration rests in the bottom-trailing corner above the toast's place: at the top it
    // covered the reader's date and actions, and beside the toast the two meet in a narrow window.
    m_celebration->adjustSize();
    const QRect celebrationCard = m_celebration->cardRect();
    m_celebrationMotion->setTarget(
        QPoint(area.width() - celebrationTrailingPadding - (celebrationCard.right() + 1),
            toastTop - celebrationAboveToast - (celebrationCard.bottom() + 1)));
    m_undoToast->raise();
    m_celebration->raise();
}

// Qt keeps the focus chain in the order the widgets were made, and the panes make and replace
// their pills and cards as the state changes, so a chain set up here would not hold. Tab instead
// walks the window's areas in order (the toolbar with the search field, the error strip, the
// sidebar, the overview or the list, the reader, the overlays), each area in reading order.
QList<QWidget*> MainMailWindow::tabStops() const
{
    const QList<const QWidget*> areas { m_toolbar, m_searchField->parentWidget(), m_errorStrip, m_sidebar,
        m_dashboard, m_list, m_reader, m_undoToast, m_celebration };
    const auto areaOf = [&](const QWidget* widget) {
        const auto area = std::find_if(areas.begin(), areas.end(),
            [&](const QWidget* candidate) { return candidate == widget || candidate->isAncestorOf(widget); });
        return static_cast<int>(area - areas.begin());
    };
    struct Stop {
        QWidget* widget;
        int area;
        QPoint place;
    };
    QList<Stop> stops;
    for (QWidget* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
        // A widget that hands its focus to another is reached through that one.
        if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->focusProxy() == nullptr
            && widget->isVisible() && widget->isEnabled() && widget->window() == this) {
            stops.append({ widget, areaOf(widget), widget->mapTo(this, QPoint(0, 0)) });
        }
    }
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& left, const Stop& right) {
        return std::tuple(left.area, left.place.y(), left.place.x())
            < std::tuple(right.area, right.place.y(), right.place.x());
    });
    QList<QWidget*> widgets;
    widgets.reserve(stops.size());
    for (const Stop& stop : stops)
        widgets.append(stop.widget);
    return widgets;
}

bool MainMailWindow::focusNextPrevChild(bool next)
{
    const QList<QWidget*> stops = tabStops();
    // Qt asks for the next stop also when it hides the focused control: a reader bar built anew after
    // a click on its chip, a banner whose button was pressed. That is no Tab: the keyboard goes to the
    // list, on the message the action moved on to, and not to the search field that a walk from
    // nowhere would start with, whose selected text the next keys would replace.
    if (QWidget* focused = focusWidget(); focused != nullptr && !focused->isVisible()) {
        QWidget* rows = &static_cast<MessageListView*>(m_list)->list();
        const auto home = stops.contains(rows)
            ? stops.begin() + stops.indexOf(rows)
            : std::find_if(stops.begin(), stops.end(),
                [this](const QWidget* stop) { return m_content->isAncestorOf(stop); });
        if (home != stops.end()) {
            (*home)->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    if (stops.isEmpty())
        return QMainWindow::focusNextPrevChild(next);
    const qsizetype current = stops.indexOf(focusWidget());
    qsizetype target = 0;
    if (current < 0)
        target = next ? 0 : stops.size() - 1;
    else
        target = (current + (next ? 1 : stops.size() - 1)) % stops.size();
    stops[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool MainMailWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mainArea && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        placeOverlays();
    return QMainWindow::eventFilter(watched, event);
}

void MainMailWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_bootstrapStarted)
        return;
    m_bootstrapStarted = true;
    bootstrap();
}

QCoro::Task<> MainMailWindow::bootstrap()
{
    QPointer<MainMailWindow> self(this);
    // Start-up goes on syncing the accounts after the first view is loaded, which the first counts
    // of the desk mark.
    auto firstCounts = std::make_shared<QMetaObject::Connection>();
    *firstCounts = connect(&m_store, &MailStore::dashboardChanged, this, [this, firstCounts] {
        disconnect(*firstCounts);
        announceFirstView();
    });
    QCoro::Task<> startUp = m_store.bootstrap();
    co_await startUp;
    if (!self)
        co_return;
    disconnect(*firstCounts);
    announceFirstView();
    Q_EMIT bootstrapFinished();
}

void MainMailWindow::announceFirstView()
{
    if (m_firstViewLoaded)
        return;
    m_firstViewLoaded = true;
    Q_EMIT firstViewLoaded();
}

}  // namespace kaplo
