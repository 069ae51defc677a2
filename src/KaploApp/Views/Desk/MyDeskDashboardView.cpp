/*
 * Builds the scrolling desk page and keeps it in step with the MailStore. The constructor puts up
 * a hero panel, a strip of workspace pills, three status cards and a grid of trays once, then
 * connects the store's signals to refresh, which rereads the store and updates the widgets in
 * place. Clicks go the other way: they call the store to navigate, filter or open a sheet, and the
 * page changes when the store signals back. AdaptiveGridLayout, defined first, flows the tray
 * cards into as many equal columns as the width allows, and DashedButton paints the two "add"
 * controls.
 */
#include "Views/Desk/MyDeskDashboardView.h"

#include "State/MailStore.h"
#include "Views/Desk/DashboardCards.h"
#include "Views/Desk/FilterCapsules.h"
#include "Views/Look/ButtonStyles.h"
#include "Views/Look/EditorialIllustration.h"
#include "Views/Look/KaploLottieBadge.h"
#include "Views/Look/RoundedPanel.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kaplo {

// --- AdaptiveGridLayout ------------------------------------------------------------------------------

AdaptiveGridLayout::AdaptiveGridLayout(QWidget* parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

AdaptiveGridLayout::~AdaptiveGridLayout()
{
    // The layout owns its items but not the widgets behind them, which belong to the parent
    // widget.
    qDeleteAll(m_items);
}

int AdaptiveGridLayout::columnCount(int width)
{
    // n columns need n minimum widths and n - 1 gaps; adding one gap to both sides turns this into
    // a plain division. For example, with a minimum of 200 and a gap of 10, a width of 620 gives
    // 630 / 210 = 3. The result is at least 1, even for a width of zero, because columnWidth and
    // arrange divide by it.
    return std::max(1, (width + gridSpacing) / (minimumColumnWidth + gridSpacing));
}

int AdaptiveGridLayout::columnWidth(int width)
{
    const int columns = columnCount(width);
    // What the gaps leave is shared equally, rounded down, and capped at the maximum. A single
    // column in a space narrower than the minimum shrinks with that space instead of overflowing.
    return std::min(maximumColumnWidth, (width - (columns - 1) * gridSpacing) / columns);
}

void AdaptiveGridLayout::addItem(QLayoutItem* item)
{
    // Called by QLayout::addWidget, which first makes the widget a child of the grid's widget. The
    // order of adding is the order of display.
    m_items.append(item);
}

QLayoutItem* AdaptiveGridLayout::takeAt(int index)
{
    // The caller owns the returned item. Qt probes layouts with indexes past the end and expects
    // null there, not a failure.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize AdaptiveGridLayout::sizeHint() const
{
    return { maximumColumnWidth, heightForWidth(maximumColumnWidth) };
}

QSize AdaptiveGridLayout::minimumSize() const
{
    // The height follows the width (heightForWidth); a single row is the least.
    return { minimumColumnWidth, rowHeight() };
}

int AdaptiveGridLayout::rowHeight() const
{
    // The tallest size hint sets the height for all rows, so cards line up across the whole grid;
    // without items it is 0.
    int height = 0;
    for (const QLayoutItem* item : m_items)
        height = std::max(height, item->sizeHint().height());
    return height;
}

int AdaptiveGridLayout::heightForWidth(int width) const
{
    // A dry run of the arithmetic that places the items, so the height promised to the parent is
    // the one setGeometry fills.
    return arrange(QRect(0, 0, width, 0), false);
}

void AdaptiveGridLayout::setGeometry(const QRect& rect)
{
    // The base class records the rectangle, which geometry() then reports.
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// Returns the height the items take at the width of `rect`, and moves them only when `apply` is
// set. The height of `rect` is not used.
int AdaptiveGridLayout::arrange(const QRect& rect, bool apply) const
{
    // Without this, zero rows would give a height of minus one gap.
    if (m_items.isEmpty())
        return 0;
    const int columns = columnCount(rect.width());
    const int cellWidth = columnWidth(rect.width());
    const int gridWidth = columns * cellWidth + (columns - 1) * gridSpacing;
    // The capped cell width and the rounding can leave space over; half of it goes to each side,
    // so the grid sits centred.
    const int left = rect.x() + (rect.width() - gridWidth) / 2;
    const int cellHeight = rowHeight();
    // When only measuring, the condition is false from the start and no item is touched.
    for (int index = 0; apply && index < m_items.size(); ++index) {
        // Items fill row by row: in three columns, index 4 lands in row 1, column 1.
        const int row = index / columns;
        const int column = index % columns;
        m_items[index]->setGeometry(QRect(left + column * (cellWidth + gridSpacing),
            rect.y() + row * (cellHeight + gridSpacing), cellWidth, cellHeight));
    }
    // Division rounded up, so a part-filled last row counts: 7 items in 3 columns give (7 + 2) / 3
    // = 3 rows.
    const int rows = int((m_items.size() + columns - 1) / columns);
    return rows * cellHeight + (rows - 1) * gridSpacing;
}

// --- MyDeskDashboardView -----------------------------------------------------------------------------

namespace {

// The widest the page's content grows. The AdaptiveGridLayout methods above use another constant
// of the same name, which caps a single card.
constexpr int maximumColumnWidth = 1080;

// A plain button over a dashed outline: a capsule for "New Workspace", a rounded tile for "Add Tray".
class DashedButton final : public QAbstractButton {
public:
    enum class Shape { capsule, tile };

    DashedButton(Shape shape, const QString& text, const QString& symbol, QWidget* parent = nullptr)
        : QAbstractButton(parent)
        , m_shape(shape)
        , m_symbol(symbol)
    {
        setText(text);
        setAccessibleName(text);
        setCursor(Qt::PointingHandCursor);
        // The capsule keeps the width of its text, while the tile stretches across its grid cell.
        setSizePolicy(
            shape == Shape::capsule ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        // Margin, a symbol as wide as the text is high, gap, text, margin. A text 90 wide and 14
        // high gives 10 + 14 + 6 + 90 + 10 = 130 by 26. paintEvent draws at these same offsets, so
        // the two must change together.
        if (m_shape == Shape::capsule) {
            const QFontMetrics metrics(textFont());
            return { 10 + metrics.height() + 6 + metrics.horizontalAdvance(text()) + 10,
                6 + metrics.height() + 6 };
        }
        return { AdaptiveGridLayout::minimumColumnWidth, 98 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool capsule = m_shape == Shape::capsule;
        const qreal lineWidth = capsule ? 1.0 : 1.2;
        // A stroke is centred on its path, so the path is moved in by half the line width; at the
        // widget's very edge the outer half would be clipped.
        const QRectF outline
            = QRectF(rect()).adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
        QPainterPath shape;
        // Half the height as radius makes the capsule's ends fully round.
        const qreal radius = capsule ? outline.height() / 2 : 14;
        shape.addRoundedRect(outline, radius, radius);
        // Drawn in the text colour of the theme, as a faint grey outline and label nearly vanished on a
        // dark background.
        QPen dashes(withOpacity(Theme::primary(), 0.4), lineWidth);
        // Qt measures dash patterns in pen widths, not pixels. Dividing by the line width gives
        // the tile dashes of 5 pixels and gaps of 4 although its pen is 1.2 wide.
        dashes.setDashPattern(capsule ? QList<qreal> { 3 / lineWidth, 3 / lineWidth }
                                      : QList<qreal> { 5 / lineWidth, 4 / lineWidth });
        painter.strokePath(shape, dashes);
        // QAbstractButton paints nothing of its own, so keyboard focus shows only because of this
        // solid outline.
        if (hasFocus())
            painter.strokePath(shape, QPen(Theme::accent(), 2));

        const QFont font = textFont();
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(Theme::primary());
        if (capsule) {
            // drawText places the baseline at the given point, hence the ascent added to the top
            // margin.
            const qreal side = metrics.height();
            paintSymbol(painter, QRectF(10, 6, side, side), m_symbol, Theme::primary(), SymbolWeight::medium);
            painter.drawText(QPointF(10 + side + 6, 6 + metrics.ascent()), text());
            return;
        }
        // Symbol and label are centred as one block with 8 between them: a symbol of 22 over a
        // label of 16 makes 46, which starts at (98 - 46) / 2 = 26 in a tile 98 high.
        const qreal side = QFontMetricsF(Theme::font(TextStyle::title2)).height();
        const qreal contentHeight = side + 8 + metrics.height();
        const qreal top = (height() - contentHeight) / 2;
        paintSymbol(painter, QRectF((width() - side) / 2, top, side, side), m_symbol, Theme::primary());
        painter.drawText(
            QPointF((width() - metrics.horizontalAdvance(text())) / 2, top + side + 8 + metrics.ascent()),
            text());
    }

private:
    // Used for both measuring and painting; with two different fonts the capsule's text would not
    // fit its outline.
    [[nodiscard]] QFont textFont() const
    {
        return m_shape == Shape::capsule ? Theme::font(TextStyle::caption, QFont::Medium)
                                         : Theme::font(TextStyle::subheadline, QFont::Medium);
    }

    Shape m_shape;
    QString m_symbol;
};

QLabel* styledLabel(const QString& text, const QFont& font, const QColor& color)
{
    // Has no parent yet; the layout it is added to gives it one, and with it an owner.
    auto* label = new QLabel(text);
    // Some labels show names taken from the store. QLabel would otherwise detect markup in them
    // and render it.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setForeground(*label, color);
    return label;
}

QPushButton* symbolButton(const QString& text, const QString& symbol)
{
    auto* button = new QPushButton(symbolIcon(symbol, Theme::primary()), text);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

MyDeskDashboardView::MyDeskDashboardView(MailStore& store, QWidget* parent)
    : QScrollArea(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("deskOverview"));
    // A place in the window's focus chain; the arrow keys scroll it.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Desk Overview"));
    // The canvas follows the width of the view, so the tray grid is laid out again in more or
    // fewer columns as the window is resized.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* canvas = new QWidget;
    canvas->setBackgroundRole(QPalette::Window);
    auto* centring = new QHBoxLayout(canvas);
    centring->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget;
    // In a wider view the column stays centred: at 1400, 160 are left free on each side.
    column->setMaximumWidth(maximumColumnWidth);
    auto* sections = new QVBoxLayout(column);
    sections->setContentsMargins(26, 26, 26, 26);
    sections->setSpacing(24);
    // The build methods create the labels, cards and layouts that refresh writes to, so all four
    // must run before the first refresh.
    sections->addWidget(buildHero());
    sections->addWidget(buildWorkspaceStrip());
    sections->addWidget(buildStatusSection());
    sections->addWidget(buildTraysSection());
    sections->addStretch(1);
    centring->addWidget(column, 1);
    setWidget(canvas);

    // One slot serves all these signals; the list compiles only while they share one signature.
    for (const auto changed : { &MailStore::dashboardChanged, &MailStore::syncStatesChanged,
             &MailStore::desksChanged, &MailStore::activeDeskIDChanged, &MailStore::workspacesChanged,
             &MailStore::activeWorkspaceFilterIDChanged }) {
        connect(&m_store, changed, this, &MyDeskDashboardView::refresh);
    }
    // The signals report changes only, so the state the store already has is shown here.
    refresh();
}

QString MyDeskDashboardView::workspaceScopeLabel(
    const std::optional<QString>& filterID, const QList<BusinessWorkspace>& workspaces)
{
    // An ID that matches no workspace reads the same as no filter.
    if (filterID) {
        for (const BusinessWorkspace& workspace : workspaces) {
            if (workspace.id == *filterID)
                return workspace.name;
        }
    }
    return tr("all workspaces");
}

QString MyDeskDashboardView::receptionLeftText(qint64 receptionCount)
{
    // The count goes in as an int because tr() picks the plural form from an int.
    return tr("%n message(s) in Reception still need(s) routing.", nullptr, static_cast<int>(receptionCount));
}

QString MyDeskDashboardView::attentionText(qint64 needsAction, qint64 receptionCount)
{
    // Reception is mentioned only when something waits there. 0 and 0 is all done, 0 and 2 gives
    // the "no desk item" text with the Reception sentence, 3 and 0 the desk sentence alone, and 3
    // and 2 both sentences joined.
    if (needsAction == 0 && receptionCount == 0)
        return tr("All done — no outstanding actions require attention.");
    if (needsAction == 0)
        //: followed by a sentence on what waits in Reception
        return tr("No desk item needs action. %1").arg(receptionLeftText(receptionCount));
    const QString desk = tr(
        "%n item(s) require(s) your attention across your trays.", nullptr, static_cast<int>(needsAction));
    //: %1 is the sentence on the desk, %2 the one on what waits in Reception
    return receptionCount == 0 ? desk : tr("%1 %2").arg(desk, receptionLeftText(receptionCount));
}

QString MyDeskDashboardView::subtitle() const
{
    return m_subtitle->text();
}

QString MyDeskDashboardView::attention() const
{
    return m_attentionText->text();
}

QList<TrayDashboardCard*> MyDeskDashboardView::trayCards() const
{
    // Read from the grid and not from m_trayCards, a hash without order, so the cards come as
    // displayed. The cast leaves out the "Add Tray" tile.
    QList<TrayDashboardCard*> cards;
    for (int index = 0; index < m_trayGrid->count(); ++index) {
        if (auto* card = qobject_cast<TrayDashboardCard*>(m_trayGrid->itemAt(index)->widget()))
            cards.append(card);
    }
    return cards;
}

QWidget* MyDeskDashboardView::buildHero()
{
    auto* hero = new RoundedPanel(18, Theme::controlBackground(), withOpacity(Theme::primary(), 0.08));
    hero->setObjectName(QStringLiteral("heroHeader"));
    auto* row = new QHBoxLayout(hero);
    row->setContentsMargins(22, 22, 22, 22);
    row->setSpacing(22);

    auto* text = new QVBoxLayout;
    text->setSpacing(10);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    // Stays empty until showBadge puts a badge in it.
    m_badgeSlot = new QHBoxLayout;
    m_badgeSlot->setContentsMargins(0, 0, 0, 0);
    titleRow->addLayout(m_badgeSlot);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QFont titleFont = Theme::font(TextStyle::body, QFont::Bold);
    // Scales with the body font instead of fixing a size: a body of 13 points gives 28, one of 9
    // points about 19.4.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 28.0 / 13.0);
    titles->addWidget(styledLabel(tr("My Desk"), titleFont, Theme::primary()));
    m_subtitle = styledLabel(QString(), Theme::font(TextStyle::subheadline), Theme::secondary());
    titles->addWidget(m_subtitle);
    titleRow->addLayout(titles);
    titleRow->addStretch(1);
    text->addLayout(titleRow);

    auto* attention = new QHBoxLayout;
    attention->setSpacing(6);
    m_attentionSymbol = new QLabel;
    m_attentionText = styledLabel(QString(), Theme::font(TextStyle::callout, QFont::Medium), Theme::accent());
    m_attentionText->setWordWrap(true);
    attention->addWidget(m_attentionSymbol, 0, Qt::AlignVCenter);
    attention->addWidget(m_attentionText, 1, Qt::AlignVCenter);
    text->addLayout(attention);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 2, 0, 0);
    buttons->setSpacing(10);
    // Created without text; refresh sets the label with its count and hides the button while
    // Reception is empty.
    m_reviewReception
        = new QPushButton(symbolIcon(QStringLiteral("tray.and.arrow.down"), Qt::white), QString());
    m_reviewReception->setAutoDefault(false);
    makeProminent(*m_reviewReception);
    connect(m_reviewReception, &QPushButton::clicked, this,
        [this] { m_store.navigate(SidebarDestination::reception()); });
    QPushButton* endDay = symbolButton(tr("End Day"), QStringLiteral("moon.stars"));
    connect(endDay, &QPushButton::clicked, this, [this] { m_store.setShowEndDaySheet(true); });
    m_customize = symbolButton(tr("Customize"), QStringLiteral("pencil"));
    // The active desk is read at the click, so the desk edited is the one active then, not the one
    // active when the page was built.
    connect(
        m_customize, &QPushButton::clicked, this, [this] { m_store.setEditingDesk(m_store.activeDesk()); });
    buttons->addWidget(m_reviewReception);
    buttons->addWidget(endDay);
    buttons->addWidget(m_customize);
    buttons->addStretch(1);
    text->addLayout(buttons);

    row->addLayout(text, 1);
    row->addSpacing(16);
    auto* picture = new EditorialIllustration(KaploAssetImage::deskHero, 14);
    picture->setFixedSize(240, 156);
    row->addWidget(picture, 0, Qt::AlignVCenter);
    return hero;
}

QWidget* MyDeskDashboardView::buildWorkspaceStrip()
{
    auto* strip = new QScrollArea;
    strip->setObjectName(QStringLiteral("workspaceStrip"));
    strip->setAccessibleName(tr("Workspaces"));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setWidgetResizable(true);
    auto* row = new QWidget;
    m_pillRow = new QHBoxLayout(row);
    m_pillRow->setContentsMargins(0, 0, 0, 0);
    m_pillRow->setSpacing(8);
    auto* newWorkspace
        = new DashedButton(DashedButton::Shape::capsule, tr("New Workspace"), QStringLiteral("plus"));
    connect(
        newWorkspace, &QAbstractButton::clicked, this, [this] { m_store.setShowAddWorkspaceSheet(true); });
    // The button and the stretch stay at the end of the row, since showWorkspacePills inserts its
    // pills from index 0.
    m_pillRow->addWidget(newWorkspace);
    m_pillRow->addStretch(1);
    strip->setWidget(row);
    strip->setFixedHeight(newWorkspace->sizeHint().height() + 4);
    return strip;
}

QWidget* MyDeskDashboardView::buildStatusSection()
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(
        styledLabel(tr("Global Desk Status"), Theme::font(TextStyle::headline), Theme::primary()));
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    struct Status {
        const char* title;
        const char* subtitle;
        const char* symbol;
        const char* accent;
        WorkflowStatus status;
    };
    // refresh sets the counts by position (0 needs action, 1 waiting, 2 deferred), so this order
    // must match it. QT_TR_NOOP only marks the texts for translation; tr() in the loop translates
    // them.
    const Status statuses[] = {
        { QT_TR_NOOP("Needs action"), QT_TR_NOOP("Across all trays"), "bolt.circle.fill", "#2563EB",
            WorkflowStatus::actionRequired },
        { QT_TR_NOOP("Waiting On"), QT_TR_NOOP("Awaiting reply or correction"), "hourglass", "#D97706",
            WorkflowStatus::waitingOn },
        { QT_TR_NOOP("Deferred"), QT_TR_NOOP("Scheduled for later"), "clock.arrow.circlepath", "#0891B2",
            WorkflowStatus::deferred },
    };
    for (const Status& status : statuses) {
        auto* card = new GlobalStatusCard(tr(status.title), tr(status.subtitle), 0,
            QString::fromLatin1(status.symbol), colorFromHex(QString::fromLatin1(status.accent)));
        // Copied for the lambda, which is called long after this array is gone.
        const WorkflowStatus workflow = status.status;
        connect(card, &QAbstractButton::clicked, this,
            [this, workflow] { m_store.navigate(SidebarDestination::deskGlobalStatus(workflow)); });
        row->addWidget(card, 1);
        m_statusCards.append(card);
    }
    column->addLayout(row);
    return section;
}

QWidget* MyDeskDashboardView::buildTraysSection()
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->addWidget(styledLabel(tr("My Trays"), Theme::font(TextStyle::headline), Theme::primary()));
    header->addStretch(1);
    auto* addTray = new QPushButton(symbolIcon(QStringLiteral("plus"), Theme::accent()), tr("Add Tray"));
    addTray->setObjectName(QStringLiteral("addTrayHeaderButton"));
    makeFlat(*addTray);
    addTray->setAutoDefault(false);
    addTray->setFont(Theme::font(TextStyle::callout));
    connect(addTray, &QPushButton::clicked, this, [this] { m_store.setShowAddTraySheet(true); });
    header->addWidget(addTray);
    column->addLayout(header);

    auto* grid = new QWidget;
    // Passing the widget to the constructor installs the layout on it.
    m_trayGrid = new AdaptiveGridLayout(grid);
    m_addTrayTile
        = new DashedButton(DashedButton::Shape::tile, tr("Add Tray"), QStringLiteral("plus.circle"));
    m_addTrayTile->setObjectName(QStringLiteral("addTrayTile"));
    connect(m_addTrayTile, &QAbstractButton::clicked, this, [this] { m_store.setShowAddTraySheet(true); });
    m_trayGrid->addWidget(m_addTrayTile);
    column->addWidget(grid);
    return section;
}

// Brings the whole page up to date from the store, whichever signal called it. It can run at any
// time after construction and as often as needed.
void MyDeskDashboardView::refresh()
{
    const DeskDashboardSnapshot& dashboard = m_store.dashboard();
    // Only items needing action and Reception count here; waiting or deferred mail does not keep
    // the desk from being done.
    const bool allDone = dashboard.totalNeedsAction == 0 && dashboard.receptionCount == 0;
    // A finished desk takes precedence, so the sync badge shows only while something is still
    // open.
    showBadge(allDone ? Badge::fennowick : m_store.anySyncing() ? Badge::syncPulse : Badge::none);
    //: %1 is a workspace's name or "all workspaces"
    m_subtitle->setText(
        tr("Your working environment across %1")
            .arg(workspaceScopeLabel(m_store.activeWorkspaceFilterID(), m_store.workspaces())));

    const QColor attentionColor = allDone ? Theme::green() : Theme::accent();
    // The symbol follows the line height of the text beside it.
    const int side = QFontMetrics(m_attentionText->font()).height();
    m_attentionSymbol->setPixmap(symbolIcon(
        allDone ? QStringLiteral("checkmark.seal.fill") : QStringLiteral("bolt.circle.fill"), attentionColor)
                                     .pixmap(side, side));
    setForeground(*m_attentionText, attentionColor);
    m_attentionText->setText(attentionText(dashboard.totalNeedsAction, dashboard.receptionCount));

    m_reviewReception->setVisible(dashboard.receptionCount >= 1);
    m_reviewReception->setText(tr("Review Reception (%1)").arg(dashboard.receptionCount));
    m_customize->setToolTip(tr("Rename or change icon for %1").arg(m_store.activeDesk().name));

    showWorkspacePills();
    // The positions are those of the table in buildStatusSection.
    m_statusCards[0]->setCount(dashboard.totalNeedsAction);
    m_statusCards[1]->setCount(dashboard.totalWaitingOn);
    m_statusCards[2]->setCount(dashboard.totalDeferred);
    showTrayCards();
}

void MyDeskDashboardView::showBadge(Badge kind)
{
    // An unchanged badge is left alone, as refresh comes often and a new widget would start its
    // animation over. The second test makes sure that a badge exists exactly when the kind calls
    // for one, so a recorded kind without its widget still gets built.
    if (kind == m_badgeKind && (m_badge != nullptr) == (kind != Badge::none))
        return;
    m_badgeKind = kind;
    // Deleting the widget also takes it out of the slot's layout.
    delete m_badge;
    m_badge = nullptr;
    if (kind == Badge::fennowick)
        m_badge = new KaploLottieBadge(KaploLottieAsset::fennowick, LottieLoopMode::playOnce, 46);
    else if (kind == Badge::syncPulse)
        m_badge = new KaploLottieBadge(KaploLottieAsset::syncPulse, LottieLoopMode::loop, 42);
    if (m_badge)
        m_badgeSlot->addWidget(m_badge);
}

void MyDeskDashboardView::showWorkspacePills()
{
    qDeleteAll(m_pills);
    m_pills.clear();
    // No value means no filter, and then "All Workspaces" is the selected pill. An empty optional
    // compares unequal to each workspace's ID, so none of the others is selected as well.
    const std::optional<QString>& filter = m_store.activeWorkspaceFilterID();
    auto* all = new WorkspaceFilterPill(
        tr("All Workspaces"), QStringLiteral("square.stack.3d.up"), Theme::accent(), !filter.has_value());
    connect(
        all, &QAbstractButton::clicked, this, [this] { m_store.setActiveWorkspaceFilterID(std::nullopt); });
    m_pills.append(all);
    for (const BusinessWorkspace& workspace : m_store.workspaces()) {
        auto* pill = new WorkspaceFilterPill(
            workspace.name, workspace.iconName, colorFromHex(workspace.colorHex), filter == workspace.id);
        // The lambda needs its own copy, as `workspace` is only a reference into the store's list
        // for this pass of the loop.
        const QString id = workspace.id;
        connect(
            pill, &QAbstractButton::clicked, this, [this, id] { m_store.setActiveWorkspaceFilterID(id); });
        m_pills.append(pill);
    }
    // Inserting from the front keeps the order and pushes the fixed widgets back: with two
    // workspaces the pills take 0 to 2, "New Workspace" 3 and the stretch 4.
    for (qsizetype index = 0; index < m_pills.size(); ++index)
        m_pillRow->insertWidget(int(index), m_pills[index]);
}

// Refills the grid in the order of the store's metrics while reusing the cards of trays that are
// still there. With cards for A and B and metrics for B and C, B is updated, C is created and A is
// deleted.
void MyDeskDashboardView::showTrayCards()
{
    // Only the layout items are deleted. The cards and the tile live on as children of the grid's
    // widget, to be added again below.
    while (m_trayGrid->count() > 0)
        delete m_trayGrid->takeAt(0);
    QHash<QString, TrayDashboardCard*> kept;
    for (const TraySummaryMetrics& metric : m_store.dashboard().trayMetrics) {
        // Taking the card out of the hash leaves behind just those whose tray has gone; an unknown
        // ID yields null.
        TrayDashboardCard* card = m_trayCards.take(metric.id());
        // A renamed or recoloured tray gets a card of its own look.
        if (card != nullptr && card->metric().tray != metric.tray) {
            delete card;
            card = nullptr;
        }
        if (card == nullptr) {
            card = new TrayDashboardCard(metric);
            // Captured by value, so the click does not depend on the metric, which belongs to the
            // store's current dashboard.
            const QString id = metric.id();
            connect(card, &QAbstractButton::clicked, this, [this, id] { openTray(id); });
        } else {
            card->setMetric(metric);
        }
        kept.insert(metric.id(), card);
        m_trayGrid->addWidget(card);
    }
    // What was not taken above has no metric any more. This must come before the hash is replaced,
    // or the pointers to these cards would be lost.
    qDeleteAll(m_trayCards);
    m_trayCards = kept;
    // Added last, so the tile follows the final card.
    m_trayGrid->addWidget(m_addTrayTile);
}

void MyDeskDashboardView::openTray(const QString& trayID)
{
    // The reload comes last so that it runs with the tray as destination and with the focused
    // message, the multiple selection and the open detail of the previous view cleared.
    m_store.setDestination(SidebarDestination::tray(trayID));
    m_store.setSelectedMessageID(std::nullopt);
    m_store.setSelectedMessageIDs({});
    m_store.setSelectedMessageDetail(std::nullopt);
    m_store.reloadActiveView();
}

}  // namespace kaplo
