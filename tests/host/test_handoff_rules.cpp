// The program's first step without Qt (HandOff) and the election (SingleInstance) follow the same
// rules: the same socket for a data root, the same links handed over and refused. Where HandOff is
// in doubt the election decides, so it may say "in doubt" but never the other answer; the cases a
// later start meets every day it must decide itself.
#include "handoff.h"
#include "single_instance.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <vector>

#include <unistd.h>

namespace {

// What HandOff says, in the words of the election: "yes", "no" or "in doubt".
QByteArray verdictName(HandOff::Verdict verdict)
{
    // There is no default case, so a compiler that checks enum switches can point out a verdict
    // added later. InDoubt shares the return after the switch.
    switch (verdict) {
    case HandOff::Verdict::Yes:
        return "yes";
    case HandOff::Verdict::No:
        return "no";
    case HandOff::Verdict::InDoubt:
        break;
    }
    return "in doubt";
}

// The view borrows the bytes, so the array must outlive it. The length is passed explicitly, which
// keeps a message with a NUL inside whole instead of cutting it there.
std::string_view viewOf(const QByteArray &bytes)
{
    return { bytes.constData(), size_t(bytes.size()) };
}

// Sets (or, for a null value, removes) environment variables and the working folder for the life
// of a case.
class ProcessState
{
public:
    // Puts the environment back first and then the working folder, also when a failed check leaves
    // the test function early.
    ~ProcessState()
    {
        // Goes backwards so that a variable set twice ends with its oldest saved value. Set from A
        // to B and then to C, it goes back to B and then to A.
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
        if (!_cwd.isEmpty())
            QDir::setCurrent(_cwd);
    }
    // The flag decides about removal, not the value: an empty value with set left true gives a
    // variable that exists and is empty. The cases for an empty and a missing data root depend on
    // that difference.
    void setEnv(const QByteArray &name, const QByteArray &value, bool set = true)
    {
        // Saves the state before changing it. nullopt means the variable was not set, which the
        // destructor must tell apart from one that was set but empty.
        _saved.emplace_back(name,
                            qEnvironmentVariableIsSet(name.constData()) ? std::optional(qgetenv(name.constData()))
                                                                        : std::nullopt);
        if (set)
            qputenv(name.constData(), value);
        else
            qunsetenv(name.constData());
    }
    void enter(const QString &folder)
    {
        // Just the first call remembers the folder, so after several calls the destructor still
        // returns to where the process began.
        if (_cwd.isEmpty())
            _cwd = QDir::currentPath();
        QDir::setCurrent(folder);
    }

private:
    // Kept in the order of the changes, one entry for each setEnv call, with repeated names
    // allowed.
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> _saved;
    // Empty as long as enter has not been called; the destructor then leaves the working folder
    // alone.
    QString _cwd;
};

}

// Qt Test runs each slot once for every row of the slot with the same name plus "_data", so the
// two names must change together. The "decided" column is the strict part: true makes an answer in
// doubt a failure, false allows it. Where HandOff does answer, it is compared with SingleInstance
// in both cases.
class TestHandoffRules : public QObject
{
    Q_OBJECT

private slots:
    void messagesAreJudgedAlike_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("decided"); // HandOff must answer itself
        const QByteArray base = "tutorella://exam/";
        QTest::newRow("show") << QByteArray("show") << true;
        QTest::newRow("link") << QByteArray("tutorella://exam/R1") << true;
        QTest::newRow("scheme in capitals") << QByteArray("TUTORELLA://exam/R1") << true;
        QTest::newRow("https with port, query and fragment")
            << QByteArray("HTTPS://127.0.0.1:8443/deeplink/exam/R3?a=1&b=%2F#top") << true;
        QTest::newRow("scheme only") << QByteArray("tutorella:") << true;
        QTest::newRow("no authority") << QByteArray("tutorella:exam/R") << true;
        QTest::newRow("empty host") << QByteArray("tutorella:///exam") << true;
        QTest::newRow("plain http") << QByteArray("http://127.0.0.1/deeplink/exam/R") << true;
        QTest::newRow("javascript") << QByteArray("javascript:alert(1)") << true;
        QTest::newRow("file") << QByteArray("file:///etc/passwd") << true;
        QTest::newRow("blank before the scheme") << QByteArray(" tutorella://exam/R") << true;
        QTest::newRow("empty") << QByteArray() << true;
        // The base has 17 bytes, so 4079 letters fill the message to exactly 4096 bytes. The next
        // row has one letter more, which puts the two rows on either side of the length limit.
        QTest::newRow("4096 bytes") << base + QByteArray(4096 - base.size(), 'a') << true;
        QTest::newRow("4097 bytes") << base + QByteArray(4097 - base.size(), 'a') << true;
        QTest::newRow("newline inside") << QByteArray("tutorella://exam/R\nshow") << true;
        QTest::newRow("newline at the end") << QByteArray("tutorella://exam/R\n") << true;
        // The size is given because a plain literal would end at the NUL: 17 bytes of base, then
        // "R", the NUL and "x" make 20.
        QTest::newRow("NUL inside") << QByteArray("tutorella://exam/R\0x", 20) << true;
        QTest::newRow("DEL") << QByteArray("tutorella://exam/R\x7f") << true;
        // The two bytes are the UTF-8 form of U+0085, a control character that a check of single
        // bytes below 0x20 does not see.
        QTest::newRow("C1 control") << QByteArray("tutorella://exam/R\xc2\x85") << true;
        QTest::newRow("invalid UTF-8") << QByteArray("tutorella://exam/\xff\xfe") << true;
        // 0xC0 0xAF would decode to "/" in a lax decoder, but UTF-8 forbids the longer form of a
        // character that fits one byte.
        QTest::newRow("overlong UTF-8 slash") << QByteArray("tutorella://exam/\xc0\xaf") << true;
        // These three bytes would decode to U+D800, half of a surrogate pair, which is not valid
        // in UTF-8.
        QTest::newRow("UTF-8 surrogate") << QByteArray("tutorella://exam/\xed\xa0\x80") << true;
        // 0xC3 announces a two-byte character and the message ends before its second byte, so a
        // decoder must check the length before it reads on.
        QTest::newRow("cut UTF-8 at the end") << QByteArray("tutorella://exam/\xc3") << true;
        QTest::newRow("letter beyond ASCII") << QByteArray("tutorella://exam/caf\xc3\xa9") << false;
        // The "c" is written as \x63 because a hex escape takes in every hex digit after it:
        // "\xbc" followed directly by "c" would be read as one longer escape.
        QTest::newRow("host beyond ASCII") << QByteArray("https://b\xc3\xbc\x63her.example/x") << false;
        QTest::newRow("space") << QByteArray("tutorella://exam/a b") << true;
        QTest::newRow("percent escapes") << QByteArray("tutorella://exam/%41%c3%a9%00%ff") << true;
        QTest::newRow("percent without digits") << QByteArray("tutorella://exam/%zz") << true;
        QTest::newRow("percent with one digit") << QByteArray("tutorella://exam/%4") << true;
        QTest::newRow("percent at the end") << QByteArray("tutorella://exam/%") << true;
        QTest::newRow("second fragment mark") << QByteArray("https://h/a#b#c") << true;
        QTest::newRow("brackets in the path") << QByteArray("https://h/[x]") << true;
        // 65535 is the largest number a 16-bit port can hold; the next row is one above it.
        QTest::newRow("largest port") << QByteArray("https://h:65535/") << true;
        QTest::newRow("port too large") << QByteArray("https://h:65536/") << true;
        QTest::newRow("empty port") << QByteArray("https://h:/") << true;
        QTest::newRow("port with a letter") << QByteArray("https://h:8o/") << true;
        QTest::newRow("label starting with a hyphen") << QByteArray("https://-a.example/") << true;
        QTest::newRow("label ending with a hyphen") << QByteArray("https://a-.example/") << true;
        QTest::newRow("empty label") << QByteArray("https://a..example/") << true;
        QTest::newRow("leading dot") << QByteArray("https://.example/") << true;
        QTest::newRow("final dot") << QByteArray("https://example./") << true;
        QTest::newRow("underscore in the host") << QByteArray("https://a_b.example/") << true;
        // DNS allows at most 63 bytes in a label, so this row and the next stand on either side of
        // that limit.
        QTest::newRow("63-letter label") << "https://" + QByteArray(63, 'a') + ".com/" << true;
        QTest::newRow("64-letter label") << "https://" + QByteArray(64, 'a') + ".com/" << true;
        // From here to the end, the hosts take more of the URL rules to judge, so HandOff may
        // leave them to the election. Should it answer, the answer must still match.
        QTest::newRow("user information") << QByteArray("https://user:pass@h/") << false;
        QTest::newRow("IPv6 address") << QByteArray("https://[::1]/") << false;
        QTest::newRow("punycode label") << QByteArray("https://xn--bcher-kva.example/") << false;
        QTest::newRow("number past 255") << QByteArray("https://999.1.1.1/") << false;
        QTest::newRow("two-part number") << QByteArray("https://127.1/") << false;
    }

    void messagesAreJudgedAlike()
    {
        QFETCH(QByteArray, message);
        QFETCH(bool, decided);
        const bool accepted = SingleInstance::isAcceptableMessage(message);
        const HandOff::Verdict verdict = HandOff::messageVerdict(viewOf(message));
        // The expected word is "yes" or "no", so for a decided row "in doubt" fails as well as the
        // wrong answer. The other branch compares only when HandOff has answered.
        if (decided)
            QCOMPARE(verdictName(verdict), QByteArray(accepted ? "yes" : "no"));
        else if (verdict != HandOff::Verdict::InDoubt)
            QCOMPARE(verdictName(verdict), QByteArray(accepted ? "yes" : "no"));
        // As a program argument "show" is no link; everything else is judged as a message.
        const bool link = SingleInstance::isLinkArgument(message);
        // Doubt is allowed here even in rows marked as decided: the column speaks of the message
        // verdict alone.
        const HandOff::Verdict linkVerdict = HandOff::linkArgumentVerdict(viewOf(message));
        if (linkVerdict != HandOff::Verdict::InDoubt)
            QCOMPARE(verdictName(linkVerdict), QByteArray(link ? "yes" : "no"));
    }

    // Every ASCII character in each part of a link: wherever HandOff answers, the election agrees.
    // The parts without a host HandOff decides for every character.
    void everyAsciiCharacterInEachPart_data()
    {
        QTest::addColumn<QByteArray>("pattern"); // "@@" stands for the character
        QTest::addColumn<bool>("decided");
        QTest::newRow("path") << QByteArray("tutorella://exam/R@@1") << true;
        QTest::newRow("path without authority") << QByteArray("tutorella:@@x") << true;
        QTest::newRow("query") << QByteArray("https://h/p?q=@@") << true;
        QTest::newRow("fragment") << QByteArray("https://h/p#@@") << true;
        QTest::newRow("host") << QByteArray("https://h@@o.st/p") << false;
        QTest::newRow("host alone") << QByteArray("tutorella://@@/x") << false;
        QTest::newRow("host's end") << QByteArray("tutorella://e@@") << false;
        QTest::newRow("port") << QByteArray("https://a.b:@@/") << false;
        QTest::newRow("user information") << QByteArray("https://u@@@h/") << false;
    }

    void everyAsciiCharacterInEachPart()
    {
        QFETCH(QByteArray, pattern);
        QFETCH(bool, decided);
        // Covers the control characters and DEL too; bytes from 128 up are left to the rows of
        // messagesAreJudgedAlike.
        for (int c = 0; c < 128; ++c) {
            QByteArray message = pattern;
            // Built from a count and a character so that 0 gives an array of one NUL byte, not an
            // empty one.
            message.replace("@@", QByteArray(1, char(c)));
            const bool accepted = SingleInstance::isAcceptableMessage(message);
            const HandOff::Verdict verdict = HandOff::messageVerdict(viewOf(message));
            // Percent encoding keeps the failure text readable and whole: a raw NUL would end the
            // C string early. The marks that divide a link are left as they are.
            const QByteArray where = "character " + QByteArray::number(c) + " in " + message.toPercentEncoding(":/?#@");
            if (decided)
                QVERIFY2(verdict != HandOff::Verdict::InDoubt, where.constData());
            if (verdict != HandOff::Verdict::InDoubt)
                QVERIFY2(verdictName(verdict) == (accepted ? "yes" : "no"), where.constData());
        }
    }

    void linkOfStartsAlike_data()
    {
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<bool>("decided");
        QTest::newRow("none") << QList<QByteArray> {} << true;
        QTest::newRow("link") << QList<QByteArray> { "tutorella://exam/R2" } << true;
        QTest::newRow("https link after a server option")
            << QList<QByteArray> { "--main-server", "https://127.0.0.1:9/", "https://127.0.0.1/deeplink/exam/R3" }
            << true;
        QTest::newRow("option value only") << QList<QByteArray> { "--content-server", "https://127.0.0.1:9/" } << true;
        QTest::newRow("screenshot path that looks like a link")
            << QList<QByteArray> { "--screenshot", "tutorella://a", "--screenshot-delay", "0", "tutorella://b" }
            << true;
        // The option comes last, so in the place of its value argv holds only the closing null
        // pointer, which a scan must not read as text.
        QTest::newRow("option without its value") << QList<QByteArray> { "--screenshot" } << true;
        QTest::newRow("show is no link") << QList<QByteArray> { "show", "tutorella://exam/R4" } << true;
        QTest::newRow("refused arguments before the link")
            << QList<QByteArray> { "file:///etc/passwd", "http://h/", "tutorella://exam/R\x7f", "tutorella://exam/R5" }
            << true;
        QTest::newRow("first of two links") << QList<QByteArray> { "tutorella://exam/A", "tutorella://exam/B" } << true;
        QTest::newRow("link beyond ASCII") << QList<QByteArray> { "tutorella://exam/caf\xc3\xa9" } << false;
        // The 17 bytes before the letters bring this argument to 4113 bytes.
        QTest::newRow("over 4096 bytes") << QList<QByteArray> { "tutorella://exam/" + QByteArray(4096, 'x') } << true;
    }

    void linkOfStartsAlike()
    {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(bool, decided);
        QByteArray program("brightpath_utme");
        std::vector<char *> argv { program.data() };
        // Taken by reference, so the pointers lead into the arrays of the list itself. The list
        // must not change or go away while argv is in use.
        for (QByteArray &argument : arguments)
            argv.push_back(argument.data());
        // Like the argv of main, the array ends with a null pointer that argc does not count: one
        // argument gives three entries and an argc of 2.
        argv.push_back(nullptr);
        const int argc = int(argv.size()) - 1;
        const QByteArray expected = SingleInstance::linkOf(argc, argv.data());
        const std::optional<std::string> plain = HandOff::linkOf(argc, argv.data());
        // Reads as "decided implies a value". An empty optional means doubt, so a start without
        // any link needs a value too, one equal to what the election returns.
        QCOMPARE(plain.has_value() || !decided, true);
        if (plain)
            QCOMPARE(QByteArray::fromStdString(*plain), expected);
    }

    void socketPathsAgree_data()
    {
        QTest::addColumn<QByteArray>("dataRoot");
        QTest::addColumn<bool>("rootSet");
        QTest::addColumn<QByteArray>("home");    // "~" stands for the case's folder
        QTest::addColumn<QByteArray>("runtime"); // "private", "open", "none", "too long"
        QTest::addColumn<bool>("decided");
        QTest::newRow("absolute") << QByteArray("~/root") << true << QByteArray("~") << QByteArray("private") << true;
        QTest::newRow("missing data root: the home folder")
            << QByteArray() << false << QByteArray("~") << QByteArray("private") << true;
        QTest::newRow("empty data root") << QByteArray("") << true << QByteArray("~/h//x/") << QByteArray("private")
                                         << true;
        QTest::newRow("blank data root") << QByteArray(" \t ") << true << QByteArray("~") << QByteArray("private")
                                         << true;
        QTest::newRow("empty home: the root folder")
            << QByteArray() << false << QByteArray("") << QByteArray("private") << true;
        // Relative roots depend on the working folder, which socketPathsAgree moves to the case's
        // folder before it asks either side.
        QTest::newRow("relative") << QByteArray("root") << true << QByteArray("~") << QByteArray("private") << true;
        QTest::newRow("current folder") << QByteArray(".") << true << QByteArray("~") << QByteArray("private") << true;
        QTest::newRow("dots and doubled slashes")
            << QByteArray("./a/../b//c/./") << true << QByteArray("~") << QByteArray("private") << true;
        QTest::newRow("blanks around") << QByteArray("  ~/spaced root \t\n") << true << QByteArray("~")
                                       << QByteArray("private") << true;
        // A no-break space (U+00A0) stands in front, an em space (U+2003) and an ideographic space
        // (U+3000) behind. Trimming that knows only ASCII blanks would keep them and come to
        // another root.
        QTest::newRow("Unicode spaces around") << QByteArray("\xc2\xa0~/nbsp\xe2\x80\x83\xe3\x80\x80") << true
                                               << QByteArray("~") << QByteArray("private") << true;
        QTest::newRow("odd characters") << QByteArray("~/a b/caf\xc3\xa9/\xe4\xb8\xad\xe6\x96\x87/$x;'\"*?[]#%\\")
                                        << true << QByteArray("~") << QByteArray("private") << true;
        QTest::newRow("long path") << "~/" + QByteArray(300, 'q') << true << QByteArray("~") << QByteArray("private")
                                   << true;
        QTest::newRow("root folder") << QByteArray("/") << true << QByteArray("~") << QByteArray("private") << true;
        QTest::newRow("above the root") << QByteArray("/a/../..") << true << QByteArray("~") << QByteArray("private")
                                        << false;
        // To Qt a path starting with ":/" names a resource, while to the system it is an ordinary
        // relative path.
        QTest::newRow("resource path") << QByteArray(":/root") << true << QByteArray("~") << QByteArray("private")
                                       << false;
        QTest::newRow("invalid UTF-8") << QByteArray("~/bad\xff") << true << QByteArray("~") << QByteArray("private")
                                       << false;
        QTest::newRow("cache folder") << QByteArray("~/root") << true << QByteArray("~/home") << QByteArray("none")
                                      << true;
        QTest::newRow("runtime folder open to others")
            << QByteArray("~/root") << true << QByteArray("~/home") << QByteArray("open") << true;
        QTest::newRow("runtime folder too long")
            << QByteArray("~/root") << true << QByteArray("~") << QByteArray("too long") << true;
    }

    void socketPathsAgree()
    {
        QFETCH(QByteArray, dataRoot);
        QFETCH(bool, rootSet);
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, runtime);
        QFETCH(bool, decided);
        QTemporaryDir dir;
        const QByteArray base = QFile::encodeName(dir.path());
        dataRoot.replace("~", base);
        home.replace("~", base);
        // An empty home names no folder to make, so the case's folder, which exists already, is
        // used and the check still passes.
        QVERIFY(QDir().mkpath(QFile::decodeName(home.isEmpty() ? base : home)));
        QByteArray runtimeFolder = base + "/run";
        if (runtime == "too long")
            runtimeFolder = base + "/" + QByteArray(120, 'r');
        QVERIFY(QDir().mkpath(QFile::decodeName(runtimeFolder)));
        // The hex digits are Qt's permission groups with the owner first: 0x7777 opens the folder
        // to everybody, 0x7000 gives mode 0700. They are set explicitly because the mode mkpath
        // leaves depends on the umask.
        QVERIFY(QFile::setPermissions(QFile::decodeName(runtimeFolder),
                                      runtime == "open" ? QFile::Permissions(0x7777) : QFile::Permissions(0x7000)));

        // Declared after the temporary folder and so destroyed before it: the process leaves the
        // folder before it is removed.
        ProcessState state;
        state.setEnv("BP_DATA_ROOT", dataRoot, rootSet);
        // Neither side takes the home or runtime folder as an argument, so both are set in the
        // environment of the process.
        state.setEnv("HOME", home);
        state.setEnv("XDG_RUNTIME_DIR", runtimeFolder, runtime != "none");
        state.enter(dir.path());

        // HandOff makes no folder: before the election has made the cache folder, no instance can
        // listen in it.
        const std::optional<std::string> before = HandOff::socketPathFor(rootSet ? dataRoot.constData() : nullptr);
        SingleInstance::Paths paths;
        QString error;
        // The election gets the variable as read back from the environment, HandOff a pointer that
        // is null when it is not set. An empty root therefore reaches HandOff as "", not as null.
        const bool found = SingleInstance::pathsFor(qgetenv("BP_DATA_ROOT"), &paths, &error);
        // Asked again because pathsFor may have made the cache folder in between. Without this
        // order the "none" and "open" rows, both decided, would have no value to compare.
        const std::optional<std::string> plain = HandOff::socketPathFor(rootSet ? dataRoot.constData() : nullptr);
        if (!found) {
            // Where the election finds no place for the socket, HandOff must not name one,
            // whatever the row says about deciding. The message tests the optional itself, since
            // an empty one has no text to show.
            QVERIFY2(!plain, plain ? plain->c_str() : "");
            return;
        }
        // These two rows fall back to the cache folder, which does not exist yet at the first
        // question. In the other rows an early answer is optional, but it must already be the
        // election's path.
        if (runtime == "none" || runtime == "open")
            QVERIFY(!before);
        else if (before)
            QCOMPARE(QByteArray::fromStdString(*before), paths.socket);
        QCOMPARE(plain.has_value() || !decided, true);
        if (plain)
            QCOMPARE(QByteArray::fromStdString(*plain), paths.socket);
    }
};

BP_TEST_APPLESS_MAIN(TestHandoffRules)
#include "test_handoff_rules.moc"
