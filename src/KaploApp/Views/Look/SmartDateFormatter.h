#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <functional>

namespace kaplo {

// The short date of list rows and badges (a time today in hours and minutes, "Yesterday", "Tomorrow", a
// weekday within six calendar days of now, else day and month) and the one full date-and-time text of the
// reader's header and the composer's quote headers. Days are calendar days in `zone`; texts follow `locale`.
//
// Main thread only. The application uses shared(); tests build their own with a fixed clock.
class SmartDateFormatter {
public:
    using Clock = std::function<QDateTime()>;

    SmartDateFormatter(QLocale locale, QTimeZone zone, Clock now);

    // The user's locale and the system time zone as they were at first use, and the wall clock.
    [[nodiscard]] static const SmartDateFormatter& shared();

    [[nodiscard]] QString shortString(const QDateTime& date) const;
    // Hours and minutes in the locale's way ("16:00", "4:00 PM"), in the zone.
    [[nodiscard]] QString timeString(const QDateTime& date) const;
    // A time of day in the same way, for labels that name a fixed hour ("Tomorrow Morning (9:00 AM)").
    [[nodiscard]] QString timeOfDay(QTime time) const;
    // The pattern of those times, for fields that edit a time.
    [[nodiscard]] const QString& timeFormat() const { return m_timeFormat; }
    // Day, abbreviated month and year ("3 Mar 2026"), then the time.
    [[nodiscard]] QString fullString(const QDateTime& date) const;

private:
    [[nodiscard]] QString format(const QDateTime& local, const QString& pattern) const;

    QLocale m_locale;
    QTimeZone m_zone;
    Clock m_now;
    QString m_timeFormat;
};

// The same wall-clock time on the next calendar day in `zone` (not 24 hours later across a change to or
// from daylight saving time); "Defer until Tomorrow".
[[nodiscard]] QDateTime sameTimeNextDay(const QDateTime& now, const QTimeZone& zone);
// 09:00 on the next calendar day in `zone`, or the first time after it that exists there; "Tomorrow 9am".
[[nodiscard]] QDateTime nineOClockNextDay(const QDateTime& now, const QTimeZone& zone);

}  // namespace kaplo
