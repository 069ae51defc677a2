#include "Views/Desk/EndDaySheet.h"

#include "IMAP/IMAPSyncService.h"
#include "Storage/MailDatabase.h"
#include "Views/Desk/CorrespondenceRow.h"
#include "Views/Desk/MyDeskDashboardView.h"
#include "Views/Look/EditorialIllustration.h"
#include "Views/Look/KaploLottieBadge.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

namespace kaplo {

namespace {

constexpr qint64 itemLimit = 500;

}  // namespace

EndDaySheet::EndDaySheet(MailStore& store, QWidget* parent, SmartDateFormatter::Clock now, QTimeZone zone)
    : QDialog(parent)
    , m_store(store)
    , m_now(now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); })
    , m_zone(std::move(zone))
{
    setWindowTitle(tr("End Day Review"));
    setFixedWidth(580);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);

    // Header: the moon while work is left or loading, the animation once the desk is clear.
    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    m_icon = new QStackedWidget(this);
    m_icon->setFixedSize(54, 54);
    auto* moon = new QLabel(m_icon);
    moon->setAlignment(Qt::AlignCenter);
    moon->setPixmap(symbolIcon(QStringLiteral("moon.stars.fill"), Theme::indigo()).pixmap(32, 32));
    m_icon->addWidget(moon);
    m_icon->addWidget(
        new KaploLottieBadge(KaploLottieAsset::fennowick, LottieLoopMode::playOnce, 54, m_icon));
    header->addWidget(m_icon);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(
        styledLabel(tr("End Day Review"), TextStyle::title2, QFont::Bold, Theme::primary(), this));
    m_subtitle = styledLabel(QString(), TextStyle::callout, QFont::Normal, Theme::secondary(), this);
    m_subtitle->setObjectName(QStringLiteral("endDaySubtitle"));
    m_subtitle->setWordWrap(true);
    titles->addWidget(m_subtitle);
    header->addLayout(titles, 1);
    column->addLayout(header);

    auto* counters = new QHBoxLayout;
    counters->setSpacing(12);
    const std::pair<QString, QColor> chips[] = {
        { tr("Reception"), Theme::accent() },
        { tr("Needs Action"), Theme::actionRequired() },
        { tr("Waiting On"), Theme::waitingOn() },
        { tr("Deferred"), Theme::deferred() },
    };
    for (const auto& [name, color] : chips) {
        auto* chip = new QFrame(this);
        fillBackground(*chip, Theme::controlBackground());
        auto* stack = new QVBoxLayout(chip);
        stack->setContentsMargins(12, 8, 12, 8);
        stack->setSpacing(2);
        QLabel* value = styledLabel(QString(), TextStyle::title3, QFont::Bold, color, chip);
        value->setAccessibleName(name);
        m_counterValues.append(value);
        stack->addWidget(value);
        stack->addWidget(styledLabel(name, TextStyle::caption, QFont::Normal, Theme::secondary(), chip));
        counters->addWidget(chip, 1);
    }
    column->addLayout(counters);
    column->addWidget(sunkenDivider(this));

    m_content = new QStackedWidget(this);
    m_loadingPage = new QWidget(m_content);
    auto* loading = new QVBoxLayout(m_loadingPage);
    auto* progress = new QProgressBar(m_loadingPage);
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    loading->addWidget(progress, 0, Qt::AlignVCenter);
    m_loadingPage->setMinimumHeight(160);

    m_listPage = new QWidget(m_content);
    auto* list = new QVBoxLayout(m_listPage);
    list->setContentsMargins(0, 0, 0, 0);
    list->addWidget(styledLabel(tr("Items still requiring action"), TextStyle::caption, QFont::DemiBold,
        Theme::secondary(), m_listPage));
    auto* scroller = new QScrollArea(m_listPage);
    scroller->setWidgetResizable(true);
    scroller->setMinimumHeight(190);
    scroller->setMaximumHeight(250);
    auto* rows = new QWidget(scroller);
    m_rows = new QVBoxLayout(rows);
    m_rows->setSpacing(0);
    m_rows->addStretch(1);
    scroller->setWidget(rows);
    list->addWidget(scroller);

    m_emptyPage = new QWidget(m_content);
    m_emptyPage->setMinimumHeight(220);
    auto* empty = new QVBoxLayout(m_emptyPage);
    empty->setSpacing(12);
    auto* hero = new EditorialIllustration(KaploAssetImage::deskHero, 14, m_emptyPage);
    hero->setFixedSize(240, 145);
    empty->addWidget(hero, 0, Qt::AlignHCenter);
    m_verdict = styledLabel(QString(), TextStyle::headline, QFont::Normal, Theme::primary(), m_emptyPage);
    m_verdict->setObjectName(QStringLiteral("endDayVerdict"));
    m_verdict->setAlignment(Qt::AlignHCenter);
    empty->addWidget(m_verdict);
    m_verdictDetail
        = styledLabel(QString(), TextStyle::callout, QFont::Normal, Theme::secondary(), m_emptyPage);
    m_verdictDetail->setWordWrap(true);
    m_verdictDetail->setAlignment(Qt::AlignHCenter);
    empty->addWidget(m_verdictDetail);
    for (QWidget* page : { m_loadingPage, m_listPage, m_emptyPage })
        m_content->addWidget(page);
    column->addWidget(m_content);

    auto* footer = new QHBoxLayout;
    m_goToReception = new QPushButton(tr("Go to Reception"), this);
    m_goToReception->setAutoDefault(false);
    connect(m_goToReception, &QPushButton::clicked, this, [this] {
        m_store.navigate(SidebarDestination::reception());
        accept();
    });
    footer->addWidget(m_goToReception);
    footer->addStretch(1);
    m_done = new QPushButton(tr("Done"), this);
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    footer->addWidget(m_done);
    column->addLayout(footer);

    connect(&m_store, &MailStore::dashboardChanged, this, &EndDaySheet::showCounters);
    connect(&m_store, &MailStore::dashboardChanged, this, &EndDaySheet::showVerdict);
    showItems();
}

void EndDaySheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // One load per presentation, when the sheet first shows.
    if (std::exchange(m_loadStarted, true))
        return;
    loadRemainingActionItems();
}

EndDaySheet::Page EndDaySheet::page() const
{
    if (m_isLoading)
        return Page::loading;
    return m_items.isEmpty() ? Page::empty : Page::list;
}

QString EndDaySheet::subtitle() const
{
    return m_subtitle->text();
}

QWidget* EndDaySheet::row(const QString& messageID) const
{
    return findChild<QWidget*>(QStringLiteral("endDayRow:") + messageID);
}

QCoro::Task<> EndDaySheet::loadRemainingActionItems()
{
    const QPointer self(this);
    m_isLoading = true;
    CorrespondenceQuery query;
    query.deskID = m_store.activeDeskID();
    query.environment = CorrespondenceEnvironment::desk;
    query.status = WorkflowStatus::actionRequired;
    query.workspaceID = m_store.activeWorkspaceFilterID();
    query.limit = itemLimit;
    MailDatabase& database = m_store.syncService().database();
    QFuture<QList<EmailMessage>> loading
        = QtConcurrent::run([&database, query] { return database.loadCorrespondence(query); });
    QList<EmailMessage> items;
    try {
        items = co_await loading;
    } catch (const QException&) {
        // A failed load shows the empty state, as the review has nothing to offer.
        items.clear();
    }
    if (!self)
        co_return;
    m_items = items;
    m_isLoading = false;
    showItems();
    Q_EMIT loaded();
}

void EndDaySheet::deferItemToTomorrow(const EmailMessage& item)
{
    defer(item);
}

void EndDaySheet::fileItem(const EmailMessage& item)
{
    file(item);
}

QCoro::Task<> EndDaySheet::defer(EmailMessage item)
{
    const QPointer self(this);
    QCoro::Task<bool> saving
        = m_store.setStatus(WorkflowStatus::deferred, item, nineOClockNextDay(m_now(), m_zone));
    const bool saved = co_await saving;
    if (self)
        handled(item.id(), saved);
}

QCoro::Task<> EndDaySheet::file(EmailMessage item)
{
    const QPointer self(this);
    QCoro::Task<bool> saving = m_store.fileToCabinet(item);
    const bool saved = co_await saving;
    if (self)
        handled(item.id(), saved);
}

void EndDaySheet::handled(const QString& messageID, bool saved)
{
    // A change that was not saved keeps its row: the item still needs action.
    if (saved) {
        m_items.removeIf([&](const EmailMessage& item) { return item.id() == messageID; });
        if (m_items.isEmpty())
            showItems();
        else
            removeRow(messageID);
        showCounters();
    }
    Q_EMIT itemHandled(messageID, saved);
}

void EndDaySheet::showItems()
{
    const Page shown = page();
    showVerdict();
    m_content->setCurrentWidget(shown == Page::loading ? m_loadingPage
            : shown == Page::list                      ? m_listPage
                                                       : m_emptyPage);
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        QWidget* row = buildRow(m_items.at(i));
        m_rows->insertWidget(static_cast<int>(i), row);
        row->show();
    }
    showCounters();
}

void EndDaySheet::showVerdict()
{
    // Mail still waiting in Reception is work left for today, even with no desk item needing action.
    const qint64 reception = m_store.dashboard().receptionCount;
    const bool allDone = page() == Page::empty && reception == 0;
    if (page() != Page::empty)
        m_subtitle->setText(tr("Defer or file remaining action items before finishing for the day."));
    else if (allDone)
        m_subtitle->setText(tr("Zero outstanding actions on your desk."));
    else
        m_subtitle->setText(MyDeskDashboardView::receptionLeftText(reception));
    m_icon->setCurrentIndex(allDone ? 1 : 0);
    m_verdict->setText(allDone ? tr("All Done") : tr("Desk Clear, Reception Waiting"));
    m_verdictDetail->setText(allDone
            ? tr("All active items are either waiting on others, deferred, or filed away. You "
                 "are ready to wrap up.")
            : tr("No desk item needs action, but Reception still holds mail to route or file "
                 "before you wrap up."));
}

void EndDaySheet::removeRow(const QString& messageID)
{
    QWidget* gone = row(messageID);
    if (!gone)
        return;
    const int index = m_rows->indexOf(gone);
    // The stretch closes the list: the row after, else the one before, takes the keys.
    QWidget* next = m_rows->itemAt(index + 1)->widget();
    if (!next && index > 0)
        next = m_rows->itemAt(index - 1)->widget();
    QWidget* focused = QApplication::focusWidget();
    if (next && focused && gone->isAncestorOf(focused)) {
        const auto* pressed = qobject_cast<QPushButton*>(focused);
        for (QPushButton* button : next->findChildren<QPushButton*>()) {
            if (!pressed || button->text() == pressed->text()) {
                button->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    m_rows->removeWidget(gone);
    gone->hide();
    gone->deleteLater();
}

void EndDaySheet::showCounters()
{
    const DeskDashboardSnapshot& dashboard = m_store.dashboard();
    const qint64 values[] = { dashboard.receptionCount, static_cast<qint64>(m_items.size()),
        dashboard.totalWaitingOn, dashboard.totalDeferred };
    for (qsizetype i = 0; i < m_counterValues.size(); ++i)
        m_counterValues[i]->setText(QString::number(values[i]));
    m_goToReception->setVisible(dashboard.receptionCount >= 1);
}

QWidget* EndDaySheet::buildRow(const EmailMessage& item)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("endDayRow:") + item.id());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->setSpacing(10);
    const std::optional<DeskTray> tray = m_store.tray(item.workflow.trayID);
    auto* symbol = new QLabel(row);
    symbol->setPixmap(symbolIcon(tray ? tray->iconName : QStringLiteral("tray"),
        colorFromHex(tray ? tray->colorHex : QStringLiteral("#2563EB")))
                          .pixmap(18, 18));
    layout->addWidget(symbol);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(styledLabel(item.subject, TextStyle::callout, QFont::Medium, Theme::primary(), row));
    texts->addWidget(styledLabel(
        senderDisplayText(item) + QStringLiteral(" \u00B7 ") + (tray ? tray->name : tr("In Tray")),
        TextStyle::caption, QFont::Normal, Theme::secondary(), row));
    layout->addLayout(texts, 1);
    auto* defer = new QPushButton(
        //: a button that defers an item: %1 is a time of day
        tr("Tomorrow %1").arg(SmartDateFormatter::shared().timeOfDay(QTime(9, 0))), row);
    defer->setAutoDefault(false);
    connect(defer, &QPushButton::clicked, this, [this, item] { deferItemToTomorrow(item); });
    layout->addWidget(defer);
    auto* file = new QPushButton(tr("File"), row);
    file->setAutoDefault(false);
    connect(file, &QPushButton::clicked, this, [this, item] { fileItem(item); });
    layout->addWidget(file);
    return row;
}

}  // namespace kaplo
