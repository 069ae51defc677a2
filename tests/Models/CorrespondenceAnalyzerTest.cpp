#include "Models/CorrespondenceAnalyzer.h"
#include "support/RegularExpressionAnalyzer.h"

#include <gtest/gtest.h>

#include <random>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kaplo {
namespace {

std::optional<std::string> utf8(const std::optional<QString>& text)
{
    return text ? std::optional<std::string>(text->toStdString()) : std::nullopt;
}

struct AnalysisCase {
    const char* name;
    QString subject;
    QString snippet;
    std::optional<QString> body;
    std::string tray;
    std::optional<std::string> amount;
    std::optional<std::string> reference;
};

TEST(CorrespondenceAnalyzerTest, SuggestsTrayAndExtractsAmountAndReference)
{
    const std::vector<AnalysisCase> cases = {
        { "invoice-number-ends-at-word-boundary", u"Your invoice INV-2024-001"_qs, {}, std::nullopt,
            "invoice", std::nullopt, "INV-2024" },
        { "euro-amount-with-groups", u"Total: €1,234.56 due"_qs, {}, std::nullopt, "in_tray", "€1,234.56",
            std::nullopt },
        { "dollar-amount-at-most-three-digits", u"Pay $12345.00"_qs, {}, std::nullopt, "in_tray", "$123",
            std::nullopt },
        { "pound-amount-with-one-space", u"Balance £ 12.50"_qs, {}, std::nullopt, "in_tray", "£ 12.50",
            std::nullopt },
        { "currency-after-number-is-no-amount", u"1,234.56 EUR"_qs, {}, std::nullopt, "in_tray", std::nullopt,
            std::nullopt },
        { "invoice-reference-any-case", u"re inv#12345"_qs, {}, std::nullopt, "in_tray", std::nullopt,
            "inv#12345" },
        { "booking-reference-keeps-its-label", u"Booking ref: ABC12345"_qs, {}, std::nullopt, "in_tray",
            std::nullopt, "Booking ref: ABC12345" },
        { "hash-reference", u"Case #A1B2-C3 opened"_qs, {}, std::nullopt, "in_tray", std::nullopt,
            "#A1B2-C3" },
        { "too-few-invoice-digits", u"INV-12"_qs, {}, std::nullopt, "in_tray", std::nullopt, std::nullopt },
        { "ticket-list-before-holiday-list", u"Flight itinerary for your holiday"_qs, {}, std::nullopt,
            "ticket", std::nullopt, std::nullopt },
        { "invoice-list-before-order-list", u"Order confirmation and invoice"_qs, {}, std::nullopt, "invoice",
            std::nullopt, std::nullopt },
        { "parcel-dispatched", u"Your parcel was dispatched"_qs, {}, std::nullopt, "order", std::nullopt,
            std::nullopt },
        { "order-hash-needs-word-after", u"ORDER #5521"_qs, {}, std::nullopt, "order", std::nullopt,
            "#5521" },
        { "order-hash-with-space-does-not-match", u"order # 5521"_qs, {}, std::nullopt, "in_tray",
            std::nullopt, std::nullopt },
        { "plural-invoices-is-no-invoice", u"Invoices attached"_qs, {}, std::nullopt, "in_tray", std::nullopt,
            std::nullopt },
        { "upper-case-tickets", u"TICKETS"_qs, {}, std::nullopt, "ticket", std::nullopt, std::nullopt },
        { "keywords-found-in-snippet-and-body", u"Hello"_qs, u"see below"_qs, u"Your VAT receipt: €5.00"_qs,
            "invoice", "€5.00", std::nullopt },
        { "words-across-the-joins", u"Your hotel"_qs, u""_qs, u"booking"_qs, "holiday", std::nullopt,
            std::nullopt },
        { "seat-number", u"You are in seat 14"_qs, {}, std::nullopt, "ticket", std::nullopt, std::nullopt },
        // Once the first tray is settled, references and amounts are still looked for.
        { "order-reference-after-the-tray", u"Invoice for ORD-12345"_qs, {}, std::nullopt, "invoice",
            std::nullopt, "ORD-12345" },
        { "booking-reference-and-amount-after-the-tray", u"VAT receipt"_qs, u"booking code XY12345"_qs,
            u"total $ 12.50"_qs, "invoice", "$ 12.50", "booking code XY12345" },
        { "keyword-far-into-a-long-text", u"the meeting "_qs.repeated(40) + u"Parcel"_qs, {}, std::nullopt,
            "order", std::nullopt, std::nullopt },
    };
    for (const AnalysisCase& row : cases) {
        SCOPED_TRACE(row.name);
        const CorrespondenceAnalysis analysis
            = CorrespondenceAnalyzer::analyze(row.subject, row.snippet, row.body);
        EXPECT_EQ(analysis.suggestedTrayID.toStdString(), row.tray);
        EXPECT_EQ(utf8(analysis.extractedAmount), row.amount);
        EXPECT_EQ(utf8(analysis.extractedReference), row.reference);
    }
}

TEST(CorrespondenceAnalyzerTest, BookingReferenceAcrossWhiteSpace)
{
    EXPECT_EQ(CorrespondenceAnalyzer::analyze(u"Booking code  #  XY12345"_qs, {}, {}).extractedReference,
        u"Booking code  #  XY12345"_qs);
    // A long run of white space after the label costs linear time and finds nothing.
    const QString padded = u"Booking ref"_qs + QString(200000, u' ') + u"!"_qs;
    EXPECT_EQ(CorrespondenceAnalyzer::analyze(padded, {}, {}).extractedReference, std::nullopt);
}

// Texts built from pieces of the keywords and references, digits and separators of other scripts,
// letters that fold to ASCII letters (the Kelvin sign, the long s), marks, connector punctuation, lone
// surrogate halves, and plain words and keyword heads that lead nowhere. Texts run to a few hundred
// units, so keywords and characters beyond ASCII fall on every place of the blocks the analyzer reads
// at once.
TEST(CorrespondenceAnalyzerTest, FindsWhatTheRegularExpressionsFindOnRandomTexts)
{
    const QStringList pieces = { u"invoice"_qs, u"INVOICE"_qs, u"vat"_qs, u"amount due"_qs, u"ticket"_qs,
        u"tickets"_qs, u"e-ticket"_qs, u"seat "_qs, u"hotel"_qs, u"check-in"_qs, u"order"_qs, u"order #"_qs,
        u"order confirmation"_qs, u"parcel"_qs, u"INV"_qs, u"inv-"_qs, u"ORD#"_qs, u"#"_qs, u"#AB-"_qs,
        u"Booking"_qs, u"booking ref"_qs, u"code"_qs, u"ref:"_qs, u"£"_qs, u"$"_qs, u"€"_qs, u"1"_qs,
        u"23"_qs, u"456"_qs, u",789"_qs, u".50"_qs, u" "_qs, u"  "_qs, u"\t"_qs, u"\n"_qs, u"_"_qs, u"-"_qs,
        u"x"_qs, u"Z9"_qs, u"é"_qs, u"\u0301"_qs, u"\u203F"_qs, u"\u00A0"_qs, u"\u180E"_qs, u"\u0085"_qs,
        u"\u2028"_qs, u"\u0660\u0661\u0662"_qs, u"\u00B2"_qs, u"\u212A"_qs, u"\u017F"_qs, u"\U0001D7CE"_qs,
        u"\U0001D400"_qs, u"tic\u212Aet"_qs, u"Boo\u212Aing"_qs, u"ſhipped"_qs, u"ABCDEFGHIJKLMNO"_qs,
        u"in"_qs, u"re"_qs, u"bo"_qs, u"or"_qs, u"tr"_qs, u"pa"_qs, u"I"_qs, u"B"_qs };
    const QStringList fillers = { u"the meeting "_qs, u"project "_qs, u"and"_qs, u" "_qs, u"update, "_qs };
    const QStringList loneHalves = { QString(QChar(0xD800)), QString(QChar(0xDC00)) };
    const RegularExpressionAnalyzer patterns;
    std::mt19937 random(20261216);
    for (int round = 0; round < 20000; ++round) {
        // Short texts, a lone half in some; long ones, half plain words.
        const bool longText = round % 2 == 0;
        QString text;
        const int count = 1 + static_cast<int>(random() % (longText ? 60 : 12));
        for (int index = 0; index < count; ++index) {
            const QStringList& from = longText && random() % 2 ? fillers
                : random() % 30                                ? pieces
                                                               : loneHalves;
            text += from.at(static_cast<qsizetype>(random() % from.size()));
        }
        SCOPED_TRACE(text.toStdString());
        const CorrespondenceAnalysis expected = patterns.analyze(text, QString(), QString());
        const CorrespondenceAnalysis found = CorrespondenceAnalyzer::analyze(text, QString(), QString());
        ASSERT_EQ(found.suggestedTrayID.toStdString(), expected.suggestedTrayID.toStdString());
        ASSERT_EQ(utf8(found.extractedAmount), utf8(expected.extractedAmount));
        ASSERT_EQ(utf8(found.extractedReference), utf8(expected.extractedReference));
    }
}

TEST(CorrespondenceAnalyzerTest, NormalizesThreadSubjects)
{
    const std::vector<std::pair<QString, std::string>> cases = {
        { u"Re: Fwd: Invoice 42"_qs, "invoice 42" },
        { u"RE[2]: AW: Hello"_qs, "hello" },
        { u"Fw: x"_qs, "x" },
        { u"SV:Re:  Meeting "_qs, "meeting" },
        { u"Re Re: x"_qs, "re re: x" },
        { u"Re:"_qs, "" },
        { u"  \n Ünïcode Subject\t"_qs, "ünïcode subject" },
        // Prefixes longer than the first look at the subject.
        { u"Re"_qs + QString(100, u' ') + u":"_qs + QString(100, u' ') + u"x"_qs, "x" },
        { u"RE["_qs + QString(100, u'7') + u"]: x"_qs, "x" },
        { u"Re"_qs + QString(100, u' ') + u"x"_qs, "re" + std::string(100, ' ') + "x" },
    };
    for (const auto& [subject, expected] : cases) {
        SCOPED_TRACE(subject.toStdString());
        EXPECT_EQ(CorrespondenceAnalyzer::normalizedThreadSubject(subject).toStdString(), expected);
    }
    // Every one of a long chain of prefixes goes, each pass without copying the rest of the subject.
    EXPECT_EQ(CorrespondenceAnalyzer::normalizedThreadSubject(u"Re: FW: "_qs.repeated(100000) + u"Done"_qs),
        u"done"_qs);
}

TEST(CorrespondenceAnalyzerTest, AnalysesFromSeveralThreadsAtOnce)
{
    std::vector<std::thread> threads;
    std::vector<int> correct(4, 0);
    for (size_t t = 0; t < correct.size(); ++t) {
        threads.emplace_back([&correct, t] {
            for (int i = 0; i < 200; ++i) {
                const auto analysis = CorrespondenceAnalyzer::analyze(u"Invoice INV-123 £5.00"_qs, {}, {});
                correct[t]
                    += analysis.suggestedTrayID == u"invoice" && analysis.extractedReference == u"INV-123";
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(correct, std::vector<int>(4, 200));
}

}  // namespace
}  // namespace kaplo
