#include "Views/Reader/MessageFileSaving.h"

#include "State/MailStore.h"
#include "Views/Reader/AttachmentFiles.h"
#include "Views/Reader/MailViewServices.h"

#include <QCoreApplication>

namespace kaplo {

QString messageFileName(const EmailMessage& message)
{
    return sanitizedAttachmentName(message.subject.isEmpty()
                   ? QCoreApplication::translate("kaplo::MessageFileSaving", "message")
                   : message.subject)
        + QStringLiteral(".eml");
}

QCoro::Task<> saveMessageAsFile(
    MailStore& store, EmailMessage message, std::shared_ptr<DialogService> dialogs, QPointer<QWidget> parent)
{
    const std::optional<QString> path = dialogs->chooseSaveFile(parent, messageFileName(message),
        QCoreApplication::translate("kaplo::MessageFileSaving", "Mail messages (*.eml)"));
    if (!path)
        co_return;
    const QPointer<MailStore> alive(&store);
    auto load = store.loadOriginalMessage(std::move(message));
    const CallOutcome<QByteArray> raw = co_await load;
    if (!alive)
        co_return;
    const std::optional<QString> failure = raw
        ? writeUserFile(*path, *raw)
        : std::optional(QCoreApplication::translate("kaplo::MessageFileSaving",
                            "The message could not be fetched "
                            "from its server: ")
            + raw.errorMessage());
    if (failure)
        dialogs->showMessage(
            parent, QCoreApplication::translate("kaplo::MessageFileSaving", "Message Not Saved"), *failure);
}

}  // namespace kaplo
