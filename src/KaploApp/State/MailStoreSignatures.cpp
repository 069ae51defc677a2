#include "State/MailStore.h"

#include "State/MailStoreAdmin_p.h"
#include "Storage/MailDatabase.h"

#include <QCoroFuture>

#include <algorithm>

namespace kaplo {

std::optional<EmailSignature> MailStore::resolvedSignature(
    const std::optional<IMAPAccount>& account, const QString& deskID) const
{
    // `signatures` lists the most recently saved first, so the first match is the newest.
    const auto first = [this](auto matches) -> std::optional<EmailSignature> {
        const auto found = std::find_if(signatures_.cbegin(), signatures_.cend(), matches);
        return found == signatures_.cend() ? std::nullopt : std::optional<EmailSignature>(*found);
    };
    if (account) {
        if (auto own
            = first([&](const EmailSignature& signature) { return signature.accountID == account->id; }))
            return own;
    }
    return first(
        [&](const EmailSignature& signature) { return !signature.accountID && signature.deskID == deskID; });
}

QCoro::Task<bool> MailStore::saveSignature(EmailSignature signature)
{
    const QPointer self(this);
    if (refusesTeamRecordChange(canEdit(signature)))
        co_return false;
    signature.updatedAt = now_();
    const std::optional<EmailSignature> previous = listedByID(signatures_, signature.id);
    const auto saveCall
        = onDatabase([signature](MailDatabase& database) { database.saveSignature(signature); });
    const auto saved = co_await saveCall;
    if (!self || !succeeded(saved))
        co_return false;
    const auto loadCall = onDatabase([](MailDatabase& database) { return database.loadSignatures(); });
    const auto loaded = co_await loadCall;
    if (!self || !succeeded(loaded))
        co_return false;
    setSignatures(*loaded);

    // Decided again now: the accounts and desks may have changed while the cache worked.
    QCoro::Task<> sent = mirror(isSignatureAdminControlled(signature),
        teamChange(TeamRecordKind::signature, signature.id, std::optional(signature), previous));
    co_await sent;
    if (self)
        showUndoToast(tr("Signature saved"));
    co_return true;
}

QCoro::Task<> MailStore::deleteSignature(EmailSignature signature)
{
    const QPointer self(this);
    if (refusesTeamRecordChange(canEdit(signature)))
        co_return;
    const auto deleteCall
        = onDatabase([id = signature.id](MailDatabase& database) { database.deleteSignature(id); });
    const auto deleted = co_await deleteCall;
    if (!self || !succeeded(deleted))
        co_return;
    const auto loadCall = onDatabase([](MailDatabase& database) { return database.loadSignatures(); });
    const auto loaded = co_await loadCall;
    if (!self || !succeeded(loaded))
        co_return;
    setSignatures(*loaded);

    QCoro::Task<> sent = mirror(isSignatureAdminControlled(signature),
        teamChange(TeamRecordKind::signature, signature.id, std::optional<EmailSignature>(),
            std::optional(signature)));
    co_await sent;
    if (!self)
        co_return;
    showUndoToast(tr("Signature deleted"));
}

}  // namespace kaplo
