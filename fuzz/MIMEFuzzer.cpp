// Feeds arbitrary bytes to every entry point of the MIME parser: whole messages, header blocks with
// their structured values, encoded words, address lists, dates, charsets and HTML. None may crash,
// hang or trip the sanitizers.

#include "FuzzTarget.h"

#include "MIME/MIMEEngine.h"
#include "Models/CorrespondenceAnalyzer.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace kaplo;

KAPLO_FUZZ_TARGET(MIMEFuzzer)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QDateTime fallback = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);

    const ParsedMIMEContent parsed = MIMEEngine::parseMessage(bytes, fallback);
    static_cast<void>(MIMEEngine::computeThreadID(parsed.messageID, parsed.inReplyTo, parsed.references));
    static_cast<void>(CorrespondenceAnalyzer::analyze(parsed.subject, parsed.snippet, parsed.textBody));

    const MIMEEngine::HeaderMap headers = MIMEEngine::parseHeaders(QString::fromUtf8(bytes));
    for (const QString& value : headers) {
        static_cast<void>(MIMEEngine::parseHeaderParameters(value));
        static_cast<void>(MIMEEngine::parseAddressList(value));
        static_cast<void>(MIMEEngine::parseMessageIDList(value));
        static_cast<void>(MIMEEngine::parseDate(value));
    }
    static_cast<void>(MIMEEngine::parseHeaderSummary(bytes, fallback));

    const QString text = QString::fromUtf8(bytes);
    static_cast<void>(MIMEEngine::decodeRFC2047(text));
    static_cast<void>(MIMEEngine::makeSnippet(MIMEEngine::stripHTMLToText(text), MIMEEngine::snippetLength));

    // The first line names a charset for the rest.
    const qsizetype lineEnd = bytes.indexOf('\n');
    if (lineEnd >= 0) {
        static_cast<void>(
            MIMEEngine::decodeBytes(bytes.mid(lineEnd + 1), QString::fromUtf8(bytes.left(lineEnd))));
    }
    static_cast<void>(MIMEEngine::decodeQuotedPrintable(bytes));
    return 0;
}
