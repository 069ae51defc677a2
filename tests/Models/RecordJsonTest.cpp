#include "Models/AccountModels.h"
#include "Models/MailModels.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace kaplo {
namespace {

QDateTime at(double referenceSeconds)
{
    return json::fromReferenceSeconds(referenceSeconds);
}

const QUuid accountUuid = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));

EmailSignature fullSignature()
{
    return EmailSignature {
        .id = QStringLiteral("sig_1a2b3c4d"),
        .title = QStringLiteral("Work"),
        .deskID = QStringLiteral("default"),
        .accountID = accountUuid,
        .templateStyle = SignatureTemplateStyle::executiveCard,
        .accentColorHex = QStringLiteral("#2563EB"),
        .logoData = QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10),
        .logoMimeType = QStringLiteral("image/png"),
        .fullName = QStringLiteral("Jördis Ng"),
        .jobTitle = QStringLiteral("Buyer"),
        .companyName = QStringLiteral("Kaplo & Söhne"),
        .email = QStringLiteral("jn@example.com"),
        .phone = QStringLiteral("+49 30 1234"),
        .website = QStringLiteral("https://example.com"),
        .address = QStringLiteral("Hauptstr. 1\nBerlin"),
        .footerNote = QString(),
        .updatedAt = at(786'000'000.125),
    };
}

EmailSignature minimalSignature()
{
    EmailSignature signature = fullSignature();
    signature.accountID.reset();
    signature.logoData.reset();
    signature.logoMimeType.reset();
    return signature;
}

OutgoingMessageDraft fullDraft()
{
    return OutgoingMessageDraft {
        .from = EmailAddress { QStringLiteral("Jördis"), QStringLiteral("jn@example.com") },
        .to = { EmailAddress { std::nullopt, QStringLiteral("a@example.org") } },
        .cc = { EmailAddress { QStringLiteral(""), QStringLiteral("c@example.org") } },
        .bcc = { EmailAddress { QStringLiteral("B"), QStringLiteral("b@example.org") } },
        .subject = QStringLiteral("Re: Invoice 42"),
        .textBody = QStringLiteral("Thanks!\r\n"),
        .inReplyTo = QStringLiteral("<a@b>"),
        .references = { QStringLiteral("<x@y>"), QStringLiteral("<a@b>") },
        .htmlBody = QStringLiteral("<p>Thanks!</p>"),
        .attachments = { OutgoingAttachment { QStringLiteral("1"), QStringLiteral("a.pdf"),
                             QStringLiteral("application/pdf"), QByteArray("%PDF\0\x01", 6),
                             QStringLiteral("a.1@example.com") },
            OutgoingAttachment { QStringLiteral("2"), QStringLiteral("empty.txt"),
                QStringLiteral("text/plain"), QByteArray() } },
        .signature = fullSignature(),
    };
}

OutgoingMessageDraft minimalDraft()
{
    return OutgoingMessageDraft { .from = EmailAddress { std::nullopt, QStringLiteral("jn@example.com") },
        .subject = QString(),
        .textBody = QString() };
}

CorrespondenceWorkflow fullWorkflow()
{
    return CorrespondenceWorkflow {
        .deskID = QStringLiteral("desk_1a2b3c4d"),
        .environment = CorrespondenceEnvironment::desk,
        .trayID = QStringLiteral("desk_1a2b3c4d::invoice"),
        .status = WorkflowStatus::deferred,
        .workspaceID = QStringLiteral("work"),
        .visibility = CorrespondenceVisibility::sharedOnDesk,
        .responsibility = ResponsibilityScope::sharedWithMe,
        .assignedMemberID = QStringLiteral("member-7"),
        .assigneeName = QStringLiteral("Ana"),
        .reminderDate = at(800'000'000),
        .statusNote = QStringLiteral("call back"),
        .extractedAmount = QStringLiteral("€ 1.234,50"),
        .extractedReference = QStringLiteral("INV-2024-001"),
        .eventDate = at(-12.5),
        .updatedAt = at(799'999'999.001),
    };
}

// One record type's JSON contract: its encoded keys, which of them are optional and which hold
// enumeration texts, and a decode that reports whether the result equals the sample.
struct RecordCase {
    const char* name;
    QJsonObject full;  // every optional field present
    QJsonObject minimal;  // every optional field absent
    std::function<bool(const QJsonValue&, bool full)> decodesEqual;
    std::function<void(const QJsonValue&)> decode;
    QStringList keys;
    QStringList optionalKeys;
    QStringList enumKeys;
};

template <typename T>
RecordCase recordCase(const char* name, const T& full, const T& minimal, QStringList keys,
    QStringList optionalKeys, QStringList enumKeys = {})
{
    return RecordCase {
        name,
        toJson(full),
        toJson(minimal),
        [full, minimal](
            const QJsonValue& value, bool isFull) { return fromJson<T>(value) == (isFull ? full : minimal); },
        [](const QJsonValue& value) { (void)fromJson<T>(value); },
        std::move(keys),
        std::move(optionalKeys),
        std::move(enumKeys),
    };
}

QList<RecordCase> recordCases()
{
    const IMAPAccount account { accountUuid, QStringLiteral(" Work "), QStringLiteral("jn@example.com"),
        QStringLiteral("imap.example.com"), 993, IMAPSecurityMode::tls, QStringLiteral("jn"),
        QStringLiteral("smtp.example.com"), 65535, IMAPSecurityMode::starttls, QStringLiteral("jn-send"),
        MailAuthMethod::microsoftOAuth2, QStringLiteral("default"), CorrespondenceVisibility::sharedOnDesk,
        at(700'000'000.5) };
    const OAuthTokenBundle bundle { QStringLiteral("ya29.token"), QStringLiteral("1//refresh"), at(1.25),
        QStringLiteral("client-id") };
    const MailboxFolder folder { accountUuid, QStringLiteral("&AMQ-nderungen"), QStringLiteral("Änderungen"),
        QStringLiteral("/"), FolderRole::archive,
        { QStringLiteral("\\HasNoChildren"), QStringLiteral("\\Archive") }, 4294967295u, 17, 120, 3, true };
    const EmailAttachment attachment { QStringLiteral("att-1"), QStringLiteral("logo.png"),
        QStringLiteral("image/png"), 4, QStringLiteral("<logo@x>"), true, QByteArray("\0\1\2\3", 4) };
    const DeskTray tray { QStringLiteral("desk_1::tray_abcdef12"), QStringLiteral("desk_1"),
        QStringLiteral("Legal"), QStringLiteral("folder"), QStringLiteral("#123456"), TrayKind::custom, -3,
        false };
    const RoutingRule rule { QStringLiteral("rule_1"), QStringLiteral("default"),
        QStringLiteral("@Example.COM "), CorrespondenceEnvironment::cabinet, QStringLiteral("invoice"),
        QStringLiteral("work"), at(123.456) };
    const ComposeDraft compose { QStringLiteral("reply::X"), accountUuid, QStringLiteral("a@b, c@d"),
        QString(), QStringLiteral("e@f"), QStringLiteral("Hello"), QStringLiteral("Body\nline"),
        QStringLiteral("sig_1"), at(5), { fullDraft().attachments.at(0) } };
    const OutboxItem outbox { QStringLiteral("out_1a2b3c4d"), accountUuid, fullDraft(),
        QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E::INBOX::42"), true, 3,
        QStringLiteral("Connection failed: timeout"), at(10) };

    auto minimalOf = [](auto record, auto clear) {
        clear(record);
        return record;
    };

    return {
        // An account stored before the SMTP user name existed reads as one without it.
        recordCase("IMAPAccount", account, minimalOf(account, [](auto& a) { a.smtpUsername.reset(); }),
            { "id", "displayName", "emailAddress", "host", "port", "security", "username", "smtpHost",
                "smtpPort", "smtpSecurity", "smtpUsername", "authMethod", "deskID",
                "defaultIncomingVisibility", "createdAt" },
            { "smtpUsername" }, { "security", "smtpSecurity", "authMethod", "defaultIncomingVisibility" }),
        recordCase("OAuthTokenBundle", bundle,
            OAuthTokenBundle { bundle.accessToken, std::nullopt, bundle.expiresAt, bundle.clientID },
            { "accessToken", "refreshToken", "expiresAt", "clientID" }, { "refreshToken" }),
        recordCase("MailboxFolder", folder, minimalOf(folder, [](auto& f) { f.delimiter.reset(); }),
            { "accountID", "imapName", "displayName", "delimiter", "role", "attributes", "uidValidity",
                "uidNext", "totalCount", "unreadCount", "selectable" },
            { "delimiter" }, { "role" }),
        recordCase("EmailAddress", EmailAddress { QStringLiteral(" Ana "), QStringLiteral("ana@x") },
            EmailAddress { std::nullopt, QStringLiteral("ana@x") }, { "name", "address" }, { "name" }),
        recordCase("EmailAttachment", attachment,
            minimalOf(attachment,
                [](auto& a) {
                    a.contentID.reset();
                    a.data.reset();
                }),
            { "id", "filename", "mimeType", "sizeBytes", "contentID", "isInline", "data" },
            { "contentID", "data" }),
        recordCase("CorrespondenceWorkflow", fullWorkflow(), CorrespondenceWorkflow::makeDefault(at(0)),
            { "deskID", "environment", "trayID", "status", "workspaceID", "visibility", "responsibility",
                "assignedMemberID", "assigneeName", "reminderDate", "statusNote", "extractedAmount",
                "extractedReference", "eventDate", "updatedAt" },
            { "trayID", "workspaceID", "assignedMemberID", "assigneeName", "reminderDate", "statusNote",
                "extractedAmount", "extractedReference", "eventDate" },
            { "environment", "status", "visibility", "responsibility" }),
        recordCase("Desk", Desk::defaultDesk(), Desk::defaultDesk(),
            { "id", "name", "iconName", "colorHex", "isShared", "sortOrder" }, {}),
        recordCase("DeskMember",
            DeskMember { QStringLiteral("me::default"), QStringLiteral("default"), QStringLiteral("Me"),
                QString(), true },
            DeskMember {}, { "id", "deskID", "name", "email", "isCurrentUser" }, {}),
        recordCase("DeskTray", tray, DeskTray::defaults().at(1),
            { "id", "deskID", "name", "iconName", "colorHex", "kind", "sortOrder", "isSystem" }, {},
            { "kind" }),
        recordCase("BusinessWorkspace", BusinessWorkspace::defaults().at(0),
            BusinessWorkspace::defaults().at(1), { "id", "name", "colorHex", "iconName", "sortOrder" }, {}),
        recordCase("RoutingRule", rule,
            minimalOf(rule,
                [](auto& r) {
                    r.targetTrayID.reset();
                    r.targetWorkspaceID.reset();
                }),
            { "id", "deskID", "senderPattern", "targetEnvironment", "targetTrayID", "targetWorkspaceID",
                "createdAt" },
            { "targetTrayID", "targetWorkspaceID" }, { "targetEnvironment" }),
        recordCase("ComposeDraft", compose,
            minimalOf(compose,
                [](auto& d) {
                    d.accountID.reset();
                    d.signatureID.reset();
                }),
            { "id", "accountID", "toText", "ccText", "bccText", "subject", "bodyText", "signatureID",
                "updatedAt", "attachments" },
            { "accountID", "signatureID" }),
        recordCase("OutboxItem", outbox,
            minimalOf(outbox,
                [](auto& i) {
                    i.originalMessageID.reset();
                    i.lastError.reset();
                    i.draft = minimalDraft();
                }),
            { "id", "accountID", "draft", "originalMessageID", "markOriginalWaitingOn", "retryCount",
                "lastError", "createdAt" },
            { "originalMessageID", "lastError" }),
        recordCase("EmailSignature", fullSignature(), minimalSignature(),
            { "id", "title", "deskID", "accountID", "template", "accentColorHex", "logoData", "logoMimeType",
                "fullName", "jobTitle", "companyName", "email", "phone", "website", "address", "footerNote",
                "updatedAt" },
            { "accountID", "logoData", "logoMimeType" }, { "template" }),
        recordCase("OutgoingMessageDraft", fullDraft(), minimalDraft(),
            { "from", "to", "cc", "bcc", "subject", "textBody", "inReplyTo", "references", "htmlBody",
                "attachments", "signature" },
            { "inReplyTo", "htmlBody", "signature" }),
        recordCase("OutgoingAttachment", fullDraft().attachments.at(0), fullDraft().attachments.at(1),
            { "id", "filename", "mimeType", "data", "contentID" }, { "contentID" }),
    };
}

QJsonValue throughText(const QJsonObject& object)
{
    return json::parse(json::serialize(object));
}

// A value of another JSON type than `value`.
QJsonValue mistyped(const QJsonValue& value)
{
    if (value.isString())
        return 12;
    if (value.isArray())
        return QJsonObject();
    if (value.isObject())
        return QJsonArray();
    return QStringLiteral("true");
}

JsonDecodingError decodingError(const RecordCase& row, const QJsonObject& object)
{
    try {
        row.decode(object);
    } catch (const JsonDecodingError& error) {
        return error;
    }
    ADD_FAILURE() << "decoded although it should fail";
    return JsonDecodingError(JsonDecodingError::Code::notJson, {});
}

QStringList sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

TEST(RecordJsonTest, EveryRecordRoundTripsAndWritesExactlyItsKeys)
{
    for (const RecordCase& row : recordCases()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sorted(row.full.keys()), sorted(row.keys));
        QStringList required = row.keys;
        for (const QString& key : row.optionalKeys)
            required.removeAll(key);
        EXPECT_EQ(sorted(row.minimal.keys()), sorted(required));
        EXPECT_TRUE(row.decodesEqual(throughText(row.full), true));
        EXPECT_TRUE(row.decodesEqual(throughText(row.minimal), false));
    }
}

TEST(RecordJsonTest, OptionalKeysReadNullAsAbsentAndUnknownKeysAreIgnored)
{
    for (const RecordCase& row : recordCases()) {
        SCOPED_TRACE(row.name);
        QJsonObject object = row.minimal;
        for (const QString& key : row.optionalKeys)
            object.insert(key, QJsonValue::Null);
        object.insert(QStringLiteral("someFutureKey"), 1);
        EXPECT_TRUE(row.decodesEqual(object, false));
    }
}

TEST(RecordJsonTest, MissingOrNullRequiredKeyFailsWithItsName)
{
    for (const RecordCase& row : recordCases()) {
        for (const QString& key : row.minimal.keys()) {
            SCOPED_TRACE(std::string(row.name) + "." + key.toStdString());
            QJsonObject object = row.full;
            object.remove(key);
            JsonDecodingError missing = decodingError(row, object);
            EXPECT_EQ(missing.code(), JsonDecodingError::Code::missingKey);
            EXPECT_EQ(missing.path(), key);
            object.insert(key, QJsonValue::Null);
            EXPECT_EQ(decodingError(row, object).code(), JsonDecodingError::Code::missingKey);
        }
    }
}

TEST(RecordJsonTest, WrongTypeOfAnyKeyFails)
{
    for (const RecordCase& row : recordCases()) {
        for (const QString& key : row.full.keys()) {
            SCOPED_TRACE(std::string(row.name) + "." + key.toStdString());
            QJsonObject object = row.full;
            object.insert(key, mistyped(object.value(key)));
            const JsonDecodingError error = decodingError(row, object);
            EXPECT_EQ(error.code(), JsonDecodingError::Code::wrongType);
            EXPECT_EQ(error.path(), key);
        }
    }
}

TEST(RecordJsonTest, UnknownEnumerationTextFails)
{
    for (const RecordCase& row : recordCases()) {
        for (const QString& key : row.enumKeys) {
            SCOPED_TRACE(std::string(row.name) + "." + key.toStdString());
            QJsonObject object = row.full;
            // The stored text in another letter case is no stored text.
            object.insert(key, object.value(key).toString().toUpper() + QStringLiteral("X"));
            EXPECT_EQ(decodingError(row, object).code(), JsonDecodingError::Code::invalidValue);
        }
    }
}

TEST(RecordJsonTest, NonObjectFailsAsWrongType)
{
    for (const RecordCase& row : recordCases()) {
        SCOPED_TRACE(row.name);
        for (const QJsonValue& value :
            { QJsonValue(QJsonArray()), QJsonValue(QStringLiteral("x")), QJsonValue() }) {
            try {
                row.decode(value);
                ADD_FAILURE() << "decoded a non-object";
            } catch (const JsonDecodingError& error) {
                EXPECT_EQ(error.code(), JsonDecodingError::Code::wrongType);
            }
        }
    }
}

TEST(RecordJsonTest, NestedFailureNamesItsPathAndFailsTheWholeItem)
{
    QJsonObject item = toJson(OutboxItem {
        .id = QStringLiteral("out_1"), .accountID = accountUuid, .draft = fullDraft(), .createdAt = at(0) });
    QJsonObject draft = item.value(QStringLiteral("draft")).toObject();
    QJsonArray attachments = draft.value(QStringLiteral("attachments")).toArray();
    QJsonObject attachment = attachments.at(1).toObject();
    attachment.insert(QStringLiteral("data"), QStringLiteral("not base64!"));
    attachments.replace(1, attachment);
    draft.insert(QStringLiteral("attachments"), attachments);
    item.insert(QStringLiteral("draft"), draft);
    try {
        (void)fromJson<OutboxItem>(item);
        FAIL() << "decoded a draft with broken attachment data";
    } catch (const JsonDecodingError& error) {
        EXPECT_EQ(error.code(), JsonDecodingError::Code::invalidValue);
        EXPECT_EQ(error.path(), QStringLiteral("draft.attachments[1].data"));
        EXPECT_TRUE(error.userMessage().contains(QStringLiteral("\"draft.attachments[1].data\"")));
    }
}

TEST(RecordJsonTest, ValueFormsMatchTheStoredFormat)
{
    const QJsonObject signature = toJson(fullSignature());
    EXPECT_EQ(signature.value(QStringLiteral("accountID")).toString(),
        QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    EXPECT_EQ(signature.value(QStringLiteral("template")).toString(), QStringLiteral("executiveCard"));
    EXPECT_EQ(signature.value(QStringLiteral("logoData")).toString(), QStringLiteral("iVBORw0KGgoA/w=="));
    EXPECT_DOUBLE_EQ(signature.value(QStringLiteral("updatedAt")).toDouble(), 786'000'000.125);

    const QJsonObject attachment
        = toJson(OutgoingAttachment { QString(), QString(), QString(), QByteArray() });
    EXPECT_EQ(attachment.value(QStringLiteral("data")), QJsonValue(QString()));

    // An empty HTML body is present, unlike an absent one.
    OutgoingMessageDraft emptyHTML = minimalDraft();
    emptyHTML.htmlBody = QString();
    EXPECT_NE(emptyHTML, minimalDraft());
    EXPECT_EQ(toJson(emptyHTML).value(QStringLiteral("htmlBody")), QJsonValue(QString()));
    EXPECT_EQ(fromJson<OutgoingMessageDraft>(throughText(toJson(emptyHTML))), emptyHTML);
}

TEST(RecordJsonTest, WorkflowWithOnlyRequiredKeysDecodesAtTheReferenceDate)
{
    const QJsonObject object = json::parse(R"({"deskID":"default","environment":"desk","status":"deferred",
        "visibility":"private","responsibility":"unassigned","updatedAt":0,"trayID":null})")
                                   .toObject();
    const auto workflow = fromJson<CorrespondenceWorkflow>(object);
    EXPECT_EQ(workflow.updatedAt, QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(workflow.status, WorkflowStatus::deferred);
    EXPECT_FALSE(workflow.trayID.has_value());
    EXPECT_FALSE(workflow.reminderDate.has_value());

    QJsonObject titled = object;
    titled.insert(QStringLiteral("visibility"), QStringLiteral("Shared on Desk"));
    EXPECT_THROW((void)fromJson<CorrespondenceWorkflow>(titled), JsonDecodingError);
}

TEST(RecordJsonTest, DecodingKeepsTextsAsReceived)
{
    const auto address = decodeJson<EmailAddress>(R"({"name":"  Ana ","address":" A@X "})");
    EXPECT_EQ(address.name, QStringLiteral("  Ana "));
    EXPECT_EQ(address.address, QStringLiteral(" A@X "));

    const auto rule = decodeJson<RoutingRule>(
        R"({"id":"r","deskID":"default","senderPattern":"  @Example.COM","targetEnvironment":"cabinet","createdAt":1})");
    EXPECT_EQ(rule.senderPattern, QStringLiteral("  @Example.COM"));
    EXPECT_FALSE(rule.targetTrayID.has_value());
    EXPECT_FALSE(rule.targetWorkspaceID.has_value());
}

TEST(RecordJsonTest, EqualityAndHashCoverEveryField)
{
    OutboxItem a {
        .id = QStringLiteral("out_1"), .accountID = accountUuid, .draft = fullDraft(), .createdAt = at(0)
    };
    OutboxItem b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a, 0), qHash(b, 0));
    b.draft.attachments[0].data[0] = 'X';
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a, 0), qHash(b, 0));

    EmailSignature withLogo = fullSignature();
    EmailSignature otherLogo = withLogo;
    otherLogo.logoData = QByteArray("other");
    EXPECT_NE(withLogo, otherLogo);
    EXPECT_NE(qHash(withLogo, 0), qHash(otherLogo, 0));

    OutgoingMessageDraft lower = minimalDraft();
    lower.to = { EmailAddress { std::nullopt, QStringLiteral("a@example.org") } };
    OutgoingMessageDraft upper = lower;
    upper.to[0].address = QStringLiteral("A@example.org");
    EXPECT_NE(lower, upper);

    CorrespondenceWorkflow later = fullWorkflow();
    later.updatedAt = later.updatedAt.addMSecs(1);
    EXPECT_NE(later, fullWorkflow());
    EXPECT_NE(qHash(later, 0), qHash(fullWorkflow(), 0));
}

}  // namespace
}  // namespace kaplo
