#include "State/MailStore.h"

#include "Storage/MailDatabase.h"

#include <QCoroFuture>

namespace kaplo {

namespace {

// As many as a popup under a field shows without scrolling.
constexpr int maxAddressOffers = 8;

}  // namespace

QCoro::Task<QList<EmailAddress>> MailStore::addressOffers(QString typed)
{
    const auto call = onDatabase(
        [typed](MailDatabase& database) { return database.correspondents(typed, maxAddressOffers); });
    auto offers = co_await call;
    // A completion the cache could not give is no news for the user: the field works as before.
    co_return offers ? *offers : QList<EmailAddress> {};
}

}  // namespace kaplo
