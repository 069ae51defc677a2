#include "Views/Look/Theme.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(ThemeTest, ColorFromHexReadsSixCharactersAndFallsBackOtherwise)
{
    const struct {
        const char* name;
        QString text;
        QColor expected;
    } rows[] = {
        { "stored form", "#2563EB", QColor(37, 99, 235) },
        { "lower case without hash", "2563eb", QColor(37, 99, 235) },
        { "blanks and a semicolon around it", "  #2563EB; ", QColor(37, 99, 235) },
        { "red", "#FF0000", QColor(255, 0, 0) },
        { "spring green", "#00ff7f", QColor(0, 255, 127) },
        { "three digits", "#FFF", QColor(37, 99, 235) },
        { "eight digits with alpha", "#FF000080", QColor(37, 99, 235) },
        { "empty", "", QColor(37, 99, 235) },
        { "six letters that are no digits", "GGGGGG", QColor(0, 0, 0) },
        { "digits stop at the first other letter", "12G456", QColor(0, 0, 18) },
        { "hexadecimal prefix counts as characters", "0x1234", QColor(0, 18, 52) },
        { "an accented letter in front survives the trim",
            QString::fromUtf8("\xC3\xA9"
                              "2563EB"),
            QColor(37, 99, 235) },
        { "a combining accent is part of its letter",
            QString::fromUtf8("e\xCC\x81"
                              "12345"),
            QColor(0, 0, 14) },
        { "a letter outside the basic plane counts once",
            QString::fromUtf8("\xF0\x9D\x90\x80"
                              "ABCDE"),
            QColor(0, 0, 0) },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QColor color = colorFromHex(row.text);
        EXPECT_EQ(color.spec(), QColor::Rgb);
        EXPECT_EQ(color.rgba(), row.expected.rgba());
    }
}

}  // namespace
}  // namespace kaplo
