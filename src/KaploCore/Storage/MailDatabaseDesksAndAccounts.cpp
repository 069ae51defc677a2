// The settings-like tables of the cache: desks, members, trays, workspaces, accounts, signatures,
// routing rules, drafts and the outbox.

#include "Storage/MailDatabase.h"

#include "Models/MemberNames.h"
#include "Models/SendingSteps.h"
#include "Storage/SQLiteConnection_p.h"

namespace kaplo {

namespace {

// Ports outside the 16-bit range come only from damaged rows; they read as 0 (no port).
quint16 portFrom(qint64 stored)
{
    return stored >= 0 && stored <= 0xFFFF ? static_cast<quint16>(stored) : 0;
}

}  // namespace

// ---- Desks -----------------------------------------------------------------------------------

QList<Desk> MailDatabase::loadDesks()
{
    const std::scoped_lock lock(mutex_);
    Statement query = connection_->prepare("SELECT id, name, icon_name, color_hex, is_shared, sort_order "
                                           "FROM desks ORDER BY sort_order ASC, name ASC;");
    QList<Desk> desks;
    while (query.step()) {
        if (query.isNull(0) || query.isNull(1))
            continue;
        desks.append(Desk {
            .id = *query.text(0),
            .name = *query.text(1),
            .iconName = query.text(2, QStringLiteral("desktopcomputer")),
            .colorHex = query.text(3, QStringLiteral("#2563EB")),
            .isShared = query.boolean(4),
            .sortOrder = query.int64(5),
        });
    }
    return desks;
}

void MailDatabase::saveDesk(const Desk& desk, bool seedDefaultTrays)
{
    const std::scoped_lock lock(mutex_);
    connection_
        ->prepare("INSERT INTO desks (id, name, icon_name, color_hex, is_shared, sort_order) VALUES (?, ?, "
                  "?, ?, ?, ?)\n"
                  "ON CONFLICT(id) DO UPDATE SET\n"
                  "    name = excluded.name,\n"
                  "    icon_name = excluded.icon_name,\n"
                  "    color_hex = excluded.color_hex,\n"
                  "    is_shared = excluded.is_shared,\n"
                  "    sort_order = excluded.sort_order;")
        .bindAll(desk.id, desk.name, desk.iconName, desk.colorHex, desk.isShared, desk.sortOrder)
        .execute();

    if (seedDefaultTrays && loadTrays(desk.id).isEmpty()) {
        for (const DeskTray& tray : DeskTray::defaultTrays(desk.id))
            saveTray(tray);
    }
    if (loadDeskMembers(desk.id).isEmpty()) {
        saveDeskMember(usersStartingRow(desk.id));
    }
}

void MailDatabase::deleteDesk(const QString& id)
{
    if (id == defaultDeskID)
        return;
    const std::scoped_lock lock(mutex_);
    WriteTransaction transaction(*connection_);
    connection_->prepare("UPDATE accounts SET desk_id = 'default' WHERE desk_id = ?;").bindAll(id).execute();
    connection_
        ->prepare(
            "UPDATE correspondence_meta SET desk_id = 'default', tray_id = 'in_tray' WHERE desk_id = ?;")
        .bindAll(id)
        .execute();
    connection_->prepare("DELETE FROM trays WHERE desk_id = ?;").bindAll(id).execute();
    connection_->prepare("DELETE FROM desks WHERE id = ?;").bindAll(id).execute();
    transaction.commit();
}

// ---- Members ---------------------------------------------------------------------------------

QList<DeskMember> MailDatabase::loadDeskMembers(const QString& deskID)
{
    const std::scoped_lock lock(mutex_);
    Statement query
        = connection_->prepare("SELECT id, desk_id, name, email, is_current_user FROM desk_members "
                               "WHERE desk_id = ? ORDER BY is_current_user DESC, name ASC;");
    query.bindAll(deskID);
    QList<DeskMember> members;
    while (query.step()) {
        if (query.isNull(0) || query.isNull(2))
            continue;
        members.append(DeskMember {
            .id = *query.text(0),
            .deskID = query.text(1, deskID),
            .name = *query.text(2),
            .email = query.text(3, QString()),
            .isCurrentUser = query.boolean(4),
        });
    }
    return members;
}

void MailDatabase::saveDeskMember(const DeskMember& member)
{
    const std::scoped_lock lock(mutex_);
    connection_
        ->prepare(
            "INSERT INTO desk_members (id, desk_id, name, email, is_current_user) VALUES (?, ?, ?, ?, ?)\n"
            "ON CONFLICT(id) DO UPDATE SET\n"
            "    name = excluded.name,\n"
            "    email = excluded.email,\n"
            "    is_current_user = excluded.is_current_user;")
        .bindAll(member.id, member.deskID, member.name, member.email, member.isCurrentUser)
        .execute();
}

void MailDatabase::deleteDeskMember(const QString& id)
{
    const std::scoped_lock lock(mutex_);
    WriteTransaction transaction(*connection_);
    connection_
        ->prepare("UPDATE correspondence_meta SET assigned_member_id = NULL, assignee_name = NULL "
                  "WHERE assigned_member_id = ?;")
        .bindAll(id)
        .execute();
    connection_->prepare("DELETE FROM desk_members WHERE id = ? AND is_current_user = 0;")
        .bindAll(id)
        .execute();
    transaction.commit();
}

// ---- Workspaces ------------------------------------------------------------------------------

QList<BusinessWorkspace> MailDatabase::loadWorkspaces()
{
    const std::scoped_lock lock(mutex_);
    Statement query = connection_->prepare("SELECT id, name, color_hex, icon_name, sort_order FROM "
                                           "workspaces ORDER BY sort_order ASC, name ASC;");
    QList<BusinessWorkspace> workspaces;
    while (query.step()) {
        if (query.isNull(0) || query.isNull(1))
            continue;
        workspaces.append(BusinessWorkspace {
            .id = *query.text(0),
            .name = *query.text(1),
            .colorHex = query.text(2, QStringLiteral("#2563EB")),
            .iconName = query.text(3, QStringLiteral("building.2")),
            .sortOrder = query.int64(4),
        });
    }
    return workspaces;
}

void MailDatabase::saveWorkspace(const BusinessWorkspace& workspace)
{
    const std::scoped_lock lock(mutex_);
    connection_
        ->prepare(
            "INSERT INTO workspaces (id, name, color_hex, icon_name, sort_order) VALUES (?, ?, ?, ?, ?)\n"
            "ON CONFLICT(id) DO UPDATE SET\n"
            "    name = excluded.name,\n"
            "    color_hex = excluded.color_hex,\n"
            "    icon_name = excluded.icon_name,\n"
            "    sort_order = excluded.sort_order;")
        .bindAll(workspace.id, workspace.name, workspace.colorHex, workspace.iconName, workspace.sortOrder)
        .execute();
}

void MailDatabase::deleteWorkspace(const QString& id)
{
    const std::scoped_lock lock(mutex_);
    WriteTransaction transaction(*connection_);
    connection_->prepare("UPDATE correspondence_meta SET workspace_id = NULL WHERE workspace_id = ?;")
        .bindAll(id)
        .execute();
    connection_->prepare("DELETE FROM workspaces WHERE id = ?;").bindAll(id).execute();
    transaction.commit();
}

// ---- Trays -----------------------------------------------------------------------------------

QList<DeskTray> MailDatabase::loadTrays(const QString& deskID)
{
    const std::scoped_lock lock(mutex_);
    Statement query = connection_->prepare(
        "SELECT id, desk_id, name, icon_name, color_hex, kind, sort_order, is_system FROM trays "
        "WHERE desk_id = ? ORDER BY sort_order ASC, name ASC;");
    query.bindAll(deskID);
    QList<DeskTray> trays;
    while (query.step()) {
        if (query.isNull(0) || query.isNull(2))
            continue;
        trays.append(DeskTray {
            .id = *query.text(0),
            .deskID = query.text(1, deskID),
            .name = *query.text(2),
            .iconName = query.text(3, QStringLiteral("tray")),
            .colorHex = query.text(4, QStringLiteral("#2563EB")),
            .kind = query.enumeration(5, TrayKind::custom),
            .sortOrder = query.int64(6),
            .isSystem = query.boolean(7),
        });
    }
    return trays;
}

void MailDatabase::saveTray(const DeskTray& tray)
{
    const std::scoped_lock lock(mutex_);
    connection_
        ->prepare("INSERT INTO trays (id, desk_id, name, icon_name, color_hex, kind, sort_order, is_system)\n"
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)\n"
                  "ON CONFLICT(id) DO UPDATE SET\n"
                  "    desk_id = excluded.desk_id,\n"
                  "    name = excluded.name,\n"
                  "    icon_name = excluded.icon_name,\n"
                  "    color_hex = excluded.color_hex,\n"
                  "    kind = excluded.kind,\n"
                  "    sort_order = excluded.sort_order;")
        .bindAll(tray.id, tray.deskID, tray.name, tray.iconName, tray.colorHex, toString(tray.kind),
            tray.sortOrder, tray.isSystem)
        .execute();
}

void MailDatabase::deleteCustomTray(const QString& id)
{
    const qsizetype separator = id.indexOf(QStringLiteral("::"));
    const QString takeover = separator >= 0 ? inTrayID(id.left(separator)) : inTrayID(defaultDeskID);

    const std::scoped_lock lock(mutex_);
    WriteTransaction transaction(*connection_);
    connection_->prepare("UPDATE correspondence_meta SET tray_id = ? WHERE tray_id = ?;")
        .bindAll(takeover, id)
        .execute();
    connection_->prepare("DELETE FROM trays WHERE id = ? AND is_system = 0;").bindAll(id).execute();
    transaction.commit();
}

// ---- Accounts --------------------------------------------------------------------------------

void MailDatabase::saveAccount(const IMAPAccount& account)
{
    const std::scoped_lock lock(mutex_);
    connection_
        ->prepare("INSERT INTO accounts (\n"
                  "    id, display_name, email_address, host, port, security, username,\n"
                  "    smtp_host, smtp_port, smtp_security, smtp_username, auth_method, desk_id, "
                  "default_visibility,\n"
                  "    created_at\n"
                  ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)\n"
                  "ON CONFLICT(id) DO UPDATE SET\n"
                  "    display_name = excluded.display_name,\n"
                  "    email_address = excluded.email_address,\n"
                  "    host = excluded.host,\n"
                  "    port = excluded.port,\n"
                  "    security = excluded.security,\n"
                  "    username = excluded.username,\n"
                  "    smtp_host = excluded.smtp_host,\n"
                  "    smtp_port = excluded.smtp_port,\n"
                  "    smtp_security = excluded.smtp_security,\n"
                  "    smtp_username = excluded.smtp_username,\n"
                  "    auth_method = excluded.auth_method,\n"
                  "    desk_id = excluded.desk_id,\n"
                  "    default_visibility = excluded.default_visibility;")
        .bindAll(account.id, account.displayName, account.emailAddress, account.host, account.port,
            toString(account.security), account.username, account.smtpHost, account.smtpPort,
            toString(account.smtpSecurity), account.smtpUsername, toString(account.authMethod),
            account.deskID, toString(account.defaultIncomingVisibility), account.createdAt)
        .execute();
}

QList<IMAPAccount> MailDatabase::loadAccounts()
{
    const std::scoped_lock lock(mutex_);
    Statement query = connection_->prepare(
        "SELECT id, display_name, email_address, host, port, security, username,\n"
        "       smtp_host, smtp_port, smtp_security, auth_method, desk_id, default_visibility, created_at,\n"
        "       smtp_username\n"
        "FROM accounts ORDER BY created_at ASC;");
    QList<IMAPAccount> accounts;
    while (query.step()) {
        const std::optional<QUuid> id = query.uuid(0);
        if (!id)
            continue;
        std::optional<QString> smtpHost = query.text(7);
        if (smtpHost && smtpHost->isEmpty())
            smtpHost.reset();
        const quint16 storedSMTPPort = portFrom(query.int64(8));
        const std::optional<quint16> smtpPort
            = storedSMTPPort != 0 ? std::optional(storedSMTPPort) : std::nullopt;
        const std::optional<QString> smtpSecurityText = query.text(9);
        const std::optional<IMAPSecurityMode> smtpSecurity
            = smtpSecurityText ? fromString<IMAPSecurityMode>(*smtpSecurityText) : std::nullopt;

        accounts.append(IMAPAccount::make(*id, query.text(1, QString()), query.text(2, QString()),
            query.text(3, QString()), portFrom(query.int64(4)), query.enumeration(5, IMAPSecurityMode::tls),
            query.text(6, QString()), smtpHost, smtpPort, smtpSecurity,
            query.enumeration(10, MailAuthMethod::password), query.text(11, defaultDeskID),
            query.text(12) == QLatin1String("shared") ? CorrespondenceVisibility::sharedOnDesk
                                                      : CorrespondenceVisibility::privateOnly,
            query.time(13)));
        accounts.last().smtpUsername = query.text(14);
    }
    return accounts;
}

void MailDatabase::migrateAccountMessages(const QUuid& accountID, const QString& toDeskID)
{
    const std::scoped_lock lock(mutex_);
    connection_
        ->prepare("UPDATE correspondence_meta\n"
                  "SET desk_id = ?,\n"
                  "    tray_id = CASE WHEN environment = 'desk' THEN ? ELSE tray_id END\n"
                  "WHERE message_id IN (SELECT id FROM messages WHERE account_id = ?);")
        .bindAll(toDeskID, inTrayID(toDeskID), accountID)
        .execute();
}

void MailDatabase::deleteAccount(const QUuid& id)
{
    const std::scoped_lock lock(mutex_);
    WriteTransaction transaction(*connection_);
    deleteFullTextRows(json::uuidText(id) + QStringLiteral("::"), KeyRest::anything);
    // Folders and messages go by the cascade, and with the messages their attachments and items.
    connection_->prepare("DELETE FROM accounts WHERE id = ?;").bindAll(id).execute();
    transaction.commit();
}

void MailDatabase::deleteFullTextRows(const QString& keyPrefix, KeyRest rest)
{
    // Message keys compare byte-wise, so the keys that begin with a prefix ending in ':' are exactly
    // those from the prefix up to (not including) the prefix with ';' in place of its last ':'.
    Q_ASSERT(keyPrefix.endsWith(QLatin1Char(':')));
    const QString upperBound = keyPrefix.chopped(1) + QLatin1Char(';');
    // The bodies' delete trigger takes each message's texts out of the full-text index; it reads them
    // from the message row, which therefore goes after its bodies.
    if (rest == KeyRest::anything) {
        connection_->prepare("DELETE FROM message_bodies WHERE message_key >= ? AND message_key < ?;")
            .bindAll(keyPrefix, upperBound)
            .execute();
    } else {
        // Only a UID may follow, so a folder named like this one plus "::..." keeps its rows. SQLite
        // counts characters (code points) here.
        connection_
            ->prepare("DELETE FROM message_bodies WHERE message_key >= ? AND message_key < ?\n"
                      "  AND substr(message_key, ?) NOT GLOB '*[^0-9]*';")
            .bindAll(keyPrefix, upperBound, keyPrefix.toUcs4().size() + 1)
            .execute();
    }
}

// ---- Signatures ------------------------------------------------------------------------------

QList<EmailSignature> MailDatabase::loadSignatures()
{
    const std::scoped_lock lock(mutex_);
    Statement query = connection_->prepare(
        "SELECT id, title, desk_id, account_id, template, accent_color_hex, logo_data, logo_mime_type,\n"
        "       full_name, job_title, company_name, email, phone, website, address, footer_note, updated_at\n"
        "FROM signatures ORDER BY updated_at DESC, title ASC;");
    QList<EmailSignature> signatures;
    while (query.step()) {
        if (query.isNull(0) || query.isNull(1))
            continue;
        signatures.append(EmailSignature {
            .id = *query.text(0),
            .title = *query.text(1),
            .deskID = query.text(2, defaultDeskID),
            .accountID = query.uuid(3),
            .templateStyle = query.enumeration(4, SignatureTemplateStyle::accentBar),
            .accentColorHex = query.text(5, QStringLiteral("#2563EB")),
            .logoData = query.blob(6),
            .logoMimeType = query.text(7),
            .fullName = query.text(8, QString()),
            .jobTitle = query.text(9, QString()),
            .companyName = query.text(10, QString()),
            .email = query.text(11, QString()),
            .phone = query.text(12, QString()),
            .website = query.text(13, QString()),
            .address = query.text(14, QString()),
            .footerNote = query.text(15, QString()),
            .updatedAt = query.time(16),
        });
    }
    return signatures;
}

void MailDatabase::saveSignature(const EmailSignature& signature)
{
    const std::scoped_lock lock(mutex_);
    connection_
        ->prepare(
            "INSERT INTO signatures (\n"
            "    id, title, desk_id, account_id, template, accent_color_hex, logo_data, logo_mime_type,\n"
            "    full_name, job_title, company_name, email, phone, website, address, footer_note, "
            "updated_at\n"
            ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)\n"
            "ON CONFLICT(id) DO UPDATE SET\n"
            "    title = excluded.title,\n"
            "    desk_id = excluded.desk_id,\n"
            "    account_id = excluded.account_id,\n"
            "    template = excluded.template,\n"
            "    accent_color_hex = excluded.accent_color_hex,\n"
            "    logo_data = excluded.logo_data,\n"
            "    logo_mime_type = excluded.logo_mime_type,\n"
            "    full_name = excluded.full_name,\n"
            "    job_title = excluded.job_title,\n"
            "    company_name = excluded.company_name,\n"
            "    email = excluded.email,\n"
            "    phone = excluded.phone,\n"
            "    website = excluded.website,\n"
            "    address = excluded.address,\n"
            "    footer_note = excluded.footer_note,\n"
            "    updated_at = excluded.updated_at;")
        .bindAll(signature.id, signature.title, signature.deskID, signature.accountID,
            toString(signature.templateStyle), signature.accentColorHex, signature.logoData,
            signature.logoMimeType, signature.fullName, signature.jobTitle, signature.companyName,
            signature.email, signature.phone, signature.website, signature.address, signature.footerNote,
            signature.updatedAt)
        .execute();
}

void MailDatabase::deleteSignature(const QString& id)
{
    const std::scoped_lock lock(mutex_);
    connection_->prepare("DELETE FROM signatures WHERE id = ?;").bindAll(id).execute();
}

// ---- Routing rules ---------------------------------------------------------------------------

QList<RoutingRule> MailDatabase::loadRoutingRules(const std::optional<QString>& deskID)
{
    const std::scoped_lock lock(mutex_);
    Statement query = deskID
        ? connection_->prepare("SELECT id, desk_id, sender_pattern, target_environment, target_tray_id, "
                               "target_workspace_id, created_at\n"
                               "FROM routing_rules WHERE desk_id = ? ORDER BY created_at DESC;")
        : connection_->prepare("SELECT id, desk_id, sender_pattern, target_environment, target_tray_id, "
                               "target_workspace_id, created_at\n"
                               "FROM routing_rules ORDER BY created_at DESC;");
    if (deskID)
        query.bindAll(*deskID);
    QList<RoutingRule> rules;
    while (query.step()) {
        if (query.isNull(0) || query.isNull(2))
            continue;
        rules.append(RoutingRule {
            .id = *query.text(0),
            .deskID = query.text(1, defaultDeskID),
            .senderPattern = query.text(2)->trimmed().toLower(),
            .targetEnvironment = query.enumeration(3, CorrespondenceEnvironment::desk),
            .targetTrayID = query.text(4),
            .targetWorkspaceID = query.text(5),
            .createdAt = query.time(6),
        });
    }
    return rules;
}

void MailDatabase::saveRoutingRule(const RoutingRule& rule)
{
    const std::scoped_lock lock(mutex_);
    connection_
        ->prepare("INSERT INTO routing_rules (\n"
                  "    id, desk_id, sender_pattern, target_environment, target_tray_id, target_workspace_id, "
                  "created_at\n"
                  ") VALUES (?, ?, ?, ?, ?, ?, ?)\n"
                  "ON CONFLICT(id) DO UPDATE SET\n"
                  "    desk_id = excluded.desk_id,\n"
                  "    sender_pattern = excluded.sender_pattern,\n"
                  "    target_environment = excluded.target_environment,\n"
                  "    target_tray_id = excluded.target_tray_id,\n"
                  "    target_workspace_id = excluded.target_workspace_id;")
        .bindAll(rule.id, rule.deskID, rule.senderPattern, toString(rule.targetEnvironment),
            rule.targetTrayID, rule.targetWorkspaceID, rule.createdAt)
        .execute();
}

void MailDatabase::deleteRoutingRule(const QString& id)
{
    const std::scoped_lock lock(mutex_);
    connection_->prepare("DELETE FROM routing_rules WHERE id = ?;").bindAll(id).execute();
}

// ---- Compose drafts --------------------------------------------------------------------------

namespace {

constexpr const char* draftColumns
    = "SELECT id, account_id, to_text, cc_text, bcc_text, subject, body_text, signature_id, updated_at\n"
      "FROM compose_drafts";

ComposeDraft readDraft(const Statement& row, const QString& id)
{
    return ComposeDraft {
        .id = id,
        .accountID = row.uuid(1),
        .toText = row.text(2, QString()),
        .ccText = row.text(3, QString()),
        .bccText = row.text(4, QString()),
        .subject = row.text(5, QString()),
        .bodyText = row.text(6, QString()),
        .signatureID = row.text(7),
        .updatedAt = row.time(8),
    };
}

QList<OutgoingAttachment> loadDraftAttachments(SQLiteConnection& connection, const QString& draftID)
{
    Statement query = connection.prepare("SELECT id, filename, mime_type, content_id, data\n"
                                         "FROM draft_attachments WHERE draft_id = ? ORDER BY position;");
    query.bindAll(draftID);
    QList<OutgoingAttachment> attachments;
    while (query.step()) {
        attachments.append(OutgoingAttachment {
            .id = query.text(0, QString()),
            .filename = query.text(1, QStringLiteral("attachment")),
            .mimeType = query.text(2, QStringLiteral("application/octet-stream")),
            .data = query.blob(4).value_or(QByteArray()),
            .contentID = query.text(3),
        });
    }
    return attachments;
}

// The draft's files as given, in its order: rows of files it no longer has go, new files are written
// whole, and a file already stored only moves to its place.
void saveDraftAttachments(SQLiteConnection& connection, const ComposeDraft& draft)
{
    QSet<QString> stored;
    {
        Statement query = connection.prepare("SELECT id FROM draft_attachments WHERE draft_id = ?;");
        query.bindAll(draft.id);
        while (query.step())
            stored.insert(query.text(0, QString()));
    }
    QSet<QString> kept;
    for (const OutgoingAttachment& attachment : draft.attachments)
        kept.insert(attachment.id);
    for (const QString& id : std::as_const(stored))
        if (!kept.contains(id))
            connection.prepare("DELETE FROM draft_attachments WHERE draft_id = ? AND id = ?;")
                .bindAll(draft.id, id)
                .execute();
    for (qint64 position = 0; position < draft.attachments.size(); ++position) {
        const OutgoingAttachment& attachment = draft.attachments.at(position);
        if (stored.contains(attachment.id)) {
            connection.prepare("UPDATE draft_attachments SET position = ? WHERE draft_id = ? AND id = ?;")
                .bindAll(position, draft.id, attachment.id)
                .execute();
            continue;
        }
        connection
            .prepare(
                "INSERT INTO draft_attachments (draft_id, id, position, filename, mime_type, content_id, "
                "data)\nVALUES (?, ?, ?, ?, ?, ?, ?);")
            .bindAll(draft.id, attachment.id, position, attachment.filename, attachment.mimeType,
                attachment.contentID, std::optional(attachment.data))
            .execute();
    }
}

}  // namespace

QList<ComposeDraft> MailDatabase::loadComposeDrafts()
{
    const std::scoped_lock lock(mutex_);
    Statement query = connection_->prepare(QByteArray(draftColumns) + " ORDER BY updated_at DESC;");
    QList<ComposeDraft> drafts;
    while (query.step()) {
        if (const std::optional<QString> id = query.text(0))
            drafts.append(readDraft(query, *id));
    }
    for (ComposeDraft& draft : drafts)
        draft.attachments = loadDraftAttachments(*connection_, draft.id);
    return drafts;
}

std::optional<ComposeDraft> MailDatabase::loadComposeDraft(const QString& id)
{
    const std::scoped_lock lock(mutex_);
    Statement query = connection_->prepare(QByteArray(draftColumns) + " WHERE id = ? LIMIT 1;");
    query.bindAll(id);
    if (!query.step())
        return std::nullopt;
    ComposeDraft draft = readDraft(query, id);
    draft.attachments = loadDraftAttachments(*connection_, id);
    return draft;
}

void MailDatabase::saveComposeDraft(const ComposeDraft& draft)
{
    const std::scoped_lock lock(mutex_);
    WriteTransaction transaction(*connection_);
    connection_
        ->prepare(
            "INSERT INTO compose_drafts (\n"
            "    id, account_id, to_text, cc_text, bcc_text, subject, body_text, signature_id, updated_at\n"
            ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)\n"
            "ON CONFLICT(id) DO UPDATE SET\n"
            "    account_id = excluded.account_id,\n"
            "    to_text = excluded.to_text,\n"
            "    cc_text = excluded.cc_text,\n"
            "    bcc_text = excluded.bcc_text,\n"
            "    subject = excluded.subject,\n"
            "    body_text = excluded.body_text,\n"
            "    signature_id = excluded.signature_id,\n"
            "    updated_at = excluded.updated_at;")
        .bindAll(draft.id, draft.accountID, draft.toText, draft.ccText, draft.bccText, draft.subject,
            draft.bodyText, draft.signatureID, draft.updatedAt)
        .execute();
    saveDraftAttachments(*connection_, draft);
    transaction.commit();
}

void MailDatabase::deleteComposeDraft(const QString& id)
{
    const std::scoped_lock lock(mutex_);
    connection_->prepare("DELETE FROM compose_drafts WHERE id = ?;").bindAll(id).execute();
}

// ---- Outbox ----------------------------------------------------------------------------------

namespace {

// Why a stored Outbox message cannot be sent as it stands, or nothing when `draft` holds it whole.
std::optional<QString> readOutboxDraft(const Statement& row, OutgoingMessageDraft& draft)
{
    if (!row.uuid(1))
        return QStringLiteral("the account id is not valid");
    const std::optional<QString> draftJSON = row.text(2);
    if (!draftJSON)
        return QStringLiteral("the message is missing");
    try {
        draft = decodeJson<OutgoingMessageDraft>(draftJSON->toUtf8());
    } catch (const JsonDecodingError& error) {
        return error.path().isEmpty() ? error.detail() : error.path() + QStringLiteral(": ") + error.detail();
    }
    return std::nullopt;
}

// Every item of the outbox, oldest first; one whose message cannot be read back is kept, marked so.
QList<OutboxItem> readOutbox(SQLiteConnection& connection)
{
    Statement query
        = connection.prepare("SELECT id, account_id, draft_json, original_message_id, mark_waiting_on, "
                             "retry_count, last_error, created_at, compose_draft_id, accepted_at\n"
                             "FROM outbox_queue ORDER BY created_at ASC;");
    QList<OutboxItem> items;
    while (query.step()) {
        // Without its key the row could be neither sent nor deleted; no writer leaves one so.
        const std::optional<QString> id = query.text(0);
        if (!id)
            continue;
        OutboxItem item {
            .id = *id,
            .accountID = query.uuid(1).value_or(QUuid()),
            .originalMessageID = query.text(3),
            .markOriginalWaitingOn = query.boolean(4),
            .retryCount = query.int64(5),
            .lastError = query.text(6),
            .createdAt = query.time(7),
            .composeDraftID = query.text(8),
            .acceptedAt = query.optionalTime(9),
        };
        item.unreadable = readOutboxDraft(query, item.draft);
        items.append(item);
    }
    return items;
}

void releaseComposeDraft(SQLiteConnection& connection, const std::optional<QString>& outboxItemID)
{
    connection
        .prepare("DELETE FROM compose_drafts WHERE id IN (SELECT compose_draft_id FROM outbox_queue "
                 "WHERE ?1 IS NULL OR id = ?1);")
        .bindAll(outboxItemID)
        .execute();
    connection.prepare("UPDATE outbox_queue SET compose_draft_id = NULL WHERE ?1 IS NULL OR id = ?1;")
        .bindAll(outboxItemID)
        .execute();
}

}  // namespace

QList<OutboxItem> MailDatabase::loadOutboxItems()
{
    const std::scoped_lock lock(mutex_);
    return readOutbox(*connection_);
}

void MailDatabase::saveOutboxItem(const OutboxItem& item)
{
    const QString draftJSON = QString::fromUtf8(json::serialize(toJson(item.draft)));
    const std::scoped_lock lock(mutex_);
    connection_
        ->prepare(
            "INSERT INTO outbox_queue (\n"
            "    id, account_id, draft_json, original_message_id, mark_waiting_on, retry_count, last_error, "
            "created_at, compose_draft_id, accepted_at\n"
            ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)\n"
            "ON CONFLICT(id) DO UPDATE SET\n"
            "    draft_json = excluded.draft_json,\n"
            "    retry_count = excluded.retry_count,\n"
            "    last_error = excluded.last_error;")
        .bindAll(item.id, item.accountID, draftJSON, item.originalMessageID, item.markOriginalWaitingOn,
            item.retryCount, item.lastError, item.createdAt, item.composeDraftID, item.acceptedAt)
        .execute();
}

void MailDatabase::deleteOutboxItem(const QString& id)
{
    const std::scoped_lock lock(mutex_);
    connection_->prepare("DELETE FROM outbox_queue WHERE id = ?;").bindAll(id).execute();
}

void MailDatabase::markOutboxItemAccepted(const QString& id, const QDateTime& acceptedAt)
{
    const std::scoped_lock lock(mutex_);
    connection_->prepare("UPDATE outbox_queue SET accepted_at = ? WHERE id = ?;")
        .bindAll(acceptedAt, id)
        .execute();
}

void MailDatabase::releaseComposeDrafts(const std::optional<QString>& outboxItemID)
{
    const std::scoped_lock lock(mutex_);
    WriteTransaction transaction(*connection_);
    if (outboxItemID) {
        releaseComposeDraft(*connection_, outboxItemID);
    } else {
        // The draft of a message that cannot be read back is the user's only readable copy of it.
        for (const OutboxItem& item : readOutbox(*connection_))
            if (item.composeDraftID && !item.unreadable)
                releaseComposeDraft(*connection_, item.id);
    }
    transaction.commit();
}

void MailDatabase::fileSentMessage(const EmailMessage& copy, const std::optional<QString>& outboxItemID)
{
    const std::scoped_lock lock(mutex_);
    WriteTransaction transaction(*connection_);
    writeMessages({ copy }, CorrespondenceEnvironment::cabinet);
    reachSendingStep(SendingStep::storingLocalCopy);
    if (outboxItemID) {
        connection_
            ->prepare("DELETE FROM compose_drafts WHERE id = (SELECT compose_draft_id FROM outbox_queue "
                      "WHERE id = ?);")
            .bindAll(*outboxItemID)
            .execute();
        reachSendingStep(SendingStep::removingDraft);
        connection_->prepare("DELETE FROM outbox_queue WHERE id = ?;").bindAll(*outboxItemID).execute();
    }
    transaction.commit();
    notePendingText();
}

}  // namespace kaplo
