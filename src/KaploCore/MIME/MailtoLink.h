#pragma once

#include "Models/MailError.h"
#include "Models/MessageModels.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace kaplo {

// A "mailto:" link refused before it reaches the composer.
class MailtoLinkError final : public MailErrorFamily<MailtoLinkError> {
public:
    enum class Code {
        notAMailtoLink,
        tooLong,
        lineBreakInHeader,
    };

    static MailtoLinkError notAMailtoLink() { return { Code::notAMailtoLink, {} }; }
    static MailtoLinkError tooLong() { return { Code::tooLong, {} }; }
    // The payload is the field's name as the link spells it.
    static MailtoLinkError lineBreakInHeader(const QString& field)
    {
        return { Code::lineBreakInHeader, field };
    }

    [[nodiscard]] Code code() const { return code_; }
    [[nodiscard]] const QString& detail() const { return detail_; }
    [[nodiscard]] QString userMessage() const override;
    [[nodiscard]] MailRecovery recovery() const override { return MailRecovery::final; }

    bool operator==(const MailtoLinkError& other) const
    {
        return code_ == other.code_ && detail_ == other.detail_;
    }

private:
    MailtoLinkError(Code code, QString detail)
        : code_(code)
        , detail_(std::move(detail))
    {
    }

    Code code_;
    QString detail_;
};

// What a "mailto:" link asks the composer to start with. Header fields other than these are not
// taken from a link: a link is outside input and must not set From, Reply-To or the like.
struct MailtoLink {
    QList<EmailAddress> to {};
    QList<EmailAddress> cc {};
    QList<EmailAddress> bcc {};
    QString subject {};
    QString body {};

    bool operator==(const MailtoLink&) const = default;
};

// Above this a link is refused: the desktop hands links over on the command line and through the
// running instance's socket, and no real one comes near it.
inline constexpr qsizetype maximumMailtoLinkBytes = 32 * 1024;

// Reads a link as RFC 6068 writes it: the addresses of the path and of every "to" field, then "cc",
// "bcc", the first "subject" and the first "body". Values are percent-encoded UTF-8, "+" is a plus
// sign, header values may hold RFC 2047 encoded words and the body's line breaks become "\n".
// Throws MailtoLinkError for another scheme, an overlong link, or a header field whose value holds a
// line break (which would let the link write headers of its own).
[[nodiscard]] MailtoLink parseMailtoLink(const QUrl& link);

}  // namespace kaplo
