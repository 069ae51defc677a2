#include "State/MailStore.h"

namespace kaplo {

void MailStore::showUndoToast(const QString& text, bool offersUndo)
{
    setUndoToastMessage(text);
    setUndoToastOffersUndo(offersUndo);
    undoToastTimer_.start();
}

void MailStore::dismissUndoToast()
{
    undoToastTimer_.stop();
    setUndoToastMessage(std::nullopt);
    setUndoToastOffersUndo(false);
}

}  // namespace kaplo
