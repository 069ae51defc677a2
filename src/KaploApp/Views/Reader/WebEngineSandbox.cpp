#include "Views/Reader/WebEngineSandbox.h"

#include <unistd.h>

#include <QCoreApplication>

namespace kaplo {

bool webEngineRefusesToRun(uid_t effectiveUser, const QProcessEnvironment& environment)
{
    if (effectiveUser != 0)
        return false;
    if (!environment.value(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX")).isEmpty())
        return false;
    const QStringList flags
        = environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")).split(u' ', Qt::SkipEmptyParts);
    return !flags.contains(QStringLiteral("--no-sandbox"));
}

bool webEngineRefusesThisProcess()
{
    return webEngineRefusesToRun(::geteuid(), QProcessEnvironment::systemEnvironment());
}

QString webEngineRefusalMessage()
{
    return QCoreApplication::translate("kaplo::WebEngineSandbox",
        "Fennowick is running as root, where the web engine that shows HTML mail does not run with its "
        "sandbox. HTML mail is shown as plain text. Start Fennowick as your own user to see it as sent.");
}

}  // namespace kaplo
