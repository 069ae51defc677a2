#pragma once

#include "Models/MessageModels.h"

#include <QProcessEnvironment>
#include <QString>

#include <optional>

#include <sys/types.h>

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

// The message as text without the web engine: its plain-text body, else its HTML body made text.
[[nodiscard]] std::optional<QString> readableText(const EmailMessage& shown);

}  // namespace kaplo
