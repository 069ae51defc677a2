#pragma once

// How the sync service turns what the server sent into cached messages, and which cached messages' flags
// it reads again. Pure functions: no I/O, no state, callable from any thread.

#include "IMAP/IMAPParser.h"
#include "MIME/MIMEEngine.h"
#include "Models/MailModels.h"

#include <QList>
#include <QString>

namespace kaplo::SyncMessages {

// A list entry from a fetched summary: header fields, flags, size and the snippet of the text peek,
// with a fresh workflow record for the account's desk in `environment`. The body is not loaded.
[[nodiscard]] EmailMessage buildSummaryMessage(const IMAPFetchedMessage& fetched, const IMAPAccount& account,
    const QString& folderName, CorrespondenceEnvironment environment);

// The list's one-line preview from the first bytes of a message's text, without parsing its MIME
// structure: a leading part header is skipped, and HTML or quoted-printable is decoded by a guess.
[[nodiscard]] QString makeFastPreviewSnippet(const QString& preview);

// The summary completed from its parsed whole message. Marks, flags, size, place and workflow stay;
// an empty From list, an absent Message-ID or In-Reply-To, empty References and an empty snippet keep
// what the summary had.
[[nodiscard]] EmailMessage mergeFullBody(EmailMessage message, const ParsedMIMEContent& parsed);

// The flag list with every spelling of `flag` (letter case aside) removed, and `flag` appended when
// `on`; the other flags keep their order.
[[nodiscard]] QList<QString> withFlag(const QList<QString>& flags, const QString& flag, bool on);

// The next slice of a rotation over `uids` (ascending): up to `size` of them after `resumeAfter`, or from
// the first when none is left after it, and where the next slice resumes (0: from the first again).
struct RotationSlice {
    QList<quint32> uids;
    quint32 resumeAfter = 0;
};
[[nodiscard]] RotationSlice nextRotationSlice(
    const QList<quint32>& uids, quint32 resumeAfter, qsizetype size);

}  // namespace kaplo::SyncMessages
