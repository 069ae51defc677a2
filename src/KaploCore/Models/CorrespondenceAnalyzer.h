#pragma once

#include <QString>

#include <optional>

namespace kaplo {

// What the analyzer reads from a message: the tray it belongs in and the first amount and
// reference found in its text.
struct CorrespondenceAnalysis {
    QString suggestedTrayID;  // "invoice", "ticket", "holiday", "order" or "in_tray"
    std::optional<QString> extractedAmount;
    std::optional<QString> extractedReference;
};

// Keyword analysis of correspondence. Pure functions, callable from any thread.
namespace CorrespondenceAnalyzer {

[[nodiscard]] CorrespondenceAnalysis analyze(
    const QString& subject, const QString& snippet, const std::optional<QString>& textBody);

// The subject conversations are grouped by: trimmed, reply and forward prefixes removed, lower case.
[[nodiscard]] QString normalizedThreadSubject(const QString& subject);

}  // namespace CorrespondenceAnalyzer

}  // namespace kaplo
