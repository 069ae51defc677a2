#include "Views/Reader/WebEngineSandbox.h"

#include "MIME/MIMEEngine.h"

#include <QCoreApplication>
#include <QOpenGLWidget>

#include <unistd.h>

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

void readyWindowForWebViews(QWidget& host)
{
    if (!webEngineRefusesThisProcess())
        (new QOpenGLWidget(&host))->hide();
}

std::optional<QString> readableText(const EmailMessage& shown)
{
    const auto blank = [](const std::optional<QString>& text) { return !text || text->trimmed().isEmpty(); };
    if (blank(shown.textBody) && !blank(shown.htmlBody))
        return MIMEEngine::stripHTMLToText(*shown.htmlBody);
    return shown.textBody;
}

}  // namespace kaplo
