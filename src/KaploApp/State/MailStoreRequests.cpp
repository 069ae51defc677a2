#include "State/MailStore.h"

#include "IMAP/IMAPSyncService.h"
#include "MIME/MailtoLink.h"
#include "Models/JsonCoding.h"
#include "Models/Logging.h"
#include "State/Preferences.h"
#include "Sync/TeamSyncClient.h"

#include <QCoroFuture>
#include <QSettings>
#include <QUrlQuery>

#include <algorithm>

// The composer's context, invite links and print requests: small bridges from the views and the
// desktop to the state the windows follow.

namespace kaplo {

namespace {

const QString inviteScheme = QStringLiteral("fennowick");
const QString mailtoScheme = QStringLiteral("mailto");

// The active desk's first account, else the first account, else none.
std::optional<QUuid> accountForNewMessage(const QList<IMAPAccount>& accounts, const QString& activeDeskID)
{
    const auto onActiveDesk = std::find_if(accounts.cbegin(), accounts.cend(),
        [&](const IMAPAccount& account) { return account.deskID == activeDeskID; });
    if (onActiveDesk != accounts.cend())
        return onActiveDesk->id;
    if (!accounts.isEmpty())
        return accounts.first().id;
    return std::nullopt;
}

QString recipientsText(const QList<EmailAddress>& addresses)
{
    QStringList texts;
    for (const EmailAddress& address : addresses)
        texts.append(address.formatted());
    return texts.join(QStringLiteral(", "));
}

// The value of the first query item named exactly `name`, trimmed; none when there is no such item or
// it carries no value.
std::optional<QString> firstQueryValue(const QList<std::pair<QString, QString>>& items, const QString& name)
{
    const auto item = std::find_if(items.cbegin(), items.cend(),
        [&](const std::pair<QString, QString>& item) { return item.first == name; });
    if (item == items.cend())
        return std::nullopt;
    return item->second.trimmed();
}

// The address as the team client reads it, so that "https://Team.Example.com/" and
// "https://team.example.com" are one server.
QUrl teamServerIdentity(const QString& serverURL)
{
    return QUrl(TeamSyncClient::normalized(serverURL), QUrl::StrictMode)
        .adjusted(QUrl::NormalizePathSegments);
}

}  // namespace

void MailStore::openNewMessage()
{
    setComposerContext(ComposerContext::newMessage(accountForNewMessage(accounts_, activeDeskID_)));
}

void MailStore::openMailtoLink(const QUrl& url)
{
    MailtoLink link;
    try {
        link = parseMailtoLink(url);
    } catch (const MailtoLinkError& refused) {
        qCWarning(logViews).noquote() << "A mail link was refused:" << refused.userMessage();
        setBannerError(tr("Mail link ignored: %1").arg(refused.userMessage()));
        return;
    }
    ComposeDraft fields;
    fields.id = QStringLiteral("mailto::") + json::uuidText(QUuid::createUuid());
    fields.accountID = accountForNewMessage(accounts_, activeDeskID_);
    fields.toText = recipientsText(link.to);
    fields.ccText = recipientsText(link.cc);
    fields.bccText = recipientsText(link.bcc);
    fields.subject = link.subject;
    fields.bodyText = link.body;
    // The main window first: the composer opens beside it, in front.
    if (raiseWindow_)
        raiseWindow_();
    setComposerContext(ComposerContext::mailtoLink(fields));
}

void MailStore::openReply(const EmailMessage& message, bool replyAll)
{
    setComposerContext(replyAll ? ComposerContext::replyAll(message) : ComposerContext::reply(message));
}

void MailStore::openForward(const EmailMessage& message)
{
    if (!account(message.accountID)) {
        setComposerContext(ComposerContext::forward(message));
        return;
    }
    forwardWhole(message);
}

QCoro::Task<> MailStore::forwardWhole(EmailMessage message)
{
    const QPointer self(this);
    // A message of a list carries neither its body nor its files: the forward is made from the whole
    // message, read from the cache or fetched as the reader does.
    const auto fullCall
        = onService([account = *account(message.accountID), message](
                        IMAPSyncService& service) { return service.loadFullMessage(account, message); });
    const auto full = co_await fullCall;
    if (!self)
        co_return;
    if (!full) {
        setBannerError(tr("The message could not be forwarded: %1").arg(full.errorMessage()));
        co_return;
    }
    setComposerContext(ComposerContext::forward(*full));
}

void MailStore::handleIncomingURL(const QUrl& url)
{
    if (url.scheme().toLower() == mailtoScheme) {
        openMailtoLink(url);
        return;
    }
    if (url.scheme().isEmpty() || url.scheme().toLower() != inviteScheme)
        return;
    const QList<std::pair<QString, QString>> items
        = QUrlQuery(url).queryItems(QUrl::ComponentFormattingOption::FullyDecoded);
    const std::optional<QString> code = firstQueryValue(items, QStringLiteral("code"));
    const std::optional<QString> server = firstQueryValue(items, QStringLiteral("server"));
    if (!code || code->isEmpty())
        return;

    // A link is outside input: the server it names receives the team password and, through the team,
    // shared mailbox passwords. Only an address the team client would speak to is taken, and only a
    // familiar one without the user's word.
    bool serverIsFamiliar = true;
    if (server && !server->isEmpty()) {
        try {
            static_cast<void>(TeamSyncClient::endpointURL(*server, QString()));
        } catch (const TeamSyncError& refused) {
            setBannerError(tr("Invite link ignored: %1").arg(refused.userMessage()));
            return;
        }
        serverIsFamiliar = isFamiliarTeamServer(*server);
    }

    setPendingInviteCode(code->toUpper());
    if (server && !server->isEmpty()) {
        if (serverIsFamiliar) {
            setPendingInviteServerURL(*server);
            setInviteServerAwaitingConfirmation(std::nullopt);
        } else {
            setInviteServerAwaitingConfirmation(*server);
        }
    }
    setShowWelcomeSheet(true);
    if (raiseWindow_)
        raiseWindow_();
}

QString MailStore::lastTeamServerURL() const
{
    const QVariant remembered = settings_->value(preferenceKeys::teamLastServerURL);
    return remembered.typeId() == QMetaType::QString ? remembered.toString() : QString();
}

void MailStore::rememberTeamServer(const QString& serverURL)
{
    settings_->setValue(preferenceKeys::teamLastServerURL, serverURL);
}

bool MailStore::isFamiliarTeamServer(const QString& serverURL) const
{
    const QUrl server = teamServerIdentity(serverURL);
    if (!server.isValid() || server.isEmpty())
        return false;
    if (teamSession_ && server == teamServerIdentity(teamSession_->serverURL))
        return true;
    // The invite link's server, once the user trusted it (or it was familiar already).
    if (pendingInviteServerURL_ && server == teamServerIdentity(*pendingInviteServerURL_))
        return true;
    const QVariant lastUsed = settings_->value(preferenceKeys::teamLastServerURL);
    return lastUsed.typeId() == QMetaType::QString && !lastUsed.toString().trimmed().isEmpty()
        && server == teamServerIdentity(lastUsed.toString());
}

QString MailStore::teamServerHost(const QString& serverURL)
{
    const QString host = teamServerIdentity(serverURL).host();
    return host.isEmpty() ? serverURL.trimmed() : host;
}

void MailStore::confirmInviteServer()
{
    if (!inviteServerAwaitingConfirmation_)
        return;
    setPendingInviteServerURL(inviteServerAwaitingConfirmation_);
    setInviteServerAwaitingConfirmation(std::nullopt);
}

void MailStore::declineInviteServer()
{
    setInviteServerAwaitingConfirmation(std::nullopt);
}

void MailStore::triggerPrint()
{
    setPrintRequestID(printRequestID_ + 1);
}

void MailStore::triggerPDFExport()
{
    setPdfExportRequestID(pdfExportRequestID_ + 1);
}

void MailStore::setInviteServerAwaitingConfirmation(const std::optional<QString>& value)
{
    assign(inviteServerAwaitingConfirmation_, value, &MailStore::inviteServerAwaitingConfirmationChanged);
}

}  // namespace kaplo
