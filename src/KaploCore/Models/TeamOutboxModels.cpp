#include "Models/TeamOutboxModels.h"

using namespace Qt::Literals::StringLiterals;

namespace kaplo {

QString toString(TeamRecordKind kind)
{
    switch (kind) {
    case TeamRecordKind::desk:
        return u"desk"_s;
    case TeamRecordKind::workspace:
        return u"workspace"_s;
    case TeamRecordKind::tray:
        return u"tray"_s;
    case TeamRecordKind::rule:
        return u"rule"_s;
    case TeamRecordKind::account:
        return u"account"_s;
    case TeamRecordKind::signature:
        return u"signature"_s;
    case TeamRecordKind::workflow:
        return u"workflow"_s;
    }
    Q_UNREACHABLE();
}

template <> QList<TeamRecordKind> allCases<TeamRecordKind>()
{
    return { TeamRecordKind::desk, TeamRecordKind::workspace, TeamRecordKind::tray, TeamRecordKind::rule,
        TeamRecordKind::account, TeamRecordKind::signature, TeamRecordKind::workflow };
}

}  // namespace kaplo
