#include "Views/Reader/MailContentProxy.h"
#include "Views/Shell/Translations.h"
#include "support/gui/GuiProcess.h"
#include "support/gui/TestLanguage.h"

#include <QApplication>

#include <gtest/gtest.h>

// Test programs of the views get a QApplication and the translations. Test discovery (--gtest_list_tests)
// runs without one. The reader column starts the web engine with its window, so every window may hold it.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    kaplo::test::prepareForWebEngine();
    QApplication app(argc, argv);
    // The windows speak English whatever the machine's language, with the counted texts' plural forms.
    kaplo::installTranslations(app, QLocale(QLocale::English));
    kaplo::startMailContentProxy();
    // The catalogues as the program installs them, so that counted texts read "1 message", "2 messages".
    const QLocale locale = kaplo::test::testLocale();
    if (!kaplo::test::inEnglish())
        QLocale::setDefault(locale);
    kaplo::installTranslations(app, locale);
    return RUN_ALL_TESTS();
}
