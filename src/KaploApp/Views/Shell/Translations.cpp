#include "Views/Shell/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kaplo {

namespace {

void installCatalogue(
    QCoreApplication& application, const QLocale& locale, const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(&application);
    if (translator->load(locale, name, QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace

void installTranslations(QCoreApplication& application, const QLocale& locale)
{
    installCatalogue(
        application, locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // English first: it gives the plural forms of counted texts to every language without a catalogue of
    // its own; the user's language, installed after it, is asked first.
    installCatalogue(
        application, QLocale(QLocale::English), QStringLiteral("fennowick"), QStringLiteral(":/i18n"));
    if (locale.language() != QLocale::English)
        installCatalogue(application, locale, QStringLiteral("fennowick"), QStringLiteral(":/i18n"));
}

}  // namespace kaplo
