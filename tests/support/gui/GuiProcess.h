#pragma once

// What a program that shows the views sets before its application object; the test programs of the
// views and the benchmarks that show them share it.

#include "Views/Reader/MailPage.h"

#include <QCoreApplication>

#include <unistd.h>

namespace kaplo::test {

// Views draw offscreen unless a display is there (the "gui" tests run in a virtual X server).
inline void drawOffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// For the web engine views: the mail view's schemes are registered before the application object, as
// in the app. Chromium refuses to run its sandbox as root, which the test machines are.
inline void prepareForWebEngine()
{
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    drawOffscreenWithoutDisplay();
    registerMailViewSchemes();
    exposeMailPagesToScreenReaders();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace kaplo::test
