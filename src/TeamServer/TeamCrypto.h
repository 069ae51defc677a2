#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

// Passwords, tokens, codes and the sealing of shared-account secrets, all by libsodium.

namespace kaplo::teamserver {

class TeamCryptoError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Starts libsodium; throws when it cannot.
void initialiseCrypto();

// An Argon2id hash in libsodium's text form, salt and costs included.
[[nodiscard]] QByteArray hashPassword(const QString& password);
[[nodiscard]] bool passwordMatches(const QByteArray& hash, const QString& password);

// One Argon2id hash: 64 MiB and about a tenth of a second of a core, so it runs on a thread of its own
// rather than where the connections are served. With `storedHash` it checks the password against it;
// without, it hashes a new password.
struct PasswordWork {
    QString password;
    std::optional<QByteArray> storedHash;
};
struct PasswordResult {
    bool matches = false;
    QByteArray hash;  // the new password's hash
};
[[nodiscard]] PasswordResult runPasswordWork(const PasswordWork& work);

// 256 random bits as unpadded base64url text: the bearer token a client holds.
[[nodiscard]] QString newToken();
// An unkeyed BLAKE2b hash of a token or a team code, each too long to guess: the only form the store
// keeps of it.
[[nodiscard]] QByteArray secretHash(const QString& text);
// Six random decimal digits.
[[nodiscard]] QString newResetCode();
// 20 random letters and digits (upper case, without the look-alikes 0 O 1 I): about 100 bits.
[[nodiscard]] QString newCode();
// Compares in time that does not depend on where the texts differ.
[[nodiscard]] bool sameSecret(const QByteArray& left, const QByteArray& right);

// Seals shared-account secrets with the server's key, which lives in a file of its own readable only by
// the server's user; the file is made on first use. The same key also keys the hashes of the codes that
// let someone in (invite and reset codes): a copy of the database alone then reverses none of them, not
// even a reset code's million possible values.
class SecretBox {
public:
    explicit SecretBox(const QString& keyFilePath);
    [[nodiscard]] QByteArray seal(const QString& secret) const;
    // Throws TeamCryptoError when the sealed bytes were not made with this key.
    [[nodiscard]] QString open(const QByteArray& sealed) const;
    // A BLAKE2b hash of the code keyed with a key derived from the server's.
    [[nodiscard]] QByteArray codeHash(const QString& code) const;

private:
    QByteArray key_;
    QByteArray codeKey_;
};

}  // namespace kaplo::teamserver
