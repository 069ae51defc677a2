#pragma once

// Character classes and trimming shared by every module that reads text. The classes differ on
// purpose: each matches the white space one grammar or one step of the MIME parser speaks of.

#include <QChar>
#include <QString>
#include <QStringView>

namespace kaplo::charclass {

// Unicode separators: space, line and paragraph separators (general category Z).
inline bool isSeparator(char16_t c)
{
    if (c < 0x80) {
        return c == u' ';
    }
    const auto category = QChar::category(c);
    return category == QChar::Separator_Space || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

// The "\s" of regular expressions: tab, line feed, form feed, carriage return and the separators.
inline bool isRegexSpace(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r' || isSeparator(c);
}

// "White space and line breaks": the separators, U+0009 to U+000D and U+0085.
inline bool isSpaceOrLineBreak(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x85 || isSeparator(c);
}

// "Spaces and tabs": the space separators and the tab.
inline bool isSpaceOrTab(char16_t c)
{
    if (c < 0x80) {
        return c == u' ' || c == u'\t';
    }
    return QChar::category(c) == QChar::Separator_Space;
}

// The blanks of the line-based protocols (IMAP, SMTP): ASCII space and tab only.
inline bool isAsciiBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

template <typename Predicate> QStringView trimmedView(QStringView text, Predicate isTrimmed)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text[begin].unicode())) {
        ++begin;
    }
    while (end > begin && isTrimmed(text[end - 1].unicode())) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

// Returns the text itself (sharing its data) when there is nothing to trim.
template <typename Predicate> QString trimmed(const QString& text, Predicate isTrimmed)
{
    const QStringView view = trimmedView(QStringView(text), isTrimmed);
    return view.size() == text.size() ? text : view.toString();
}

inline QString trimSpaceAndLineBreaks(const QString& text)
{
    return trimmed(text, isSpaceOrLineBreak);
}

}  // namespace kaplo::charclass
