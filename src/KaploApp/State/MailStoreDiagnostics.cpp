#include "State/MailStore.h"

#include "Models/Logging.h"

#include <QCoreApplication>
#include <QStringList>

// The support report: a fixed, line-by-line text that support tools compare, so every line keeps its
// exact form.

namespace kaplo {

namespace {

const QString versionWhenUnset = QStringLiteral("0.1.0");

QString yesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString caseName(SyncState::Kind kind)
{
    switch (kind) {
    case SyncState::Kind::idle:
        return QStringLiteral("idle");
    case SyncState::Kind::connecting:
        return QStringLiteral("connecting");
    case SyncState::Kind::syncing:
        return QStringLiteral("syncing");
    case SyncState::Kind::listening:
        return QStringLiteral("listening");
    case SyncState::Kind::error:
        return QStringLiteral("error");
    }
    Q_UNREACHABLE();
}

// A state's text in double quotes. The backslash and the double quote are escaped, and so is every
// control character (line breaks, tabs as "\n", "\r", "\t", others as "\u{..}" in hexadecimal), so that
// an account stays on one line of the report whatever a server said.
QString quoted(const QString& text)
{
    QString quotedText = QStringLiteral("\"");
    for (const QChar character : text) {
        switch (character.unicode()) {
        case u'\\':
            quotedText += QStringLiteral("\\\\");
            break;
        case u'"':
            quotedText += QStringLiteral("\\\"");
            break;
        case u'\n':
            quotedText += QStringLiteral("\\n");
            break;
        case u'\r':
            quotedText += QStringLiteral("\\r");
            break;
        case u'\t':
            quotedText += QStringLiteral("\\t");
            break;
        default:
            if (character.category() == QChar::Other_Control)
                quotedText += QStringLiteral("\\u{%1}").arg(character.unicode(), 0, 16);
            else
                quotedText += character;
        }
    }
    return quotedText + u'"';
}

// "nil" without an entry; otherwise the case as "Optional(KaploCore.SyncState.listening)", with its
// quoted text in parentheses after the case name for `syncing` and `error`.
QString syncStateText(const std::optional<SyncState>& state)
{
    if (!state)
        return QStringLiteral("nil");
    QString text = QStringLiteral("Optional(KaploCore.SyncState.") + caseName(state->kind());
    if (state->kind() == SyncState::Kind::syncing || state->kind() == SyncState::Kind::error)
        text += u'(' + quoted(state->text()) + u')';
    return text + u')';
}

QString accountLine(const IMAPAccount& account, const std::optional<SyncState>& state)
{
    return QStringLiteral("- %1 [%2] IMAP=%3:%4 SMTP=%5:%6 state=%7")
        .arg(account.emailAddress, toString(account.authMethod), account.host, QString::number(account.port),
            account.smtpHost, QString::number(account.smtpPort), syncStateText(state));
}

}  // namespace

QString MailStore::exportDiagnosticsReport() const
{
    const QString version = QCoreApplication::applicationVersion();
    const Desk desk = activeDesk();
    QStringList lines {
        QStringLiteral("Fennowick Diagnostics Report"),
        QStringLiteral("Generated: ") + now_().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            + QStringLiteral(" +0000"),
        QStringLiteral("App Version: ") + (version.isEmpty() ? versionWhenUnset : version),
        QStringLiteral("Online: ") + yesNo(isOnline_),
        QStringLiteral("Team Session: ")
            + (teamSession_ ? QStringLiteral("%1 (%2) @ %3")
                                  .arg(teamSession_->user.email, toString(teamSession_->user.role),
                                      teamSession_->serverURL)
                            : QStringLiteral("Local Only")),
        QStringLiteral("Desks: %1, Active Desk: %2 (shared=%3)")
            .arg(QString::number(desks_.size()), desk.name, yesNo(desk.isShared)),
        QStringLiteral("Signatures: %1, Rules: %2, Drafts: %3, Outbox Queued: %4")
            .arg(QString::number(signatures_.size()), QString::number(routingRules_.size()),
                QString::number(composeDrafts_.size()), QString::number(outboxItems_.size())),
        QString(),
        QStringLiteral("Accounts (%1):").arg(accounts_.size()),
    };
    for (const IMAPAccount& account : accounts_) {
        const auto state = syncStates_.constFind(account.id);
        lines << accountLine(
            account, state == syncStates_.cend() ? std::nullopt : std::optional<SyncState>(*state));
    }
    // Only a run that had warnings adds their section, so that the report of a quiet run keeps its form.
    const QStringList warnings = RecentWarnings::lines();
    if (!warnings.isEmpty()) {
        lines << QString() << QStringLiteral("Recent Warnings (%1):").arg(warnings.size());
        for (const QString& warning : warnings)
            lines << QStringLiteral("- ") + quoted(warning);
    }
    return lines.join(u'\n');
}

}  // namespace kaplo
