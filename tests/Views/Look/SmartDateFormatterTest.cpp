#include "Views/Look/SmartDateFormatter.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

QDateTime local(const char* zone, int year, int month, int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone(zone));
}

struct ShortCase {
    const char* name;
    const char* locale;
    const char* zone;
    QDateTime now;
    QDateTime date;
    QString expected;
};

// Wednesday 15 April 2026, 15:00 in London, unless a row says otherwise.
const QDateTime wednesday = local("Europe/London", 2026, 4, 15, 15);

QDateTime london(int month, int day, int hour, int minute = 0, int second = 0)
{
    return local("Europe/London", 2026, month, day, hour, minute, second);
}

TEST(SmartDateFormatterTest, ShortStringsByCalendarDayAndSixDayWindow)
{
    const ShortCase cases[] = {
        { "midnight today is today", "en_GB", "Europe/London", wednesday, london(4, 15, 0), "00:00" },
        { "a second before midnight is yesterday", "en_GB", "Europe/London", wednesday,
            london(4, 14, 23, 59, 59), "Yesterday" },
        { "this evening is a time", "en_GB", "Europe/London", wednesday, london(4, 15, 21, 30), "21:30" },
        { "yesterday at dawn", "en_GB", "Europe/London", wednesday, london(4, 14, 0, 0, 1), "Yesterday" },
        { "tomorrow at night", "en_GB", "Europe/London", wednesday, london(4, 16, 23, 59), "Tomorrow" },
        { "last Thursday after now's time", "en_GB", "Europe/London", wednesday, london(4, 9, 16), "Thu" },
        { "last Thursday before now's time", "en_GB", "Europe/London", wednesday, london(4, 9, 14), "9 Apr" },
        { "next Tuesday before now's time", "en_GB", "Europe/London", wednesday, london(4, 21, 14), "Tue" },
        { "next Tuesday after now's time", "en_GB", "Europe/London", wednesday, london(4, 21, 16), "21 Apr" },
        { "exactly six days ago", "en_GB", "Europe/London", wednesday, london(4, 9, 15), "Thu" },
        { "six days and a second ago", "en_GB", "Europe/London", wednesday, london(4, 9, 14, 59, 59),
            "9 Apr" },
        { "exactly six days ahead", "en_GB", "Europe/London", wednesday, london(4, 21, 15), "Tue" },
        { "six days and a second ahead", "en_GB", "Europe/London", wednesday, london(4, 21, 15, 0, 1),
            "21 Apr" },
        { "last Monday", "en_GB", "Europe/London", wednesday, london(4, 13, 9), "Mon" },
        { "next Monday", "en_GB", "Europe/London", wednesday, london(4, 20, 9), "Mon" },
        { "more than a year ago names its year", "en_GB", "Europe/London", wednesday,
            local("Europe/London", 2025, 3, 3, 10), "3 Mar 2025" },
        { "a year ago to the day names its year", "en_GB", "Europe/London", wednesday,
            local("Europe/London", 2025, 4, 15, 10), "15 Apr 2025" },
        { "eleven months ago, in another year", "en_GB", "Europe/London", wednesday,
            local("Europe/London", 2025, 5, 20, 10), "20 May" },
        { "US time today", "en_US", "America/New_York", local("America/New_York", 2026, 4, 15, 15),
            local("America/New_York", 2026, 4, 15, 14, 5), "2:05 PM" },
        { "US day and month", "en_US", "America/New_York", local("America/New_York", 2026, 4, 15, 15),
            local("America/New_York", 2026, 3, 3, 14), "3 Mar" },
        // The C locale's short time carries seconds; a row shows hours and minutes in every locale.
        { "C locale time today", "C", "UTC", local("UTC", 2026, 4, 15, 23),
            local("UTC", 2026, 4, 15, 22, 54, 40), "22:54" },
        // The zone decides the day: 23:30 in New York is already tomorrow in UTC.
        { "the zone's calendar day", "en_US", "America/New_York", local("America/New_York", 2026, 4, 15, 15),
            local("America/New_York", 2026, 4, 15, 23, 30), "11:30 PM" },
        // Summer time began on 29 March: six calendar days before Wednesday 1 April 15:00 is Thursday
        // 15:00 winter time, an hour less than 144 hours ago.
        { "daylight saving inside the window", "de_DE", "Europe/Berlin",
            local("Europe/Berlin", 2026, 4, 1, 15), local("Europe/Berlin", 2026, 3, 26, 14, 30), "26 März" },
        { "daylight saving at the bound", "de_DE", "Europe/Berlin", local("Europe/Berlin", 2026, 4, 1, 15),
            local("Europe/Berlin", 2026, 3, 26, 15), "Do." },
    };
    for (const ShortCase& row : cases) {
        SCOPED_TRACE(row.name);
        const QDateTime now = row.now;
        const SmartDateFormatter formatter(
            QLocale(QString::fromLatin1(row.locale)), QTimeZone(row.zone), [now] { return now; });
        EXPECT_EQ(formatter.shortString(row.date.toUTC()), row.expected);
    }
}

TEST(SmartDateFormatterTest, FullStringIsDayMonthYearAndTheShortTime)
{
    const QDateTime now = wednesday;
    const SmartDateFormatter british(
        QLocale(QStringLiteral("en_GB")), QTimeZone("Europe/London"), [now] { return now; });
    EXPECT_EQ(british.fullString(london(3, 3, 9, 7)), QStringLiteral("3 Mar 2026 09:07"));
    const SmartDateFormatter american(
        QLocale(QStringLiteral("en_US")), QTimeZone("America/New_York"), [now] { return now; });
    EXPECT_EQ(american.fullString(local("America/New_York", 2026, 3, 3, 21, 7)),
        QStringLiteral("3 Mar 2026 9:07 PM"));
}

}  // namespace
}  // namespace kaplo
