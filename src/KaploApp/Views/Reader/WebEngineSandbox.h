#pragma once

#include "Models/MessageModels.h"

#include <QProcessEnvironment>
#include <QString>

#include <optional>

#include <sys/types.h>

class QWidget;

namespace kaplo {

// Whether the web engine would end a process of this effective user and environment as it starts:
// Chromium refuses to run as root with its sandbox on and exits at once. The sandbox is left as it is;
// only the user turns it off, knowingly (QTWEBENGINE_DISABLE_SANDBOX, or --no-sandbox in
// QTWEBENGINE_CHROMIUM_FLAGS).
[[nodiscard]] bool webEngineRefusesToRun(uid_t effectiveUser, const QProcessEnvironment& environment);

// The same for this process as it is now. While true, no web page may be made: HTML mail is shown as
// its text and the web engine is never started.
[[nodiscard]] bool webEngineRefusesThisProcess();

// What the user is told, on the terminal at the start and in the window with the first HTML mail.
[[nodiscard]] QString webEngineRefusalMessage();

// Readies the window `host` is in for web views made later, when the engine runs here; call it before
// the window first shows. A web view draws through OpenGL, and a window that gains such a child after
// it was shown is made anew: its X window destroyed and mapped again, black for a moment, and with a
// window manager a view made so was seen to stay white until the window was resized. A hidden child of
// that kind from the start has the window draw through OpenGL from its first showing, so that a web
// view joins it as it is.
void readyWindowForWebViews(QWidget& host);

// The message as text without the web engine: its plain-text body, else its HTML body made text.
[[nodiscard]] std::optional<QString> readableText(const EmailMessage& shown);

}  // namespace kaplo
