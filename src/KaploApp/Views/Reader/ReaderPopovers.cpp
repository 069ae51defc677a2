#include "Views/Reader/ReaderPopovers.h"

#include "State/MailStore.h"
#include "Views/Look/ButtonStyles.h"
#include "Views/Look/SmartDateFormatter.h"
#include "Views/Look/Theme.h"

#include <QDateTimeEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <QCoroTask>

#include <algorithm>

namespace kaplo {

namespace deferPresets {

namespace {

constexpr qint64 millisecondsPerDay = 86'400'000;

}  // namespace

QDateTime atLocalTime(const QDate& date, const QTime& time, const QTimeZone& zone)
{
    // The wall-clock reading taken as if it were UTC; each offset the zone has around it gives one
    // candidate instant, which counts when the zone really shows that offset then.
    const qint64 wallClock = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    const auto offsetAt = [&](qint64 instant) {
        return qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC))) * 1000;
    };
    const qint64 offsetBefore = offsetAt(wallClock - millisecondsPerDay);
    const qint64 offsetAfter = offsetAt(wallClock + millisecondsPerDay);
    std::optional<qint64> first;
    for (const qint64 offset : { offsetBefore, offsetAfter }) {
        const qint64 instant = wallClock - offset;
        if (offsetAt(instant) == offset && (!first || instant < *first))
            first = instant;
    }
    if (first)
        return QDateTime::fromMSecsSinceEpoch(*first, Qt::UTC);
    // Skipped by a clock change: the next time that exists is the change itself.
    const QTimeZone::OffsetData change = zone.nextTransition(
        QDateTime::fromMSecsSinceEpoch(wallClock - std::max(offsetBefore, offsetAfter) - 1, Qt::UTC));
    return change.atUtc.isValid() ? change.atUtc.toUTC() : QDateTime();
}

QDateTime laterToday(const QDateTime& now, const QTimeZone& zone)
{
    const QDateTime four = atLocalTime(now.toTimeZone(zone).date(), QTime(16, 0), zone);
    if (four.isValid() && four > now)
        return four;
    return now.toUTC().addSecs(3 * 3600);
}

QDateTime tomorrowMorning(const QDateTime& now, const QTimeZone& zone)
{
    const QDateTime nine = atLocalTime(now.toTimeZone(zone).date().addDays(1), QTime(9, 0), zone);
    return nine.isValid() ? nine : now.toUTC().addDays(1);
}

QDateTime nextMondayMorning(const QDateTime& now, const QTimeZone& zone)
{
    const QDate today = now.toTimeZone(zone).date();
    for (int ahead = 0; ahead <= 7; ++ahead) {
        const QDate day = today.addDays(ahead);
        if (day.dayOfWeek() != Qt::Monday)
            continue;
        const QDateTime nine = atLocalTime(day, QTime(9, 0), zone);
        if (nine.isValid() && nine > now)
            return nine;
    }
    return now.toUTC().addSecs(7 * 86'400);
}

}  // namespace deferPresets

namespace {

QLabel* captionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(Theme::font(TextStyle::caption));
    label->setWordWrap(true);
    setForeground(*label, Theme::secondary());
    return label;
}

QLabel* headline(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(Theme::font(TextStyle::headline, QFont::DemiBold));
    return label;
}

}  // namespace

ReaderPopover::ReaderPopover(int width, QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(width);
}

void ReaderPopover::popUp(QWidget& anchor)
{
    adjustSize();
    QPoint place = anchor.mapToGlobal(QPoint(0, anchor.height() + 4));
    if (const QScreen* screen = anchor.screen()) {
        const QRect area = screen->availableGeometry();
        place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - width())));
        if (place.y() + height() > area.bottom())
            place.setY(std::max(area.top(), anchor.mapToGlobal(QPoint(0, 0)).y() - height() - 4));
    }
    move(place);
    show();
    activateWindow();
}

void ReaderPopover::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    Q_EMIT closed();
}

DeferReminderPopover::DeferReminderPopover(
    MailStore& store, EmailMessage message, PopoverClock clock, QWidget* parent)
    : ReaderPopover(260, parent)
    , m_store(store)
    , m_message(std::move(message))
    , m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("deferPopover"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    column->addWidget(headline(tr("Defer Reminder"), this));
    column->addWidget(captionLabel(tr("Stays in its tray and returns to Action required when due."), this));

    auto* presets = new QVBoxLayout;
    presets->setSpacing(6);
    const auto addPreset = [&](const QString& title, std::function<QDateTime()> date) {
        auto* button = new QPushButton(title, this);
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 4px 8px; }"));
        connect(button, &QPushButton::clicked, this, [this, date = std::move(date)] { deferTo(date()); });
        presets->addWidget(button);
        m_presets.append(button);
        return button;
    };
    // "Later Today" names the time it sets, and is not offered once that time falls on another day.
    const QDateTime now = m_clock.now();
    const QDateTime later = deferPresets::laterToday(now, m_clock.zone);
    const SmartDateFormatter times(QLocale(), m_clock.zone, m_clock.now);
    QPushButton* laterToday
        = addPreset(tr("Later Today (%1)").arg(times.timeString(later)), [later] { return later; });
    laterToday->setVisible(later.toTimeZone(m_clock.zone).date() == now.toTimeZone(m_clock.zone).date());
    // These dates are worked out when the button is pressed, as their fixed labels read then.
    using Preset = QDateTime (*)(const QDateTime&, const QTimeZone&);
    const QString nine = times.timeOfDay(QTime(9, 0));
    const std::pair<QString, Preset> table[] = {
        { tr("Tomorrow Morning (%1)").arg(nine), &deferPresets::tomorrowMorning },
        { tr("Next Week (Monday %1)").arg(nine), &deferPresets::nextMondayMorning },
    };
    for (const auto& [title, preset] : table)
        addPreset(title, [this, preset = preset] { return preset(m_clock.now(), m_clock.zone); });
    column->addLayout(presets);

    column->addWidget(sunkenDivider(this));

    const QDateTime dayAhead = now.toTimeZone(m_clock.zone).addDays(1);
    m_customDate = new QDateTimeEdit(this);
    m_customDate->setObjectName(QStringLiteral("customReminder"));
    //: the date of a custom reminder, a QDateTime format; the time follows it
    m_customDate->setDisplayFormat(tr("d MMM yyyy") + QStringLiteral("  ") + times.timeFormat());
    m_customDate->setCalendarPopup(true);
    //: the name of the custom reminder date field
    m_customDate->setAccessibleName(tr("Custom"));
    // The picker reads and writes the desktop's local time.
    m_customDate->setDateTime((dayAhead.isValid() ? dayAhead : now).toLocalTime());
    column->addWidget(m_customDate);

    m_setCustom = new QPushButton(tr("Set Custom Reminder"), this);
    makeProminent(*m_setCustom);
    connect(m_setCustom, &QPushButton::clicked, this, [this] { deferTo(m_customDate->dateTime().toUTC()); });
    column->addWidget(m_setCustom);
}

void DeferReminderPopover::deferTo(const QDateTime& date)
{
    // Not kept: the popover closes once the save has finished, unless it went first.
    [](QPointer<DeferReminderPopover> popover, MailStore& store, EmailMessage message,
        QDateTime date) -> QCoro::Task<> {
        QCoro::Task<bool> saved = store.setStatus(WorkflowStatus::deferred, message, date);
        co_await saved;
        if (popover)
            popover->close();
    }(QPointer(this), m_store, m_message, date);
}

WorkflowMetadataPopover::WorkflowMetadataPopover(MailStore& store, EmailMessage message, QWidget* parent)
    : ReaderPopover(320, parent)
    , m_store(store)
    , m_message(std::move(message))
{
    setObjectName(QStringLiteral("detailsPopover"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(headline(tr("Correspondence Details"), this));

    const CorrespondenceWorkflow& workflow = m_message.workflow;
    const auto field = [this, column](const QString& title, const QString& placeholder,
                           const std::optional<QString>& value, const QString& name) {
        auto* label = new QLabel(title, this);
        label->setFont(Theme::font(TextStyle::caption, QFont::Medium));
        auto* edit = new QLineEdit(value.value_or(QString()), this);
        edit->setObjectName(name);
        edit->setPlaceholderText(placeholder);
        edit->setAccessibleName(title);
        label->setBuddy(edit);
        column->addWidget(label);
        column->addWidget(edit);
        return edit;
    };
    m_note = field(tr("Status Note"), tr("e.g. Awaiting corrected invoice"), workflow.statusNote,
        QStringLiteral("statusNoteField"));
    m_amount = field(tr("Amount (Optional)"), tr("e.g. %1").arg(QLocale().toCurrencyString(240.0)),
        workflow.extractedAmount, QStringLiteral("amountField"));
    m_reference = field(tr("Reference (Optional)"), tr("e.g. INV-2041 or ORD-881"),
        workflow.extractedReference, QStringLiteral("referenceField"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(tr("Cancel"), this);
    makeFlat(*m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    m_save = new QPushButton(tr("Save"), this);
    makeProminent(*m_save);
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, &WorkflowMetadataPopover::save);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
}

void WorkflowMetadataPopover::save()
{
    [](QPointer<WorkflowMetadataPopover> popover, MailStore& store, EmailMessage message, QString note,
        QString amount, QString reference) -> QCoro::Task<> {
        QCoro::Task<bool> saved = store.updateItemMetadata(message, note, amount, reference);
        co_await saved;
        if (popover)
            popover->close();
    }(QPointer(this), m_store, m_message, m_note->text(), m_amount->text(), m_reference->text());
}

}  // namespace kaplo
