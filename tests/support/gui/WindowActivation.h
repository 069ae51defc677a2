#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace kaplo::test {

// Makes `window` the active window and waits until the window system says it is. The widget tests of
// a run share one virtual X server, where another test's window can take the keyboard focus at any
// moment and a loaded server answers late, so the request is repeated until it holds.
[[nodiscard]] inline bool activateWindow(QWidget& window, int timeoutMilliseconds = 20'000)
{
    return QTest::qWaitFor(
        [&] {
            const QWindow* handle = window.windowHandle();
            if (handle && handle->isActive())
                return true;
            window.activateWindow();
            QApplication::setActiveWindow(&window);
            return false;
        },
        timeoutMilliseconds);
}

}  // namespace kaplo::test
