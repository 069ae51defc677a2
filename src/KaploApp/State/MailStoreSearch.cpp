// Search beyond the cache, and the list's conversation rows.

#include "State/MailStore.h"

#include "IMAP/IMAPSyncService.h"

#include <QCoroFuture>

namespace kaplo {

QCoro::Task<> MailStore::searchOnServer()
{
    const QPointer self(this);
    const QString words = searchText_.trimmed();
    if (words.isEmpty() || searchSource_ == SearchSource::searchingServer)
        co_return;
    QList<IMAPAccount> accounts;
    for (const IMAPAccount& account : std::as_const(accounts_))
        if (account.deskID == activeDeskID_)
            accounts.append(account);
    if (accounts.isEmpty())
        co_return;
    setSearchSource(SearchSource::searchingServer);
    requestReload();
    for (const IMAPAccount& account : std::as_const(accounts)) {
        const auto storedCall
            = onService([account, words, reload = reloadAfterEachBatch()](IMAPSyncService& service) {
                  return service.searchOnServer(
                      account, words, listLimit, [&reload](const QList<EmailMessage>&) { reload(); });
              });
        auto stored = co_await storedCall;
        if (!self)
            co_return;
        if (!stored)
            postAccountNotice(account, stored.errorMessage());
        if (searchText_.trimmed() != words)
            break;
    }
    setSearchSource(searchText_.trimmed() == words ? SearchSource::server : SearchSource::cache);
    requestReload();
}

void MailStore::setSearchSource(SearchSource value)
{
    assign(searchSource_, value, &MailStore::searchSourceChanged);
}

QString MailStore::searchSourceText() const
{
    if (searchText_.trimmed().isEmpty())
        return {};
    switch (searchSource_) {
    case SearchSource::cache:
        return tr("Results in the cache");
    case SearchSource::searchingServer:
        return tr("Searching the server…");
    case SearchSource::server:
        return tr("Results from the server");
    }
    Q_UNREACHABLE();
}

QList<EmailMessage> MailStore::foldConversations(const QList<EmailMessage>& rows)
{
    QList<EmailMessage> folded;
    QHash<QString, QString> rowOfThread;
    QHash<QString, qsizetype> counts;
    for (const EmailMessage& message : rows) {
        const QString thread = message.threadID.value_or(message.id());
        const auto first = rowOfThread.constFind(thread);
        if (first == rowOfThread.cend()) {
            rowOfThread.insert(thread, message.id());
            counts.insert(message.id(), 1);
            folded.append(message);
        } else {
            ++counts[*first];
        }
    }
    conversationCounts_ = std::move(counts);
    return folded;
}

}  // namespace kaplo
