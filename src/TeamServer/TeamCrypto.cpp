#include "TeamCrypto.h"

#include <QFile>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kaplo::teamserver {

void initialiseCrypto()
{
    if (sodium_init() < 0)
        throw TeamCryptoError("libsodium could not start");
}

QByteArray hashPassword(const QString& password)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray hash(crypto_pwhash_STRBYTES, '\0');
    if (crypto_pwhash_str(hash.data(), utf8.constData(), static_cast<unsigned long long>(utf8.size()),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw TeamCryptoError("out of memory while hashing a password");
    hash.truncate(static_cast<qsizetype>(std::strlen(hash.constData())));
    return hash;
}

bool passwordMatches(const QByteArray& hash, const QString& password)
{
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(
               hash.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size()))
        == 0;
}

PasswordResult runPasswordWork(const PasswordWork& work)
{
    if (work.storedHash)
        return { passwordMatches(*work.storedHash, work.password), {} };
    return { true, hashPassword(work.password) };
}

QString newToken()
{
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    char text[sodium_base64_ENCODED_LEN(sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    return QString::fromLatin1(text);
}

namespace {

QByteArray blake2b(const QString& text, const QByteArray& key)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray hash(crypto_generichash_BYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(hash.data()), static_cast<size_t>(hash.size()),
        reinterpret_cast<const unsigned char*>(utf8.constData()),
        static_cast<unsigned long long>(utf8.size()), reinterpret_cast<const unsigned char*>(key.constData()),
        static_cast<size_t>(key.size()));
    return hash;
}

}  // namespace

QByteArray secretHash(const QString& text)
{
    return blake2b(text, {});
}

QString newResetCode()
{
    return QStringLiteral("%1").arg(randombytes_uniform(1'000'000), 6, 10, QLatin1Char('0'));
}

QString newCode()
{
    static constexpr char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString code;
    for (int index = 0; index < 20; ++index)
        code += QLatin1Char(alphabet[randombytes_uniform(sizeof alphabet - 1)]);
    return code;
}

bool sameSecret(const QByteArray& left, const QByteArray& right)
{
    return left.size() == right.size()
        && sodium_memcmp(left.constData(), right.constData(), static_cast<size_t>(left.size())) == 0;
}

namespace {

QByteArray readOrCreateKey(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // Made with its final mode in one step, so that no moment exists in which others could read it.
    const int created = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (created >= 0) {
        QByteArray key(crypto_secretbox_KEYBYTES, '\0');
        crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
        const bool written = ::write(created, key.constData(), static_cast<size_t>(key.size())) == key.size()
            && ::fsync(created) == 0;
        ::close(created);
        if (!written)
            throw TeamCryptoError("the secret key file could not be written: " + path.toStdString());
        return key;
    }
    if (errno != EEXIST)
        throw TeamCryptoError("the secret key file could not be made: " + path.toStdString());
    struct stat status { };
    if (::stat(native.constData(), &status) != 0 || (status.st_mode & 077) != 0)
        throw TeamCryptoError(
            "the secret key file may be read by others; make it mode 0600: " + path.toStdString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TeamCryptoError("the secret key file could not be read: " + path.toStdString());
    QByteArray key = file.readAll();
    if (key.size() != crypto_secretbox_KEYBYTES)
        throw TeamCryptoError("the secret key file is damaged: " + path.toStdString());
    return key;
}

}  // namespace

SecretBox::SecretBox(const QString& keyFilePath)
    : key_(readOrCreateKey(keyFilePath))
    , codeKey_(crypto_generichash_KEYBYTES, '\0')
{
    // A key of its own for the hashes, so that no use of one key can help an attack on the other.
    static_assert(crypto_secretbox_KEYBYTES == crypto_kdf_KEYBYTES);
    crypto_kdf_derive_from_key(reinterpret_cast<unsigned char*>(codeKey_.data()),
        static_cast<size_t>(codeKey_.size()), 1, "codehash",
        reinterpret_cast<const unsigned char*>(key_.constData()));
}

QByteArray SecretBox::codeHash(const QString& code) const
{
    return blake2b(code, codeKey_);
}

QByteArray SecretBox::seal(const QString& secret) const
{
    const QByteArray plain = secret.toUtf8();
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
        reinterpret_cast<const unsigned char*>(plain.constData()),
        static_cast<unsigned long long>(plain.size()), nonce,
        reinterpret_cast<const unsigned char*>(key_.constData()));
    return sealed;
}

QString SecretBox::open(const QByteArray& sealed) const
{
    if (sealed.size() < static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        throw TeamCryptoError("a sealed secret is too short");
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    const qsizetype cipherSize = sealed.size() - crypto_secretbox_NONCEBYTES;
    QByteArray plain(cipherSize - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
            nonce + crypto_secretbox_NONCEBYTES, static_cast<unsigned long long>(cipherSize), nonce,
            reinterpret_cast<const unsigned char*>(key_.constData()))
        != 0)
        throw TeamCryptoError("a sealed secret does not open with this server's key");
    return QString::fromUtf8(plain);
}

}  // namespace kaplo::teamserver
