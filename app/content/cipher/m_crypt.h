#pragma once

#include "support/errors.h"
#include "support/replaceable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Content text that cannot be deciphered: not Base64, not whole AES blocks, or a bad padding.
class ContentCipherError : public AppError
{
public:
    using AppError::AppError;
};

// The content cipher: an enciphered content file is Base64 text of AES-128-CBC cipher text with
// PKCS7 padding under one fixed key and one fixed initialisation vector (16 bytes each); it
// deciphers to UTF-8 JSON.
//
// The key and IV are settings: the build's values (CMake cache variables BP_CONTENT_KEY and
// BP_CONTENT_IV), which the environment variables of the same names override at run time. They
// are never logged. Every call starts from the fixed IV, so each file deciphers on its own; the
// object holds no cipher state between calls and may be used from several threads at once.
class MCrypt : public Replaceable<MCrypt>
{
public:
    // A cipher over the given key and IV. Each must be 16 printable ASCII characters; otherwise
    // a ContentCipherError is thrown.
    MCrypt(const QByteArray &key, const QByteArray &iv);

    // Deciphers Base64 text into text. Bytes that are not valid UTF-8 become U+FFFD; no error.
    QString decryptData(const QString &text) const;
    // The same, from the file's bytes to UTF-8 bytes (malformed sequences replaced by U+FFFD),
    // without a detour through QString for valid text.
    QByteArray decryptToUtf8(QByteArrayView base64) const;
    // The inverse, used by the content-pack tool: plain bytes to Base64 text of the cipher text.
    QByteArray encryptData(QByteArrayView plain) const;

    // Settings checked on load: 16 printable ASCII characters.
    static bool isValidSetting(const QByteArray &value);

private:
    friend Replaceable<MCrypt>;
    // The process-wide cipher, set up at first use from the settings above.
    static MCrypt &processDefault();

    QByteArray _key;
    QByteArray _iv;
};
