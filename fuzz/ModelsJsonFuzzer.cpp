// Feeds arbitrary bytes to every record decoder. Only JsonDecodingError may leave a decoder, and every
// record that decodes must survive encoding and decoding again unchanged.

#include "FuzzTarget.h"

#include "Models/AccountModels.h"
#include "Models/MailModels.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace kaplo;

// Compares the decoded records rather than the JSON texts, so key order or spacing may differ from
// the input without counting as a change. A value that is no T is an expected outcome and ends
// quietly.
template <typename T> void decodeAndRoundTrip(const QJsonValue& value)
{
    try {
        const T decoded = fromJson<T>(value);
        if (!(fromJson<T>(json::parse(json::serialize(toJson(decoded)))) == decoded))
            kaplo::fuzz::fail("a record changed through encoding and decoding");
    } catch (const JsonDecodingError&) {
    }
}

// The fold runs the record types from left to right. Each one catches its own decoding error, so a
// value that one type rejects still reaches the next.
template <typename... Records> void decodeAll(const QJsonValue& value)
{
    (decodeAndRoundTrip<Records>(value), ...);
}

void decodeEveryRecord(const QJsonValue& value)
{
    // A new record type joins the round-trip check by being added to this list; it needs fromJson,
    // toJson and an equality operator.
    decodeAll<IMAPAccount, OAuthTokenBundle, MailboxFolder, EmailAddress, EmailAttachment,
        CorrespondenceWorkflow, Desk, DeskMember, DeskTray, BusinessWorkspace, RoutingRule, ComposeDraft,
        OutboxItem, EmailSignature, OutgoingMessageDraft, OutgoingAttachment>(value);
    try {
        (void)json::decode<QList<EmailAddress>>(value);
        (void)json::decode<OAuth2Provider>(value);
    } catch (const JsonDecodingError&) {
    }
}

}  // namespace

KAPLO_FUZZ_TARGET(ModelsJsonFuzzer)
{
    QJsonValue document;
    try {
        document = json::parse(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const JsonDecodingError&) {
        // Text that does not parse as JSON is a normal refusal, not a finding.
        return 0;
    }
    decodeEveryRecord(document);
    if (document.isArray()) {
        // Elements are tried one level deep, so a single input can carry several records; arrays
        // nested inside an element are not unpacked any further.
        for (const QJsonValue& element : document.toArray())
            decodeEveryRecord(element);
    }
    return 0;
}
