#pragma once

// The people the user corresponds with, kept by the cache as mail is stored so that completing an
// address reads a small index instead of every message.

#include "Models/MailModels.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

namespace kaplo {

class SQLiteConnection;

// The text as a search compares it: accents taken off and letter case folded, so that "Zoë" and
// "zoe" read alike.
[[nodiscard]] QString searchFolded(const QString& text);

// What stored mail says of each address, gathered over a batch of messages and written at once.
class CorrespondentTally {
public:
    // Reads which addresses and folders are the user's own: mail from the account's address or in
    // its Sent folder is mail the user wrote.
    explicit CorrespondentTally(SQLiteConnection& connection);

    // Mail the user wrote counts for its recipients; any other counts for its sender and the
    // recipients besides the user.
    void add(const QUuid& accountID, const QString& folderName, const QList<EmailAddress>& from,
        const QList<EmailAddress>& recipients, const QDateTime& date);
    // Adds the counts to the index in the connection's current transaction.
    void write(SQLiteConnection& connection) const;

private:
    struct Counts {
        QString address;
        QString name;
        double score = 0;
        double lastContact = 0;
        double nameDate = -1;
    };
    void count(const EmailAddress& person, bool sentTo, double date);

    QSet<QString> ownAddresses_;
    QSet<QPair<QString, QString>> sentFolders_;
    QHash<QString, Counts> counts_;
};

// The upgrade step that makes the index and fills it from the mail already stored.
void fillCorrespondents(SQLiteConnection& connection);

}  // namespace kaplo
