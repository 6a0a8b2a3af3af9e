// The content cipher against vectors made with the openssl command line, key "TestKey-0123456!"
// and IV "iv:fixed-vector.":
//   key=$(printf 'TestKey-0123456!' | xxd -p); iv=$(printf 'iv:fixed-vector.' | xxd -p)
//   printf '<plain>' | openssl enc -aes-128-cbc -K $key -iv $iv -base64 -A
// (the wrong-key vector under key "OtherKey-abcdefg"; the bad-padding one with -nopad).
#include "log_capture.h"
#include "content/cipher/m_crypt.h"
#include "content/readers/content_files.h"
#include "test_registry.h"

#include <QtTest>

namespace {
const QByteArray testKey = "TestKey-0123456!";
const QByteArray testIv = "iv:fixed-vector.";
} // namespace

class TestMCrypt : public QObject
{
    Q_OBJECT

private slots:
    void deciphers_data();
    void deciphers();
    void rejects_data();
    void rejects();
    void rejectsDamagedText_data();
    void rejectsDamagedText();
    void sameTextTwiceGivesSameResult();
    void roundTripsThroughEncrypt();
    void rejectsBadSettings_data();
    void rejectsBadSettings();
    void undecipherableFileReadsAsAbsentAndIsLoggedByPath();
};

void TestMCrypt::deciphers_data()
{
    QTest::addColumn<QString>("cipherText");
    QTest::addColumn<QString>("plain");
    QTest::newRow("json with non-ASCII text") << "v0kjCgL5t2rOJY4Rs/tAbEbGOqjEQfqT6euv4jPy08kYblI2aOxbjPKK3GGsF7dm"
                                              << QString::fromUtf8("[{\"id\":1,\"title\":\"Ọ̀rọ̀ è\"}]");
    QTest::newRow("exactly one block of plain text (a whole padding block)")
        << "laxaAftjx+fPbkZrhgS1ZevNRsgWR3ZUFwZe/3Ub5TU="
        << "exactly16bytes!!";
    QTest::newRow("malformed UTF-8 byte becomes U+FFFD") << "OBAGf4vWn0ybVfVIn3V9ew==" << QStringLiteral("ab\uFFFDcd");
}

void TestMCrypt::deciphers()
{
    QFETCH(QString, cipherText);
    QFETCH(QString, plain);
    const MCrypt cipher(testKey, testIv);
    QCOMPARE(cipher.decryptData(cipherText), plain);
    QCOMPARE(cipher.decryptToUtf8(cipherText.toLatin1()), plain.toUtf8());
}

void TestMCrypt::rejects_data()
{
    QTest::addColumn<QString>("cipherText");
    QTest::newRow("characters outside the Base64 alphabet") << "OBAGf4vWn0yb*fVIn3V9ew==";
    QTest::newRow("Base64 length not a multiple of 4") << "OBAGf4vWn0ybVfVIn3V9ew=";
    QTest::newRow("trailing line break") << "OBAGf4vWn0ybVfVIn3V9ew==\n";
    QTest::newRow("cipher text of 20 bytes, not whole blocks") << "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    QTest::newRow("enciphered under another key") << "yC1DrpnR0zETnkTod1XJLA==";
    QTest::newRow("final block without valid padding") << "FRsrRrRBlGWpqQQVkksOPw==";
    QTest::newRow("empty text") << "";
    QTest::newRow("non-Latin text") << QString::fromUtf8("ÀÁÂÃ");
}

void TestMCrypt::rejects()
{
    QFETCH(QString, cipherText);
    const MCrypt cipher(testKey, testIv);
    QVERIFY_THROWS_EXCEPTION(ContentCipherError, cipher.decryptData(cipherText));
}

// A valid file damaged the ways a broken copy or transfer damages it. Each damage sits in the
// first block or after the end, so the last block and its padding stay valid: only a strict
// reading of the Base64 text finds it.
void TestMCrypt::rejectsDamagedText_data()
{
    QTest::addColumn<int>("plainSize");     // 60 bytes: Base64 text ending in "=="; 40: without padding
    QTest::addColumn<int>("at");            // index of the replaced character, -1 for none
    QTest::addColumn<QByteArray>("with");   // its replacement
    QTest::addColumn<QByteArray>("suffix"); // appended to the text
    QTest::newRow("\"=\" inside the text") << 60 << 5 << QByteArray("=") << QByteArray();
    QTest::newRow("\"==\" inside the text") << 60 << 4 << QByteArray("==") << QByteArray();
    QTest::newRow("padding group in the middle") << 60 << 4 << QByteArray("A===") << QByteArray();
    QTest::newRow("\"=\" inside an unpadded text") << 40 << 9 << QByteArray("=") << QByteArray();
    QTest::newRow("\"-\" inside the text") << 60 << 6 << QByteArray("-") << QByteArray();
    QTest::newRow("URL-safe \"_\" inside the text") << 60 << 7 << QByteArray("_") << QByteArray();
    QTest::newRow("NUL inside the text") << 60 << 3 << QByteArray("\0", 1) << QByteArray();
    QTest::newRow("space inside the text") << 60 << 2 << QByteArray(" ") << QByteArray();
    QTest::newRow("trailing dashes") << 60 << -1 << QByteArray() << QByteArray("----");
    QTest::newRow("trailing dashes after an unpadded text") << 40 << -1 << QByteArray() << QByteArray("----");
    QTest::newRow("trailing padding group") << 60 << -1 << QByteArray() << QByteArray("====");
    QTest::newRow("three padding characters") << 60 << -1 << QByteArray() << QByteArray("A===");
    QTest::newRow("a second text after the padding") << 60 << -1 << QByteArray() << QByteArray("QUJD");
    QTest::newRow("trailing line breaks") << 60 << -1 << QByteArray() << QByteArray("\r\n\r\n");
}

void TestMCrypt::rejectsDamagedText()
{
    QFETCH(int, plainSize);
    QFETCH(int, at);
    QFETCH(QByteArray, with);
    QFETCH(QByteArray, suffix);
    const MCrypt cipher(testKey, testIv);
    // 60 bytes of plain text: four cipher blocks, Base64 text ending in "=="; 40 bytes: three
    // blocks, Base64 text without padding.
    const QByteArray plain =
        QByteArray("[{\"id\":1,\"title\":\"a title\",\"no\":12345}]").leftJustified(plainSize, ' ');
    QByteArray text = cipher.encryptData(plain);
    QCOMPARE(text.endsWith("=="), plainSize == 60);
    QCOMPARE(cipher.decryptToUtf8(text), plain);
    if (at >= 0)
        text.replace(at, with.size(), with);
    text.append(suffix);
    QVERIFY_THROWS_EXCEPTION(ContentCipherError, cipher.decryptToUtf8(text));
    QVERIFY_THROWS_EXCEPTION(ContentCipherError, cipher.decryptData(QString::fromLatin1(text)));
}

void TestMCrypt::sameTextTwiceGivesSameResult()
{
    const MCrypt cipher(testKey, testIv);
    const QString text = QStringLiteral("v0kjCgL5t2rOJY4Rs/tAbEbGOqjEQfqT6euv4jPy08kYblI2aOxbjPKK3GGsF7dm");
    const QString first = cipher.decryptData(text);
    QCOMPARE(cipher.decryptData(text), first);
    QVERIFY(first.startsWith(QLatin1String("[{\"id\":1")));
}

void TestMCrypt::roundTripsThroughEncrypt()
{
    const MCrypt cipher(testKey, testIv);
    const QByteArray plain = QStringLiteral("{\"course_code\":\"Chemistry — H₂O\"}").toUtf8();
    const QByteArray enciphered = cipher.encryptData(plain);
    QCOMPARE(cipher.decryptToUtf8(enciphered), plain);
    // The same bytes as the openssl command line gives.
    QCOMPARE(cipher.encryptData("exactly16bytes!!"), QByteArray("laxaAftjx+fPbkZrhgS1ZevNRsgWR3ZUFwZe/3Ub5TU="));
}

void TestMCrypt::rejectsBadSettings_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("iv");
    QTest::newRow("short key") << QByteArray("short") << testIv;
    QTest::newRow("long iv") << testKey << QByteArray("iv:fixed-vector.X");
    QTest::newRow("control character") << QByteArray("TestKey-0123456\n") << testIv;
}

void TestMCrypt::rejectsBadSettings()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, iv);
    QVERIFY_THROWS_EXCEPTION(ContentCipherError, MCrypt(key, iv));
}

// A content file that does not decipher reads as absent; the log names the file, never the key.
void TestMCrypt::undecipherableFileReadsAsAbsentAndIsLoggedByPath()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("1.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("QUJD"); // Base64 of 3 bytes: not a whole cipher block
    file.close();

    const LogCapture log;
    QVERIFY(!ContentFiles::load(path, true).has_value());
    QCOMPARE(log.messages().size(), 1);
    QVERIFY2(log.messages().front().contains(path), qPrintable(log.messages().front()));
    const QByteArray key =
        qEnvironmentVariableIsSet("BP_CONTENT_KEY") ? qgetenv("BP_CONTENT_KEY") : QByteArray(BP_TEST_CONTENT_KEY);
    QVERIFY(!log.messages().front().contains(QString::fromLatin1(key)));
}

BP_TEST_GUILESS_MAIN(TestMCrypt)
#include "test_m_crypt.moc"
