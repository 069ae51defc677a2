#pragma once

// The correspondence analyzer as it first was: six regular-expression searches with Unicode properties
// over the subject, snippet and body joined by spaces. The analyzer's differential test and its
// benchmark hold the hand-written matcher against it.

#include "Models/CorrespondenceAnalyzer.h"

#include <QRegularExpression>

#include <utility>
#include <vector>

namespace kaplo {

struct RegularExpressionAnalyzer {
    static constexpr auto unicode = QRegularExpression::UseUnicodePropertiesOption;
    static constexpr auto withoutCase = unicode | QRegularExpression::CaseInsensitiveOption;
    QRegularExpression amount { QStringLiteral(R"((?:£|\$|€)\s?\d{1,3}(?:,\d{3})*(?:\.\d{2})?)"), unicode };
    QRegularExpression reference { QStringLiteral(
                                       R"((?:\bINV[-#]?\d{3,}\b|\bORD[-#]?\d{3,}\b|#[A-Z0-9-]{4,14}\b|)"
                                       R"(\bBooking\s*+(?:ref|code)\s*+[:#]?\s*+[A-Z0-9]{5,10}\b))"),
        withoutCase };
    std::vector<std::pair<QString, QRegularExpression>> trays {
        { QStringLiteral("invoice"),
            QRegularExpression(
                QStringLiteral(R"(\binvoice\b|\bvat\b|\bamount due\b|\bpayment due\b|)"
                               R"(\bremittance\b|\bbilling statement\b|\breceipt for your payment\b)"),
                withoutCase) },
        { QStringLiteral("ticket"),
            QRegularExpression(QStringLiteral(R"(\bboarding pass\b|\be-ticket\b|\btickets?\b|\btrain\b|)"
                                              R"(\brail\b|\bflight\b|\bdeparture\b|\bseat \d+)"),
                withoutCase) },
        { QStringLiteral("holiday"),
            QRegularExpression(
                QStringLiteral(R"(\bholiday\b|\bhotel\b|\bitinerary\b|\bcheck-in\b|\bresort\b|)"
                               R"(\bairbnb\b|\bvilla\b|\bvacation\b)"),
                withoutCase) },
        { QStringLiteral("order"),
            QRegularExpression(
                QStringLiteral(R"(\border confirmation\b|\border\s*#\b|\bdispatched\b|)"
                               R"(\bshipped\b|\btracking number\b|\bout for delivery\b|\bparcel\b|)"
                               R"(\bcourier\b)"),
                withoutCase) },
    };

    static std::optional<QString> first(const QRegularExpression& expression, const QString& text)
    {
        const QRegularExpressionMatch match = expression.match(text);
        return match.hasMatch() ? std::optional(match.captured(0).trimmed()) : std::nullopt;
    }

    CorrespondenceAnalysis analyze(
        const QString& subject, const QString& snippet, const std::optional<QString>& textBody) const
    {
        const QString text = subject + u' ' + snippet + u' ' + textBody.value_or(QString());
        CorrespondenceAnalysis analysis { QStringLiteral("in_tray"), first(amount, text),
            first(reference, text) };
        for (const auto& [slug, expression] : trays) {
            if (expression.match(text).hasMatch()) {
                analysis.suggestedTrayID = slug;
                break;
            }
        }
        return analysis;
    }
};

}  // namespace kaplo
