#include "Storage/UnfiledMail_p.h"

#include "Models/DeskModels.h"
#include "Models/RoutingRule.h"
#include "Storage/MailDatabaseRows_p.h"
#include "Storage/SQLiteConnection_p.h"

#include <algorithm>

namespace kaplo {

namespace {

// Cabinet rows the sync wrote and nobody changed since, of server messages (a sent message's local
// copy has a local UID) of the inbox (?1 = 1) or of any other folder (?1 = 0). A folder that is not
// listed is taken for the inbox when it bears the inbox's name, as the sync takes it.
constexpr const char* untouchedCabinetRowsSQL = R"SQL(
SELECT cm.message_id, cm.desk_id, m.from_json
FROM correspondence_meta AS cm JOIN messages AS m ON m.id = cm.message_id
WHERE cm.environment = 'cabinet' AND cm.updated_at = cm.message_date AND m.uid < ?2
  AND (EXISTS (SELECT 1 FROM folders AS f
               WHERE f.account_id = m.account_id AND f.imap_name = m.folder_name AND f.role = 'inbox')
       OR UPPER(m.folder_name) = 'INBOX') = ?1;
)SQL";

struct UntouchedRow {
    QString messageKey;
    QString deskID;
    QList<EmailAddress> from;
};

QList<UntouchedRow> untouchedCabinetRows(SQLiteConnection& connection, bool inInbox)
{
    Statement query = connection.prepare(untouchedCabinetRowsSQL);
    query.bindAll(inInbox ? 1 : 0, static_cast<qint64>(firstLocalUID));
    QList<UntouchedRow> rows;
    while (query.step()) {
        rows.append({ query.text(0, QString()), query.text(1, defaultDeskID),
            MailRows::decodeList<EmailAddress>(query.text(2)) });
    }
    return rows;
}

// The rules as the sync applies them: the newest of a desk that matches decides.
QList<RoutingRule> rulesNewestFirst(SQLiteConnection& connection)
{
    Statement query = connection.prepare(
        "SELECT desk_id, sender_pattern, target_environment FROM routing_rules ORDER BY created_at DESC;");
    QList<RoutingRule> rules;
    while (query.step()) {
        if (query.isNull(1))
            continue;
        RoutingRule rule;
        rule.deskID = query.text(0, defaultDeskID);
        rule.senderPattern = *query.text(1);
        rule.targetEnvironment = query.enumeration(2, CorrespondenceEnvironment::desk);
        rules.append(rule);
    }
    return rules;
}

bool filedByRule(const UntouchedRow& row, const QList<RoutingRule>& rules)
{
    const auto rule = std::find_if(rules.cbegin(), rules.cend(), [&](const RoutingRule& candidate) {
        return candidate.deskID == row.deskID && candidate.matches(row.from);
    });
    return rule != rules.cend() && rule->targetEnvironment == CorrespondenceEnvironment::cabinet;
}

}  // namespace

void returnUnfiledMail(SQLiteConnection& connection)
{
    const QList<RoutingRule> rules = rulesNewestFirst(connection);
    Statement move
        = connection.prepare("UPDATE correspondence_meta SET environment = ? WHERE message_id = ?;");
    for (const bool inInbox : { true, false }) {
        const QString environment
            = toString(inInbox ? CorrespondenceEnvironment::reception : CorrespondenceEnvironment::folder);
        for (const UntouchedRow& row : untouchedCabinetRows(connection, inInbox)) {
            if (inInbox && filedByRule(row, rules))
                continue;
            move.bindAll(environment, row.messageKey).execute();
            move.reset();
        }
    }
}

}  // namespace kaplo
