#pragma once

#include "Models/MessageModels.h"

#include <QDateTime>
#include <QFrame>
#include <QTimeZone>

#include <functional>

class QDateTimeEdit;
class QLineEdit;
class QPushButton;

namespace kaplo {

class MailStore;

// The reminder presets of the defer popover, in `zone`'s calendar. A local time that a clock change
// skips becomes the next time that exists; one that happens twice, the first of the two.
namespace deferPresets {
// Today at 16:00 while that is still ahead, else three hours from now.
[[nodiscard]] QDateTime laterToday(const QDateTime& now, const QTimeZone& zone);
// The next calendar day at 09:00 (from any time of today, just after midnight too).
[[nodiscard]] QDateTime tomorrowMorning(const QDateTime& now, const QTimeZone& zone);
// The first Monday 09:00 after now: the same day on a Monday before 09:00.
[[nodiscard]] QDateTime nextMondayMorning(const QDateTime& now, const QTimeZone& zone);
// The moment `date` shows `time` in `zone`, as the presets resolve gaps and repeats.
[[nodiscard]] QDateTime atLocalTime(const QDate& date, const QTime& time, const QTimeZone& zone);
}  // namespace deferPresets

// Where a popover takes its clock and zone; tests fix both.
struct PopoverClock {
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    QTimeZone zone = QTimeZone::systemTimeZone();
};

// A small panel hanging from a button of the reader's desk bar. It closes on a click outside or
// Escape, and after its save has finished, whatever the outcome (the store's banner says why a save
// failed).
class ReaderPopover : public QFrame {
    Q_OBJECT
public:
    // Shows the popover under `anchor` (inside the screen), with the keyboard in it.
    void popUp(QWidget& anchor);

Q_SIGNALS:
    void closed();

protected:
    ReaderPopover(int width, QWidget* parent);
    void hideEvent(QHideEvent* event) override;
};

// "Defer Reminder": three presets and a custom date; each defers the message as it was when the
// popover opened.
class DeferReminderPopover final : public ReaderPopover {
    Q_OBJECT
public:
    DeferReminderPopover(MailStore& store, EmailMessage message, PopoverClock clock, QWidget* parent);

    [[nodiscard]] QDateTimeEdit& customDatePicker() const { return *m_customDate; }
    // The preset buttons, top to bottom ("Later Today" hidden once its time is on another day), and
    // "Set Custom Reminder".
    [[nodiscard]] QList<QPushButton*> presetButtons() const { return m_presets; }
    [[nodiscard]] QPushButton& setCustomButton() const { return *m_setCustom; }

private:
    void deferTo(const QDateTime& date);

    MailStore& m_store;
    const EmailMessage m_message;
    const PopoverClock m_clock;
    QList<QPushButton*> m_presets;
    QDateTimeEdit* m_customDate = nullptr;
    QPushButton* m_setCustom = nullptr;
};

// "Correspondence Details": the desk note, amount and reference of the message as free texts.
class WorkflowMetadataPopover final : public ReaderPopover {
    Q_OBJECT
public:
    WorkflowMetadataPopover(MailStore& store, EmailMessage message, QWidget* parent);

    [[nodiscard]] QLineEdit& noteField() const { return *m_note; }
    [[nodiscard]] QLineEdit& amountField() const { return *m_amount; }
    [[nodiscard]] QLineEdit& referenceField() const { return *m_reference; }
    [[nodiscard]] QPushButton& saveButton() const { return *m_save; }
    [[nodiscard]] QPushButton& cancelButton() const { return *m_cancel; }

private:
    void save();

    MailStore& m_store;
    const EmailMessage m_message;
    QLineEdit* m_note = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_reference = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace kaplo
