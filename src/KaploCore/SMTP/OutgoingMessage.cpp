/*
 * Hashes drafts and their attachments and converts both to and from JSON, the form in which an
 * outbox item's message is stored. Writer and reader share no key table, so each key has to be
 * spelled the same in toJson and in fromJson.
 */
#include "SMTP/OutgoingMessage.h"

namespace kaplo {

// Takes in the same four fields as the defaulted operator==, so equal attachments hash alike; the
// same file under two ids counts as two different values.
size_t qHash(const OutgoingAttachment& a, size_t seed)
{
    return hashing::hashFields(seed, a.id, a.filename, a.mimeType, a.data);
}

// A field added to the struct joins operator== by itself but has to be added here by hand.
size_t qHash(const OutgoingMessageDraft& d, size_t seed)
{
    return hashing::hashFields(seed, d.from, d.to, d.cc, d.bcc, d.subject, d.textBody, d.inReplyTo,
        d.references, d.htmlBody, d.attachments, d.signature);
}

QJsonObject toJson(const OutgoingAttachment& a)
{
    return json::ObjectWriter()
        .set("id", a.id)
        .set("filename", a.filename)
        .set("mimeType", a.mimeType)
        .set("data", a.data)
        .object();
}

// Bcc has to be kept here: it never reaches a header, so the built message could not give it back.
QJsonObject toJson(const OutgoingMessageDraft& d)
{
    return json::ObjectWriter()
        .set("from", d.from)
        .set("to", d.to)
        .set("cc", d.cc)
        .set("bcc", d.bcc)
        .set("subject", d.subject)
        .set("textBody", d.textBody)
        .set("inReplyTo", d.inReplyTo)
        .set("references", d.references)
        .set("htmlBody", d.htmlBody)
        .set("attachments", d.attachments)
        .set("signature", d.signature)
        .object();
}

template <> OutgoingAttachment fromJson<OutgoingAttachment>(const QJsonValue& value)
{
    const json::ObjectReader in(value);
    return OutgoingAttachment {
        .id = in.required<QString>("id"),
        .filename = in.required<QString>("filename"),
        .mimeType = in.required<QString>("mimeType"),
        .data = in.required<QByteArray>("data"),
    };
}

// Drafts already stored lack the key of any field added later, so such a field should not be read
// as required.
template <> OutgoingMessageDraft fromJson<OutgoingMessageDraft>(const QJsonValue& value)
{
    const json::ObjectReader in(value);
    // Designated initializers must follow the order in which the struct declares its members.
    return OutgoingMessageDraft {
        .from = in.required<EmailAddress>("from"),
        .to = in.required<QList<EmailAddress>>("to"),
        .cc = in.required<QList<EmailAddress>>("cc"),
        .bcc = in.required<QList<EmailAddress>>("bcc"),
        .subject = in.required<QString>("subject"),
        .textBody = in.required<QString>("textBody"),
        .inReplyTo = in.optional<QString>("inReplyTo"),
        .references = in.required<QList<QString>>("references"),
        .htmlBody = in.optional<QString>("htmlBody"),
        .attachments = in.required<QList<OutgoingAttachment>>("attachments"),
        .signature = in.optional<EmailSignature>("signature"),
    };
}

}  // namespace kaplo
