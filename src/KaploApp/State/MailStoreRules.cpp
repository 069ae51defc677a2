#include "State/MailStore.h"

#include "State/MailStoreAdmin_p.h"
#include "Storage/MailDatabase.h"

#include <QCoroFuture>

namespace kaplo {

QCoro::Task<> MailStore::saveRoutingRule(RoutingRule rule, bool applyToReceptionNow)
{
    const QPointer self(this);
    if (refusesTeamRecordChange(canEdit(rule)))
        co_return;
    const std::optional<RoutingRule> previous = listedByID(routingRules_, rule.id);
    const auto saveCall = onDatabase([rule](MailDatabase& database) { database.saveRoutingRule(rule); });
    const auto saved = co_await saveCall;
    if (!self || !succeeded(saved))
        co_return;
    const auto loadCall = onDatabase([](MailDatabase& database) { return database.loadRoutingRules(); });
    const auto loaded = co_await loadCall;
    if (!self || !succeeded(loaded))
        co_return;
    setRoutingRules(*loaded);

    // A rule of a desk no longer listed is never sent.
    QCoro::Task<> sent = mirror(
        isSharedDesk(rule.deskID), teamChange(TeamRecordKind::rule, rule.id, std::optional(rule), previous));
    co_await sent;
    if (!self)
        co_return;

    qint64 routedNow = 0;
    if (applyToReceptionNow) {
        const auto applyCall = onDatabase(
            [rule](MailDatabase& database) { return database.applyRoutingRuleToReception(rule); });
        const auto applied = co_await applyCall;
        if (!self || !succeeded(applied))
            co_return;
        routedNow = *applied;
    }

    QCoro::Task<> reloaded = reloadActiveView();
    co_await reloaded;
    if (!self)
        co_return;
    QString notice = tr("Rule saved for %1").arg(rule.senderPattern);
    if (routedNow > 0)
        notice += tr(" (%1 routed now)").arg(routedNow);
    showUndoToast(notice);
    if (enableActionSounds_)
        desktop_.playSound(actionSoundName_);
}

QCoro::Task<> MailStore::deleteRoutingRule(RoutingRule rule)
{
    const QPointer self(this);
    if (refusesTeamRecordChange(canEdit(rule)))
        co_return;
    const auto deleteCall
        = onDatabase([id = rule.id](MailDatabase& database) { database.deleteRoutingRule(id); });
    const auto deleted = co_await deleteCall;
    if (!self || !succeeded(deleted))
        co_return;
    QCoro::Task<> sent = mirror(isSharedDesk(rule.deskID),
        teamChange(TeamRecordKind::rule, rule.id, std::optional<RoutingRule>(), std::optional(rule)));
    co_await sent;
    if (!self)
        co_return;
    const auto loadCall = onDatabase([](MailDatabase& database) { return database.loadRoutingRules(); });
    const auto loaded = co_await loadCall;
    if (!self || !succeeded(loaded))
        co_return;
    setRoutingRules(*loaded);
}

QCoro::Task<> MailStore::createRuleFromSender(EmailMessage message, bool wholeDomain,
    std::optional<QString> targetTrayID, CorrespondenceEnvironment targetEnvironment)
{
    const QString address = message.primarySender().address.trimmed().toLower();
    if (address.isEmpty())
        co_return;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    const QString pattern = wholeDomain && at >= 0 ? address.mid(at) : address;
    const RoutingRule rule = RoutingRule::make(QStringLiteral("rule_") + shortRandomID(), activeDeskID_,
        pattern, targetEnvironment, targetTrayID, activeWorkspaceFilterID_, now_());
    QCoro::Task<> saved = saveRoutingRule(rule, true);
    co_await saved;
}

}  // namespace kaplo
