#pragma once

#include "Models/MessageModels.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace kaplo {

// Where the reader puts the copies of attachments it previews or opens: a folder of this run in the
// user's temporary directory, readable by the user alone (0700), each copy in a fresh subfolder of its
// own (0700) as a file only the user can read (0600). The folder goes when the object does (at quit);
// folders that an earlier run left behind, after a crash say, are swept when the next run makes its
// own.
class AttachmentFiles {
public:
    // The prefix of the run folders' names in the temporary directory.
    static inline const QString folderPrefix = QStringLiteral("fennowick-attachments-");

    // Makes the run folder in `temporaryRoot` (the user's temporary directory when empty) after
    // sweeping leftovers there.
    explicit AttachmentFiles(const QString& temporaryRoot = {});

    [[nodiscard]] bool isValid() const { return folder_.isValid(); }
    [[nodiscard]] QString path() const { return folder_.path(); }

    // Writes the attachment's data as a new private copy and returns its path; none when the
    // attachment has no data or the write failed.
    [[nodiscard]] std::optional<QString> writeCopy(const EmailAttachment& attachment);

    // The run's one instance, made on first use.
    [[nodiscard]] static AttachmentFiles& shared();

private:
    QTemporaryDir folder_;
};

// A file name that names one file in one folder: path separators become "_", control characters go,
// and so do leading dots (no hidden file, no "." or ".."); "attachment" when nothing is left.
[[nodiscard]] QString sanitizedAttachmentName(const QString& filename);

// Whether opening the file with the desktop's default application could run a program: executables,
// scripts, launchers and installers, known by the name's suffix or by the first bytes of the content.
[[nodiscard]] bool couldRunAProgram(const QString& filename, const QByteArray& data);

}  // namespace kaplo
