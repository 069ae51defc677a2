#pragma once

#include "Models/MailError.h"
#include "Models/MessageModels.h"

#include <QString>

namespace kaplo {

// Why a message file (an .eml file the user opens) cannot be shown.
class MessageFileError final : public MailErrorFamily<MessageFileError> {
public:
    enum class Code {
        unreadable,  // missing, a folder, or refused by the system: detail() says why
        tooLarge,  // larger than maximumMessageFileBytes
        notAMessage,  // no header of an Internet message at its start
    };

    MessageFileError(Code code, QString path, QString detail = {});

    [[nodiscard]] Code code() const { return code_; }
    [[nodiscard]] const QString& path() const { return path_; }
    [[nodiscard]] const QString& detail() const { return detail_; }
    [[nodiscard]] QString userMessage() const override;
    [[nodiscard]] MailRecovery recovery() const override { return MailRecovery::final; }

    bool operator==(const MessageFileError& other) const = default;

private:
    Code code_;
    QString path_;
    QString detail_;
};

// The largest message file that is opened. The whole file is read and parsed in memory, and its
// attachments are copied again for the reader; mail servers refuse messages far smaller (most at 25 to
// 50 MB).
inline constexpr qint64 maximumMessageFileBytes = 100 * 1024 * 1024;

// The Internet message (RFC 5322, MIME) in the file, read as the sync reads a message it fetched
// whole: its headers, bodies and attachments, bodyLoaded. It belongs to no account or folder. Throws
// MessageFileError.
[[nodiscard]] EmailMessage readMessageFile(const QString& path);

}  // namespace kaplo
