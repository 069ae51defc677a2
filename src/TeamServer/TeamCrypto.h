#pragma once

#include <QByteArray>
#include <QString>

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

// 256 random bits as unpadded base64url text: the bearer token a client holds.
[[nodiscard]] QString newToken();
// A keyed-free BLAKE2b hash of a token or code, the only form the store keeps of it.
[[nodiscard]] QByteArray secretHash(const QString& text);
// Six random decimal digits.
[[nodiscard]] QString newResetCode();
// 20 random letters and digits (upper case, without the look-alikes 0 O 1 I): about 100 bits.
[[nodiscard]] QString newCode();
// Compares in time that does not depend on where the texts differ.
[[nodiscard]] bool sameSecret(const QByteArray& left, const QByteArray& right);

// Seals shared-account secrets with the server's key, which lives in a file of its own readable only by
// the server's user; the file is made on first use.
class SecretBox {
public:
    explicit SecretBox(const QString& keyFilePath);
    [[nodiscard]] QByteArray seal(const QString& secret) const;
    // Throws TeamCryptoError when the sealed bytes were not made with this key.
    [[nodiscard]] QString open(const QByteArray& sealed) const;

private:
    QByteArray key_;
};

}  // namespace kaplo::teamserver
