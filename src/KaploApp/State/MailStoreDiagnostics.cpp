#include "State/MailStore.h"

#include "Models/Logging.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

// The support report: a fixed, line-by-line text that support tools compare, so every line keeps its
// exact form. It holds no password and no e-mail address.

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

// The report promises no e-mail addresses: a server's text may quote one (a sign-in refusal names the
// user), so every address in it is masked.
QString withoutAddresses(const QString& text)
{
    static const QRegularExpression address(QStringLiteral("[\\w.+-]+@[\\w-]+(\\.[\\w-]+)+"));
    return QString(text).replace(address, QStringLiteral("(address)"));
}

// The state in words: "not synced yet" without an entry, otherwise the case name, with its quoted text
// after it for `syncing` and `error`.
QString syncStateText(const std::optional<SyncState>& state)
{
    if (!state)
        return QStringLiteral("not synced yet");
    QString text = caseName(state->kind());
    if (state->kind() == SyncState::Kind::syncing || state->kind() == SyncState::Kind::error)
        text += u' ' + quoted(withoutAddresses(state->text()));
    return text;
}

// An account by its place in the list, never by its address.
QString accountLine(qsizetype number, const IMAPAccount& account, const std::optional<SyncState>& state)
{
    return QStringLiteral("- Account %1 [%2] IMAP=%3:%4 SMTP=%5:%6 state=%7")
        .arg(QString::number(number), toString(account.authMethod), account.host,
            QString::number(account.port), account.smtpHost, QString::number(account.smtpPort),
            syncStateText(state));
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
            + (teamSession_ ? QStringLiteral("%1 @ %2").arg(
                   toString(teamSession_->user.role), teamSession_->serverURL)
                            : QStringLiteral("Local Only")),
        QStringLiteral("Desks: %1, Active Desk: %2 (shared=%3)")
            .arg(QString::number(desks_.size()), desk.name, yesNo(desk.isShared)),
        QStringLiteral("Signatures: %1, Rules: %2, Drafts: %3, Outbox Queued: %4")
            .arg(QString::number(signatures_.size()), QString::number(routingRules_.size()),
                QString::number(composeDrafts_.size()), QString::number(outboxItems_.size())),
        QString(),
        QStringLiteral("Accounts (%1):").arg(accounts_.size()),
    };
    for (qsizetype index = 0; index < accounts_.size(); ++index) {
        const IMAPAccount& account = accounts_[index];
        const auto state = syncStates_.constFind(account.id);
        lines << accountLine(index + 1, account,
            state == syncStates_.cend() ? std::nullopt : std::optional<SyncState>(*state));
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
