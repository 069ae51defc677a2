#include "State/MailStore.h"

#include <algorithm>

namespace kaplo {

void MailStore::showUndoToast(const QString& text, bool offersUndo)
{
    setUndoToastMessage(text);
    setUndoToastOffersUndo(offersUndo);
    undoToastTimer_.start();
}

void MailStore::holdUndoToast(bool held)
{
    if (!undoToastMessage_)
        return;
    if (held)
        undoToastTimer_.stop();
    else
        undoToastTimer_.start();
}

void MailStore::dismissUndoToast()
{
    undoToastTimer_.stop();
    setUndoToastMessage(std::nullopt);
    setUndoToastOffersUndo(false);
}

std::optional<QString> MailStore::bannerError() const
{
    if (notices_.isEmpty())
        return std::nullopt;
    return notices_.first().text;
}

void MailStore::postNotice(const QString& text, const std::optional<QUuid>& accountID)
{
    QList<Notice> notices = notices_;
    const auto replaced = [&](const Notice& notice) {
        return notice.text == text || (accountID && notice.accountID == accountID);
    };
    // The row of a text already shown stays where the pointer or the focus may be on it.
    const auto shown = std::find_if(
        notices.cbegin(), notices.cend(), [&](const Notice& notice) { return notice.text == text; });
    const QUuid id = shown != notices.cend() ? shown->id : QUuid::createUuid();
    // A failed sync's notice that the same text repeats still goes with the account's next good sync.
    const std::optional<QUuid> owner = accountID || shown == notices.cend() ? accountID : shown->accountID;
    notices.removeIf(replaced);
    notices.prepend({ id, text, owner });
    setNotices(notices);
}

void MailStore::dismissNotice(const QUuid& id)
{
    QList<Notice> notices = notices_;
    notices.removeIf([&](const Notice& notice) { return notice.id == id; });
    setNotices(notices);
}

void MailStore::dismissAccountNotices(const QUuid& accountID)
{
    QList<Notice> notices = notices_;
    notices.removeIf([&](const Notice& notice) { return notice.accountID == accountID; });
    setNotices(notices);
}

void MailStore::setNotices(const QList<Notice>& value)
{
    const std::optional<QString> newest = bannerError();
    assign(notices_, value, &MailStore::noticesChanged);
    if (bannerError() != newest)
        Q_EMIT bannerErrorChanged();
}

}  // namespace kaplo
