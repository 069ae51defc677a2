#include "Models/CorrespondenceAnalyzer.h"

#include "Models/CharacterClasses.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace kaplo::CorrespondenceAnalyzer {

namespace {

constexpr auto unicodeOptions = QRegularExpression::UseUnicodePropertiesOption;
constexpr auto caseInsensitiveOptions = unicodeOptions | QRegularExpression::CaseInsensitiveOption;

struct TrayKeywords {
    const char* slug;
    const char* pattern;  // the tray's keyword patterns as one alternation
};

constexpr std::array<TrayKeywords, 4> trayKeywords = { {
    { "invoice",
        R"(\binvoice\b|\bvat\b|\bamount due\b|\bpayment due\b|\bremittance\b|\bbilling statement\b|)"
        R"(\breceipt for your payment\b)" },
    { "ticket",
        R"(\bboarding pass\b|\be-ticket\b|\btickets?\b|\btrain\b|\brail\b|\bflight\b|\bdeparture\b|\bseat \d+)" },
    { "holiday",
        R"(\bholiday\b|\bhotel\b|\bitinerary\b|\bcheck-in\b|\bresort\b|\bairbnb\b|\bvilla\b|\bvacation\b)" },
    { "order",
        R"(\border confirmation\b|\border\s*#\b|\bdispatched\b|\bshipped\b|\btracking number\b|)"
        R"(\bout for delivery\b|\bparcel\b|\bcourier\b)" },
} };

// Compiled once per thread: a compiled expression is not meant to be shared between threads. The
// white space runs of the booking reference are possessive: giving some back never makes it match,
// and a long run must not cost quadratic time.
struct Expressions {
    QRegularExpression amount { QStringLiteral(R"((?:£|\$|€)\s?\d{1,3}(?:,\d{3})*(?:\.\d{2})?)"),
        unicodeOptions };
    QRegularExpression reference { QStringLiteral(
                                       R"((?:\bINV[-#]?\d{3,}\b|\bORD[-#]?\d{3,}\b|#[A-Z0-9-]{4,14}\b|)"
                                       R"(\bBooking\s*+(?:ref|code)\s*+[:#]?\s*+[A-Z0-9]{5,10}\b))"),
        caseInsensitiveOptions };
    QRegularExpression replyPrefix { QStringLiteral(R"(^(?:re|fwd?|aw|sv)\s*(?:\[\d+\])?:\s*)"),
        caseInsensitiveOptions };
    std::array<QRegularExpression, trayKeywords.size()> trays = makeTrayExpressions();

    static std::array<QRegularExpression, trayKeywords.size()> makeTrayExpressions()
    {
        std::array<QRegularExpression, trayKeywords.size()> expressions;
        for (size_t i = 0; i < trayKeywords.size(); ++i) {
            expressions[i]
                = QRegularExpression(QString::fromUtf8(trayKeywords[i].pattern), caseInsensitiveOptions);
        }
        return expressions;
    }
};

const Expressions& expressions()
{
    thread_local const Expressions compiled;
    return compiled;
}

// The first match, trimmed; none when there is none (or the expression could not be built).
std::optional<QString> firstMatch(const QRegularExpression& expression, const QString& text)
{
    const QRegularExpressionMatch match = expression.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return charclass::trimSpaceAndLineBreaks(match.captured(0));
}

// The length of the reply or forward prefix that starts the text, or 0. A match costs time in the
// length of the text it is given, and a hostile subject may hold thousands of prefixes, so the
// expression reads a short head of the text first: a match that ends before the end of the head is
// the match in the whole text, since no quantifier of the prefix stopped at the cut.
qsizetype replyPrefixLength(const QRegularExpression& prefix, QStringView text)
{
    for (qsizetype window = 64;; window *= 4) {
        const QStringView head = text.first(std::min(window, text.size()));
        const QRegularExpressionMatch match = prefix.match(head);
        if (match.hasMatch() && match.capturedEnd(0) < head.size()) {
            return match.capturedLength(0);
        }
        if (head.size() == text.size()) {
            return match.hasMatch() ? match.capturedLength(0) : 0;
        }
    }
}

}  // namespace

CorrespondenceAnalysis analyze(
    const QString& subject, const QString& snippet, const std::optional<QString>& textBody)
{
    const Expressions& compiled = expressions();
    const QString text = subject + u' ' + snippet + u' ' + textBody.value_or(QString());

    CorrespondenceAnalysis analysis { QStringLiteral("in_tray"), firstMatch(compiled.amount, text),
        firstMatch(compiled.reference, text) };
    for (size_t i = 0; i < trayKeywords.size(); ++i) {
        if (compiled.trays[i].match(text).hasMatch()) {
            analysis.suggestedTrayID = QString::fromLatin1(trayKeywords[i].slug);
            break;
        }
    }
    return analysis;
}

QString normalizedThreadSubject(const QString& subject)
{
    const QRegularExpression& prefix = expressions().replyPrefix;
    QStringView text = charclass::trimmedView(QStringView(subject), charclass::isSpaceOrLineBreak);
    if (prefix.isValid()) {
        for (;;) {
            const qsizetype length = replyPrefixLength(prefix, text);
            if (length == 0) {
                break;
            }
            text = charclass::trimmedView(text.sliced(length), charclass::isSpaceOrLineBreak);
        }
    }
    return text.toString().toLower();
}

}  // namespace kaplo::CorrespondenceAnalyzer
