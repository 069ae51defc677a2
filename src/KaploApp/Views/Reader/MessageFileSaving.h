#pragma once

#include "Models/MessageModels.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <memory>

namespace kaplo {

class DialogService;
class MailStore;

// The name "Save As…" offers for a message: its subject as a file name, with ".eml".
[[nodiscard]] QString messageFileName(const EmailMessage& message);

// "Save As…" on a message: asks where to save it, then writes its original text, fetched from its
// server byte for byte, as an .eml file there. A failure to fetch or to write is shown over `parent`.
QCoro::Task<> saveMessageAsFile(
    MailStore& store, EmailMessage message, std::shared_ptr<DialogService> dialogs, QPointer<QWidget> parent);

}  // namespace kaplo
