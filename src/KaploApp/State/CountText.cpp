/*
 * Joins a number and its noun; only exactly 1 takes the singular, so 0 and -1 take the plural.
 */
#include "State/CountText.h"

namespace kaplo {

QString countNoun(qint64 count, const QString& singular, const QString& plural)
{
    return count == 1 ? singular : plural;
}

QString countText(qint64 count, const QString& singular, const QString& plural)
{
    return QString::number(count) + QLatin1Char(' ') + countNoun(count, singular, plural);
}

}  // namespace kaplo
