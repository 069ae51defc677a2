#include "Views/Reader/AttachmentFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

namespace kaplo {

namespace {

QString temporaryRootOr(const QString& root)
{
    return root.isEmpty() ? QDir::tempPath() : root;
}

// Removes the run folders of earlier runs of this user. Another Fennowick running at the same time
// keeps its folder: only folders untouched for a day go.
void sweepLeftovers(const QString& root)
{
    const QDir folder(root);
    const QDateTime dayAgo = QDateTime::currentDateTimeUtc().addDays(-1);
    const QFileInfoList leftovers = folder.entryInfoList({ AttachmentFiles::folderPrefix + QLatin1Char('*') },
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& leftover : leftovers) {
        if (leftover.isSymLink() || leftover.ownerId() != ::getuid() || leftover.lastModified() > dayAgo)
            continue;
        QDir(leftover.absoluteFilePath()).removeRecursively();
    }
}

// Suffixes of files that run something when the desktop opens them.
const QStringList& runnableSuffixes()
{
    static const QStringList suffixes { "desktop", "sh", "bash", "zsh", "csh", "ksh", "fish", "command", "py",
        "pyw", "pl", "rb", "php", "js", "jse", "mjs", "vbs", "vbe", "wsf", "ps1", "psm1", "bat", "cmd", "com",
        "exe", "msi", "scr", "pif", "cpl", "jar", "appimage", "run", "bin", "elf", "so", "out", "deb", "rpm",
        "apk", "flatpakref", "flatpak", "snap", "x86_64", "ko", "lnk", "reg", "hta", "jnlp", "action",
        "workflow", "app", "dmg", "pkg", "kdelnk", "url" };
    return suffixes;
}

}  // namespace

AttachmentFiles::AttachmentFiles(const QString& temporaryRoot)
    : folder_((sweepLeftovers(temporaryRootOr(temporaryRoot)), temporaryRootOr(temporaryRoot))
        + QLatin1Char('/') + folderPrefix + QStringLiteral("XXXXXX"))
{
    // QTemporaryDir makes the folder 0700 already; say so where it matters.
    if (folder_.isValid())
        ::chmod(QFile::encodeName(folder_.path()).constData(), 0700);
}

std::optional<QString> AttachmentFiles::writeCopy(const EmailAttachment& attachment)
{
    if (!attachment.data || !folder_.isValid())
        return std::nullopt;
    QByteArray subfolder = QFile::encodeName(folder_.path() + QStringLiteral("/copy-XXXXXX"));
    if (!::mkdtemp(subfolder.data()))
        return std::nullopt;
    const QString path
        = QFile::decodeName(subfolder) + QLatin1Char('/') + sanitizedAttachmentName(attachment.filename);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::nullopt;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(*attachment.data) != attachment.data->size() || !file.commit())
        return std::nullopt;
    // Private whatever the process's file-creation mask.
    ::chmod(QFile::encodeName(path).constData(), 0600);
    return path;
}

AttachmentFiles& AttachmentFiles::shared()
{
    static AttachmentFiles files;
    return files;
}

QString sanitizedAttachmentName(const QString& filename)
{
    QString name;
    name.reserve(filename.size());
    for (const QChar character : filename) {
        if (character == u'/' || character == u'\\')
            name += u'_';
        else if (character.category() != QChar::Other_Control && character.category() != QChar::Other_Format)
            name += character;
    }
    qsizetype firstKept = 0;
    while (firstKept < name.size() && (name.at(firstKept) == u'.' || name.at(firstKept).isSpace()))
        ++firstKept;
    name = name.mid(firstKept).trimmed();
    return name.isEmpty() ? QStringLiteral("attachment") : name;
}

bool couldRunAProgram(const QString& filename, const QByteArray& data)
{
    const QString suffix = QFileInfo(filename).suffix().toLower();
    if (runnableSuffixes().contains(suffix))
        return true;
    if (data.startsWith("#!")
        || data.startsWith("\x7F"
                           "ELF")
        || data.startsWith("MZ"))
        return true;
    if (data.left(4096).contains("[Desktop Entry]"))
        return true;
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(filename, data);
    for (const char* runnable : { "application/x-executable", "application/x-sharedlib",
             "application/x-shellscript", "application/x-desktop", "application/x-ms-dos-executable",
             "text/x-script", "application/x-deb", "application/x-rpm", "application/x-msi" }) {
        if (type.inherits(QLatin1String(runnable)))
            return true;
    }
    return false;
}

}  // namespace kaplo
