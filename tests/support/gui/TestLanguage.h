#pragma once

#include <QLocale>
#include <QString>

namespace kaplo::test {

// The language a widget test program runs in: English, or the one FENNOWICK_TEST_LANGUAGE names ("de")
// for a run that shows the windows with the longer texts of another language. Tests that compare
// words with English ones ask inEnglish(); the others compare the structure of what they see.
inline QLocale testLocale()
{
    const QString language = qEnvironmentVariable("FENNOWICK_TEST_LANGUAGE");
    return language.isEmpty() ? QLocale(QLocale::English) : QLocale(language);
}

inline bool inEnglish()
{
    return testLocale().language() == QLocale::English;
}

// The end of a screenshot's name in a run in another language: "-de".
inline QString languageSuffix()
{
    return inEnglish() ? QString() : QLatin1Char('-') + QLocale::languageToCode(testLocale().language());
}

}  // namespace kaplo::test
