#pragma once

// Readable failure output for the Qt values the parser tests compare, and fixture loading.

#include "support/TestPaths.h"
#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <utility>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}

inline void PrintTo(const QDateTime& time, std::ostream* out)
{
    *out << time.toString(Qt::ISODateWithMs).toStdString();
}

namespace kaplo::testing {

inline QByteArray readFixture(const char* name)
{
    QFile file(kaplo::test::testDataPath(QStringLiteral("MIME/") + QString::fromUtf8(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Checks a table of (input, expected result) rows against one operation; a failing row is named by the
// start of its input.
template <typename Input, typename Result, typename Operation>
void expectEachRow(const std::vector<std::pair<Input, Result>>& rows, Operation operation)
{
    for (const auto& [input, expected] : rows) {
        SCOPED_TRACE(input.left(40).toStdString());
        EXPECT_EQ(operation(input), expected);
    }
}

inline QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

}  // namespace kaplo::testing
