// Dates as mail writes them, read without any locale.

#include "MIME/MIMEEngine.h"
#include "Models/CharacterClasses.h"

#include <array>

namespace kaplo::MIMEEngine {

namespace {

using charclass::isSpaceOrLineBreak;
using charclass::trimmedView;
using charclass::trimSpaceAndLineBreaks;

// Reads one date written in the forms mail uses, without any locale: English names, fixed fields.
class DateReader {
public:
    // The reader keeps only a view, so the string behind it must outlive the reader. One instance
    // serves several attempts, because both public read methods start again from the first
    // character.
    explicit DateReader(QStringView text)
        : text_(text)
    {
    }

    // "[Tue, ]3 Jun 2025 10:00[:00] +0200" with a numeric or named zone.
    std::optional<QDateTime> readInternetDate()
    {
        // A failed attempt leaves the position wherever it stopped, so the restart is what lets
        // another format be tried on the same reader.
        position_ = 0;
        // The weekday is optional, but a leading letter commits to it: an unknown name or a
        // missing comma rejects the whole date. The name is not compared with the calendar date.
        if (position_ < text_.size() && text_[position_].isLetter()) {
            if (!readWeekday()) {
                return std::nullopt;
            }
            skipSpaces();
            if (!readLiteral(u',')) {
                return std::nullopt;
            }
            skipSpaces();
        }
        // Failed fields are not tested one by one. Each stays empty and the joint check below
        // rejects the date before any of them is dereferenced.
        const auto day = readNumber(1, 2);
        skipSpaces();
        const auto month = readMonth();
        skipSpaces();
        // The digits are counted by position because the value loses leading zeros: "05" reads as
        // 5 with two digits and becomes 2005, while "0005" has four digits and stays year 5.
        // Likewise "49" gives 2049, "99" gives 1999 and "103" gives 2003.
        const qsizetype yearStart = position_;
        auto year = readNumber(1, 4);
        const qsizetype yearDigits = position_ - yearStart;
        skipSpaces();
        if (!day || !month || !year) {
            return std::nullopt;
        }
        // Two- and three-digit years are RFC 5322's obsolete forms, not the first century.
        if (yearDigits == 2) {
            *year += *year < 50 ? 2000 : 1900;
        } else if (yearDigits == 3) {
            *year += 1900;
        }
        return readTimeAndZone(*year, *month, *day, /*secondsRequired=*/false);
    }

    // "2025-06-03T10:00:00+0200" or "2025-06-03 10:00:00 +0200".
    std::optional<QDateTime> readISODate()
    {
        position_ = 0;
        // Exactly four digits are required here, so the short-year rules of the mail form do not
        // arise.
        const auto year = readNumber(4, 4);
        const bool dash1 = readLiteral(u'-');
        const auto month = readNumber(1, 2);
        const bool dash2 = readLiteral(u'-');
        const auto day = readNumber(1, 2);
        if (!year || !dash1 || !month || !dash2 || !day) {
            return std::nullopt;
        }
        // Without the "T", any spaces before the time are skipped; after a "T" the hour must
        // follow directly.
        if (!readLiteral(u'T')) {
            skipSpaces();
        }
        return readTimeAndZone(*year, *month, *day, /*secondsRequired=*/true);
    }

private:
    // Shared tail of both formats. It expects the position at the hour and returns the moment in
    // UTC, so the zone as written does not survive in the result.
    std::optional<QDateTime> readTimeAndZone(int year, int month, int day, bool secondsRequired)
    {
        const auto hour = readNumber(1, 2);
        const bool colon = readLiteral(u':');
        const auto minute = readNumber(1, 2);
        // Starting from zero, not from empty, lets an omitted seconds field pass the check below.
        // A second colon without valid digits replaces the zero with an empty value and rejects
        // the date.
        std::optional<int> second = 0;
        if (readLiteral(u':')) {
            second = readNumber(1, 2);
        } else if (secondsRequired) {
            return std::nullopt;
        }
        skipSpaces();
        const auto offset = readZoneOffset();
        if (!hour || !colon || !minute || !second || !offset) {
            return std::nullopt;
        }
        // Whatever follows the zone after a space (a zone name without parentheses) is a comment.
        if (position_ < text_.size() && text_[position_] != u' ') {
            // So "+0200x" is refused, while "+0200 CEST" is accepted with the name ignored.
            return std::nullopt;
        }
        // The readers limit only digit counts; Qt's validity checks do the range work, refusing 31
        // February, hour 24 or second 60.
        const QDate date(year, month, day);
        const QTime time(*hour, *minute, *second);
        if (!date.isValid() || !time.isValid()) {
            return std::nullopt;
        }
        // The offset counts seconds east of UTC, so it is subtracted: 10:00 with +0200 is 7200
        // seconds ahead and becomes 08:00 UTC. The date moves too when the subtraction crosses
        // midnight.
        return QDateTime(date, time, Qt::UTC).addSecs(-*offset);
    }

    // Testing for the plain space alone is enough because parseDate has already collapsed other
    // white space into it.
    void skipSpaces()
    {
        while (position_ < text_.size() && text_[position_] == u' ') {
            ++position_;
        }
    }

    bool readLiteral(char16_t c)
    {
        if (position_ < text_.size() && text_[position_] == c) {
            ++position_;
            return true;
        }
        return false;
    }

    // Reads ASCII digits only. A run longer than maxDigits fails instead of being split, so "123"
    // read with a maximum of two gives nothing, not 12. The callers' limit of four digits also
    // keeps the value far from overflow. On failure, digits already passed stay consumed.
    std::optional<int> readNumber(int minDigits, int maxDigits)
    {
        int value = 0;
        int digits = 0;
        while (position_ < text_.size() && text_[position_] >= u'0' && text_[position_] <= u'9') {
            if (++digits > maxDigits) {
                return std::nullopt;
            }
            value = value * 10 + (text_[position_].unicode() - u'0');
            ++position_;
        }
        if (digits < minDigits) {
            return std::nullopt;
        }
        return value;
    }

    // May return an empty view without moving, which then matches no name in the tables.
    QStringView readWord()
    {
        const qsizetype start = position_;
        while (position_ < text_.size() && text_[position_].isLetter()) {
            ++position_;
        }
        return text_.sliced(start, position_ - start);
    }

    // Accepts the first three letters or the full name in any case, and nothing between, so "Sep"
    // matches but "Sept" does not. The count must cover only filled entries: the weekday table
    // leaves its last five empty, and taking three characters from those would be out of range.
    static std::optional<int> indexOfName(
        QStringView word, const std::array<QStringView, 12>& full, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            if (word.compare(full[i].first(3), Qt::CaseInsensitive) == 0
                || word.compare(full[i], Qt::CaseInsensitive) == 0) {
                return static_cast<int>(i);
            }
        }
        return std::nullopt;
    }

    bool readWeekday()
    {
        static constexpr std::array<QStringView, 12> names = {
            u"Monday",
            u"Tuesday",
            u"Wednesday",
            u"Thursday",
            u"Friday",
            u"Saturday",
            u"Sunday",
        };
        return indexOfName(readWord(), names, 7).has_value();
    }

    std::optional<int> readMonth()
    {
        static constexpr std::array<QStringView, 12> names = {
            u"January",
            u"February",
            u"March",
            u"April",
            u"May",
            u"June",
            u"July",
            u"August",
            u"September",
            u"October",
            u"November",
            u"December",
        };
        const auto index = indexOfName(readWord(), names, 12);
        // The table index starts at zero but QDate months start at one, so "Jun" at index 5
        // becomes 6.
        return index ? std::optional<int>(*index + 1) : std::nullopt;
    }

    // Seconds east of UTC: "+0200", "+02:00", "+02", "Z", "GMT", "UT", "UTC" (optionally followed by a
    // numeric offset) or a North American zone abbreviation.
    std::optional<int> readZoneOffset()
    {
        // The sign is left unread because readNumericOffset takes it from the current position.
        if (position_ < text_.size() && (text_[position_] == u'+' || text_[position_] == u'-')) {
            return readNumericOffset();
        }
        const QStringView word = readWord();
        struct NamedZone {
            QStringView name;
            int hours;
        };
        static constexpr std::array<NamedZone, 12> zones = { {
            { u"Z", 0 },
            { u"GMT", 0 },
            { u"UT", 0 },
            { u"UTC", 0 },
            { u"EST", -5 },
            { u"EDT", -4 },
            { u"CST", -6 },
            { u"CDT", -5 },
            { u"MST", -7 },
            { u"MDT", -6 },
            { u"PST", -8 },
            { u"PDT", -7 },
        } };
        for (const NamedZone& zone : zones) {
            if (word.compare(zone.name, Qt::CaseInsensitive) != 0) {
                continue;
            }
            // "GMT+0200" therefore yields 7200. The length test leaves out "Z": in "Z+0200" it
            // returns 0, and the caller then rejects the "+" that follows.
            const bool universal = zone.hours == 0 && word.size() > 1;
            if (universal && position_ < text_.size()
                && (text_[position_] == u'+' || text_[position_] == u'-')) {
                return readNumericOffset();
            }
            return zone.hours * 3600;
        }
        return std::nullopt;
    }

    // Must be called with the position on "+" or "-", since any character other than "-" counts as
    // plus and is skipped.
    std::optional<int> readNumericOffset()
    {
        const int sign = text_[position_] == u'-' ? -1 : 1;
        ++position_;
        const qsizetype start = position_;
        auto hours = readNumber(1, 4);
        if (!hours) {
            return std::nullopt;
        }
        int minutes = 0;
        // The digit count decides the layout, as "0200" is just 200 by value. With "-0330", four
        // digits split into 3 hours and 30 minutes, giving -12600 seconds. Three digits are
        // refused, and one or two are hours with optional ":mm" after them.
        const qsizetype digits = position_ - start;
        if (digits == 4) {
            minutes = *hours % 100;
            *hours /= 100;
        } else if (digits == 3) {
            return std::nullopt;
        } else if (readLiteral(u':')) {
            const auto readMinutes = readNumber(2, 2);
            if (!readMinutes) {
                return std::nullopt;
            }
            minutes = *readMinutes;
        }
        if (*hours > 23 || minutes > 59) {
            return std::nullopt;
        }
        return sign * (*hours * 3600 + minutes * 60);
    }

    QStringView text_;
    qsizetype position_ = 0;
};

// Deletes a trailing "(comment)" with the white space before it.
QStringView withoutTrailingComment(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && charclass::isRegexSpace(text[end - 1].unicode())) {
        --end;
    }
    if (end == 0 || text[end - 1] != u')') {
        return text;
    }
    // Looking for "(" only after the previous ")" limits the cut to the last comment: "a (b) (c)"
    // becomes "a (b)". For a nested "(a(b))" no opening bracket follows the inner close, so the
    // text is returned unchanged.
    const qsizetype previousClose = text.first(end - 1).lastIndexOf(u')');
    const qsizetype open = text.indexOf(u'(', previousClose + 1);
    if (open < 0 || open >= end - 1) {
        return text;
    }
    qsizetype start = open;
    while (start > 0 && charclass::isRegexSpace(text[start - 1].unicode())) {
        --start;
    }
    return text.first(start);
}

// Each run of white space, line folds included, becomes one space, which is the form DateReader
// relies on. A run at either end would leave one space behind, hence the final trim.
QString collapseSpaces(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool inSpace = false;
    for (const QChar c : text) {
        if (charclass::isRegexSpace(c.unicode())) {
            if (!inSpace) {
                out.append(u' ');
            }
            inSpace = true;
        } else {
            out.append(c);
            inSpace = false;
        }
    }
    return trimSpaceAndLineBreaks(out);
}

}  // namespace

std::optional<QDateTime> parseDate(const QString& fieldValue)
{
    const QStringView trimmed = trimmedView(QStringView(fieldValue), isSpaceOrLineBreak);
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    const QString text = collapseSpaces(withoutTrailingComment(trimmed));
    DateReader reader(text);
    // The mail form is tried first and cannot claim an ISO date: on "2025-06-03" its two-digit day
    // fails at the third digit, and the second attempt starts afresh.
    if (auto date = reader.readInternetDate()) {
        return date;
    }
    return reader.readISODate();
}

}  // namespace kaplo::MIMEEngine
