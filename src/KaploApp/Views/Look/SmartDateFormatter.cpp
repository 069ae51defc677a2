#include "Views/Look/SmartDateFormatter.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace kaplo {

namespace {

constexpr int weekdayWindowDays = 6;

// The locale's short time without its seconds: some locales (C among them, the default of minimal
// systems) write seconds even in their short format, and a list row names hours and minutes only.
QString hoursAndMinutesFormat(const QLocale& locale)
{
    static const QRegularExpression seconds(QStringLiteral("[^HhmAaPp']?s+(\\.z+)?"));
    return locale.timeFormat(QLocale::ShortFormat).remove(seconds);
}

}  // namespace

SmartDateFormatter::SmartDateFormatter(QLocale locale, QTimeZone zone, Clock now)
    : m_locale(std::move(locale))
    , m_zone(std::move(zone))
    , m_now(std::move(now))
    , m_timeFormat(hoursAndMinutesFormat(m_locale))
{
}

const SmartDateFormatter& SmartDateFormatter::shared()
{
    static const SmartDateFormatter formatter(
        QLocale(), QTimeZone::systemTimeZone(), [] { return QDateTime::currentDateTimeUtc(); });
    return formatter;
}

QString SmartDateFormatter::shortString(const QDateTime& date) const
{
    const QDateTime now = m_now().toTimeZone(m_zone);
    const QDateTime local = date.toTimeZone(m_zone);
    const QDate today = now.date();
    if (local.date() == today)
        return format(local, m_timeFormat);
    if (local.date() == today.addDays(-1))
        return QCoreApplication::translate("kaplo::SmartDateFormatter", "Yesterday");
    if (local.date() == today.addDays(1))
        return QCoreApplication::translate("kaplo::SmartDateFormatter", "Tomorrow");
    // Calendar-day steps that keep the time of day, so a daylight-saving change inside the window
    // moves the bound by its hour; compared as instants, both ends included.
    const QDateTime lower = now.addDays(-weekdayWindowDays);
    const QDateTime upper = now.addDays(weekdayWindowDays);
    if (lower.isValid() && upper.isValid() && date >= lower && date <= upper)
        //: a weekday in the message list, as a QDateTime format: "ddd" is the short day name
        return format(local, QCoreApplication::translate("kaplo::SmartDateFormatter", "ddd"));
    // A date more than a year away names its year: "3 Mar" alone would read as the coming one.
    if (local.date() <= today.addYears(-1) || local.date() >= today.addYears(1))
        //: an older date in the message list, as a QDateTime format: "d MMM yyyy" is "3 Mar 2024"
        return format(local, QCoreApplication::translate("kaplo::SmartDateFormatter", "d MMM yyyy"));
    //: a date in the message list, as a QDateTime format: "d MMM" is "3 Mar"
    return format(local, QCoreApplication::translate("kaplo::SmartDateFormatter", "d MMM"));
}

QString SmartDateFormatter::timeString(const QDateTime& date) const
{
    return format(date.toTimeZone(m_zone), m_timeFormat);
}

QString SmartDateFormatter::timeOfDay(QTime time) const
{
    return m_locale.toString(time, m_timeFormat);
}

QString SmartDateFormatter::fullString(const QDateTime& date) const
{
    const QDateTime local = date.toTimeZone(m_zone);
    //: the date before a time in the reader's header, as a QDateTime format: "d MMM yyyy" is "3 Mar 2026"
    return format(local, QCoreApplication::translate("kaplo::SmartDateFormatter", "d MMM yyyy"))
        + QLatin1Char(' ') + format(local, m_timeFormat);
}

QString SmartDateFormatter::format(const QDateTime& local, const QString& pattern) const
{
    return m_locale.toString(local, pattern);
}

QDateTime sameTimeNextDay(const QDateTime& now, const QTimeZone& zone)
{
    return now.toTimeZone(zone).addDays(1).toUTC();
}

QDateTime nineOClockNextDay(const QDateTime& now, const QTimeZone& zone)
{
    const QDate tomorrow = now.toTimeZone(zone).date().addDays(1);
    // A 09:00 that a change of clocks skips becomes the first time after it.
    return QDateTime(tomorrow, QTime(9, 0), zone).toUTC();
}

}  // namespace kaplo
