/*
 * Converts between Base64 cipher text and plain bytes using OpenSSL's EVP functions, bound from
 * libcrypto at run time. Deciphering goes through fixed stages: strict Base64 check, decoding,
 * block length check, deciphering with padding check, then repair of malformed UTF-8;
 * encryptData() goes the other way. decryptData() only wraps decryptToUtf8() for QString callers.
 * The key and IV are checked in the constructor and only read afterwards, and each call makes its
 * own cipher context. A stage that fails throws ContentCipherError, so no partial text is
 * returned.
 */
#include "m_crypt.h"

#include "content_cipher_config.h"
#include "content/content_log.h"
#include "support/lazy_library.h"

#include <QtGlobal>

#include <array>
#include <memory>
#include <openssl/evp.h>
#include <string_view>

namespace {

// The functions of libcrypto the cipher calls, opened at its first use.
struct Crypto
{
    // Stays first: members are initialised in order of declaration, and each symbol below is given
    // this library.
    LazyLibrary library { BP_LIBCRYPTO_SONAME };
    BP_LAZY_SYMBOL(library, EVP_CIPHER_CTX_new);
    BP_LAZY_SYMBOL(library, EVP_CIPHER_CTX_free);
    BP_LAZY_SYMBOL(library, EVP_aes_128_cbc);
    BP_LAZY_SYMBOL(library, EVP_DecryptInit_ex);
    BP_LAZY_SYMBOL(library, EVP_DecryptUpdate);
    BP_LAZY_SYMBOL(library, EVP_DecryptFinal_ex);
    BP_LAZY_SYMBOL(library, EVP_EncryptInit_ex);
    BP_LAZY_SYMBOL(library, EVP_EncryptUpdate);
    BP_LAZY_SYMBOL(library, EVP_EncryptFinal_ex);
    BP_LAZY_SYMBOL(library, EVP_DecodeBlock);
    BP_LAZY_SYMBOL(library, EVP_EncodeBlock);
};

const Crypto &crypto()
{
    // Built once on the first call; C++ makes that initialisation thread-safe.
    static const Crypto functions;
    return functions;
}

struct CipherContextDeleter
{
    // Frees the context on every way out of a function, including the throws between set-up and
    // the final block.
    void operator()(EVP_CIPHER_CTX *context) const { crypto().EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// The run-time override when it is a valid setting, else the build's value. An invalid override
// is reported by name only.
QByteArray setting(const char *variable, const char *buildHex)
{
    // A variable that is set but empty is an invalid override too: its length is 0, so the warning
    // is logged and the build's value is used.
    if (qEnvironmentVariableIsSet(variable)) {
        const QByteArray value = qgetenv(variable);
        if (MCrypt::isValidSetting(value))
            return value;
        qCWarning(lcContent, "%s is not 16 printable ASCII characters; the build's value is used", variable);
    }
    // Two hex digits make one byte, so 32 digits give the 16 needed. The result is not checked
    // here; the MCrypt constructor rejects a wrong one.
    return QByteArray::fromHex(buildHex);
}

// Padded Base64 of the RFC 4648 alphabet: a length that is a multiple of 4, no character outside
// the alphabet, and "=" only as the last one or two characters.
bool isStrictBase64(QByteArrayView text)
{
    static const auto alphabet = [] {
        std::array<bool, 256> table {};
        // Indexed through unsigned char, because a plain char above 0x7F may be negative and would
        // fall outside the table.
        for (const char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"))
            table[static_cast<unsigned char>(c)] = true;
        return table;
    }();
    const qsizetype size = text.size();
    // Empty text passes this function; decryptToUtf8() rejects it later as having no blocks.
    if (size % 4 != 0)
        return false;
    qsizetype padding = 0;
    // At most two trailing "=" count as padding. In "T===" the padding is 2, so the loop still
    // meets the "=" at index 1, which is not in the alphabet, and the text fails.
    if (size > 0 && text[size - 1] == '=')
        padding = size > 1 && text[size - 2] == '=' ? 2 : 1;
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    for (qsizetype i = 0; i < size - padding; ++i) {
        if (!alphabet[bytes[i]])
            return false;
    }
    return true;
}

} // namespace

MCrypt &MCrypt::processDefault()
{
    // The environment is read once, at the first call that succeeds; later changes have no effect.
    // If the constructor throws, the static stays unset and the next call tries again.
    static MCrypt cipher(setting("BP_CONTENT_KEY", BP_CONTENT_KEY_HEX), setting("BP_CONTENT_IV", BP_CONTENT_IV_HEX));
    return cipher;
}

bool MCrypt::isValidSetting(const QByteArray &value)
{
    if (value.size() != 16)
        return false;
    for (const char c : value) {
        // Bytes from 0x80 up fail whether char is signed or not: as negative values they are below
        // 0x20, otherwise they are above 0x7E.
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

MCrypt::MCrypt(const QByteArray &key, const QByteArray &iv)
    : _key(key)
    , _iv(iv)
{
    // EVP takes the key and IV as bare pointers without a length and reads 16 bytes from each, so
    // a shorter value must not get past this point.
    if (!isValidSetting(key) || !isValidSetting(iv))
        throw ContentCipherError(
            QStringLiteral("The content cipher needs a key and an IV of 16 printable ASCII characters"));
}

QString MCrypt::decryptData(const QString &text) const
{
    return QString::fromUtf8(decryptToUtf8(text.toLatin1()));
}

QByteArray MCrypt::decryptToUtf8(QByteArrayView base64) const
{
    // Base64 (RFC 4648, padded), checked strictly first: OpenSSL's block decoder reads "=" anywhere
    // as zero bits and drops trailing "-", so a damaged file would decipher to garbage.
    if (!isStrictBase64(base64))
        throw ContentCipherError(QStringLiteral("Content text is not Base64"));
    // Four characters hold three bytes: 24 characters need 18 bytes.
    QByteArray cipherText(base64.size() / 4 * 3, Qt::Uninitialized);
    if (!base64.isEmpty()) {
        const int decoded =
            crypto().EVP_DecodeBlock(reinterpret_cast<unsigned char *>(cipherText.data()),
                                     reinterpret_cast<const unsigned char *>(base64.data()), int(base64.size()));
        if (decoded < 0)
            throw ContentCipherError(QStringLiteral("Content text is not Base64"));
        int padding = 0;
        if (base64.endsWith('='))
            padding = base64.endsWith("==") ? 2 : 1;
        // EVP_DecodeBlock counts the padding as zero bytes, which must be cut off: 24 characters
        // ending in "==" decode to 18, less 2 is 16, one whole block.
        cipherText.truncate(decoded - padding);
    }
    // Empty cipher text is an error because PKCS7 adds at least one byte, so even empty content
    // enciphers to a full block.
    if (cipherText.isEmpty() || cipherText.size() % 16 != 0)
        throw ContentCipherError(QStringLiteral("Content cipher text is not a whole number of 16-byte blocks"));

    CipherContext context(crypto().EVP_CIPHER_CTX_new());
    if (!context)
        throw ContentCipherError(QStringLiteral("The content cipher could not be set up"));
    const auto *key = reinterpret_cast<const unsigned char *>(_key.constData());
    const auto *iv = reinterpret_cast<const unsigned char *>(_iv.constData());
    if (crypto().EVP_DecryptInit_ex(context.get(), crypto().EVP_aes_128_cbc(), nullptr, key, iv) != 1)
        throw ContentCipherError(QStringLiteral("The content cipher could not be set up"));

    // One block more than the input, the room EVP_DecryptUpdate may need for its output.
    QByteArray plain(cipherText.size() + 16, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(plain.data());
    int written = 0;
    int last = 0;
    if (crypto().EVP_DecryptUpdate(context.get(), out, &written,
                                   reinterpret_cast<const unsigned char *>(cipherText.constData()),
                                   int(cipherText.size()))
        != 1)
        throw ContentCipherError(QStringLiteral("Content cipher text could not be deciphered"));
    // The last block is held back until its padding has been checked here, and is written after
    // the earlier output. For 5 bytes of content in one block, written is 0 and last is 5.
    if (crypto().EVP_DecryptFinal_ex(context.get(), out + written, &last) != 1)
        throw ContentCipherError(QStringLiteral("Content cipher text has a bad padding (another key?)"));
    plain.truncate(written + last);

    if (QByteArrayView(plain).isValidUtf8())
        return plain;
    return QString::fromUtf8(plain).toUtf8();
}

QByteArray MCrypt::encryptData(QByteArrayView plain) const
{
    CipherContext context(crypto().EVP_CIPHER_CTX_new());
    const auto *key = reinterpret_cast<const unsigned char *>(_key.constData());
    const auto *iv = reinterpret_cast<const unsigned char *>(_iv.constData());
    if (!context || crypto().EVP_EncryptInit_ex(context.get(), crypto().EVP_aes_128_cbc(), nullptr, key, iv) != 1)
        throw ContentCipherError(QStringLiteral("The content cipher could not be set up"));
    // The padding adds 1 to 16 bytes, so this is always enough: 5 bytes become 16, and 16 become
    // 32.
    QByteArray cipherText(plain.size() + 16, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(cipherText.data());
    int written = 0;
    int last = 0;
    if (crypto().EVP_EncryptUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char *>(plain.data()),
                                   int(plain.size()))
            != 1
        || crypto().EVP_EncryptFinal_ex(context.get(), out + written, &last) != 1)
        throw ContentCipherError(QStringLiteral("Content could not be enciphered"));
    cipherText.truncate(written + last);

    // Each started group of three bytes gives four characters: 16 bytes make 4 * (18 / 3) = 24.
    // EVP_EncodeBlock also writes a closing zero, which lands on the terminator byte QByteArray
    // keeps after its data.
    QByteArray base64(4 * ((cipherText.size() + 2) / 3), Qt::Uninitialized);
    const int length = crypto().EVP_EncodeBlock(reinterpret_cast<unsigned char *>(base64.data()),
                                                reinterpret_cast<const unsigned char *>(cipherText.constData()),
                                                int(cipherText.size()));
    base64.truncate(length);
    return base64;
}
