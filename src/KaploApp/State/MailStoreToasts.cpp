#include "State/MailStore.h"

namespace kaplo {

void MailStore::showUndoToast(const QString& text)
{
    setUndoToastMessage(text);
    undoToastTimer_.start();
}

void MailStore::dismissUndoToast()
{
    undoToastTimer_.stop();
    setUndoToastMessage(std::nullopt);
}

}  // namespace kaplo
