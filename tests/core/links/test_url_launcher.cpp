/*
 * Sends links through the launcher and the desktop opener without starting a real browser or mail
 * program. Table rows go through UrlLauncherAll while a RecordingLinkOpener stands, and what it
 * recorded is compared with the expected link. The last test goes through LinkOpener itself: a
 * shell script named xdg-open is put first in PATH and writes down the link and the environment it
 * was given. That test changes variables of the whole process, so it puts them back on its way
 * out.
 */
#include "recording_link_opener.h"
#include "core/links/url_launcher.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

class TestUrlLauncher : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs opensOnlySafeLinks() once for each row. A row streams its values in the order
    // of the columns, and plain literals arrive as QString.
    void opensOnlySafeLinks_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected"); // empty: nothing opens

        const QString chat = QStringLiteral("https://chat.messenger.example/");
        // The blank and the hyphen go, which leaves 08031234567; then the leading 0 gives way to
        // +234, which makes +2348031234567.
        QTest::newRow("messenger, leading 0, blank and hyphen") << "whatsapp"
                                                                << "0803 123-4567"
                                                                << "" << chat + "+2348031234567?text=";
        // A number that already begins with 234 gains only the plus sign, not a second 234.
        QTest::newRow("messenger, begins with 234") << "whatsapp"
                                                    << "2348031234567"
                                                    << "" << chat + "+2348031234567?text=";
        // With a leading plus the country code stays as given: only the blanks and the hyphen are
        // removed.
        QTest::newRow("messenger, international form kept") << "whatsapp"
                                                            << "+44 20-7946 0018"
                                                            << "" << chat + "+442079460018?text=";
        QTest::newRow("messenger, message with blanks")
            << "whatsapp"
            << "08031234567"
            << "Hello Bright Path" << chat + "+2348031234567?text=Hello%20Bright%20Path";
        QTest::newRow("messenger, message with delimiters stays a link") << "whatsapp"
                                                                         << "08031234567"
                                                                         << "A&B" << chat + "+2348031234567?text=A&B";
        // Only the address is passed, yet the subject and body keys still appear, with empty
        // values.
        QTest::newRow("mailto") << "email"
                                << "help@brightpath.example"
                                << ""
                                << "mailto:help@brightpath.example?subject=&body=";
        // The %26 must stay encoded: as a bare & it would end the body after "A" and begin a new
        // key.
        QTest::newRow("mailto link keeps subject and body")
            << "url"
            << "mailto:help@brightpath.example?subject=Hi%20there&body=A%26B"
            << ""
            << "mailto:help@brightpath.example?subject=Hi%20there&body=A%26B";
        // The key is dropped with its value, and the subject that followed it moves up to stand
        // right after the question mark.
        QTest::newRow("mailto link loses attach")
            << "url"
            << "mailto:help@brightpath.example?attach=/home/learner/.ssh/id_rsa&subject=Hi"
            << ""
            << "mailto:help@brightpath.example?subject=Hi";
        // Of the six keys only body survives. Keys are matched without regard to case, so BCC goes
        // just as cc does.
        QTest::newRow("mailto link loses recipients and headers")
            << "url"
            << "mailto:help@brightpath.example?cc=a@evil.example&BCC=b@evil.example&to=c@evil.example&In-Reply-To=x&"
               "body=B"
            << ""
            << "mailto:help@brightpath.example?body=B";
        // Keys are matched after percent-decoding: %61 is "a", so %61ttach counts as attach. The
        // scheme comes out in small letters, while the kept key SUBJECT retains its capitals.
        QTest::newRow("mailto link, key in capitals and encoded")
            << "url"
            << "MAILTO:help@brightpath.example?SUBJECT=S&%61ttach=/etc/passwd"
            << ""
            << "mailto:help@brightpath.example?SUBJECT=S";
        // When no key is left the question mark goes too.
        QTest::newRow("mailto link with only attach has no query")
            << "url"
            << "mailto:help@brightpath.example?attach=/etc/passwd"
            << ""
            << "mailto:help@brightpath.example";
        // The query carried by the address is cut off first, so the link ends with only the
        // launcher's own empty subject and body.
        QTest::newRow("email address carrying a query loses it") << "email"
                                                                 << "help@brightpath.example?attach=/etc/passwd"
                                                                 << ""
                                                                 << "mailto:help@brightpath.example?subject=&body=";
        // Unlike a messenger number, a telephone number keeps its blanks, encoded as %20, and its
        // leading 0.
        QTest::newRow("tel with blanks") << "phone"
                                         << "0803 123 4567"
                                         << ""
                                         << "tel:0803%20123%204567";
        QTest::newRow("https") << "url"
                               << "https://www.rostera.example/"
                               << ""
                               << "https://www.rostera.example/";
        QTest::newRow("http with path and query") << "url"
                                                  << "http://example.com/a?b=c"
                                                  << ""
                                                  << "http://example.com/a?b=c";
        QTest::newRow("javascript") << "url"
                                    << "javascript:alert(1)"
                                    << ""
                                    << "";
        QTest::newRow("file") << "url"
                              << "file:///etc/passwd"
                              << ""
                              << "";
        QTest::newRow("unknown scheme") << "url"
                                        << "brightpath-internal://open"
                                        << ""
                                        << "";
        // The scheme alone is not enough: this one is accepted elsewhere in the table, but here no
        // host follows it.
        QTest::newRow("https without host") << "url"
                                            << "https://"
                                            << ""
                                            << "";
        QTest::newRow("not a link") << "url"
                                    << "just some words"
                                    << ""
                                    << "";
        // A blank cannot stand in a host name, so QUrl holds this address to be invalid.
        QTest::newRow("malformed host") << "url"
                                        << "http://exa mple.com/"
                                        << ""
                                        << "";
        QTest::newRow("empty") << "url"
                               << ""
                               << ""
                               << "";
    }
    void opensOnlySafeLinks()
    {
        QFETCH(QString, operation);
        QFETCH(QString, argument);
        QFETCH(QString, message);
        QFETCH(QString, expected);

        // Built before the launch, so that it is in place when the launcher hands over the link,
        // and new for each row, so that its record starts empty.
        RecordingLinkOpener opener;
        UrlLauncherAll &launcher = UrlLauncherAll::instance();
        // Only the messenger takes the message column. An operation that is none of the three
        // named here goes to launchUrl().
        if (operation == QLatin1String("whatsapp"))
            launcher.launchWhatsapp(argument, message);
        else if (operation == QLatin1String("email"))
            launcher.launchEmailMessage(argument);
        else if (operation == QLatin1String("phone"))
            launcher.makePhoneCall(argument);
        else
            launcher.launchUrl(argument);

        // The whole list is compared, so a second link opened by the same call would fail the row
        // as well.
        QCOMPARE(opener.sent(), expected.isEmpty() ? QStringList() : QStringList { expected });
    }

    // A link that no program takes is dropped without a failure.
    void refusedLinkIsDroppedQuietly()
    {
        RecordingLinkOpener opener;
        opener.accepts = false;
        UrlLauncherAll::instance().launchUrl(QStringLiteral("https://www.rostera.example/"));
        // The refused link was still offered once, and the launcher did not try it again.
        QCOMPARE(opener.opened.size(), 1);
    }

    // The browser and the mail program get the environment the program was started with: not the
    // program's own settings (the script engines' mode, the data root's XDG folders).
    void theDesktopOpenerGetsTheStartEnvironment()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString record = dir.filePath(QStringLiteral("opened.txt"));
        QFile opener(dir.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        // The script writes to a ".part" file and then renames it, so the record appears under its
        // final name only when it is complete. Writing straight to that name could let the wait
        // below end on a half-written file. The first line holds the link, the rest the
        // environment.
        opener.write("#!/bin/sh\n{ echo \"link $1\"; env; } > '" + record.toUtf8() + ".part'\nmv '" + record.toUtf8()
                     + ".part' '" + record.toUtf8() + "'\n");
        // Closing writes the text out, and Linux refuses to run a file that is still open for
        // writing.
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        const QByteArray path = qgetenv("PATH");
        // qgetenv() gives an empty array both for an unset variable and for an empty one, so
        // whether it was set is kept apart.
        const bool hadInterpreter = qEnvironmentVariableIsSet("QV4_FORCE_INTERPRETER");
        const QByteArray interpreter = qgetenv("QV4_FORCE_INTERPRETER");
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        const bool hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        // A failed check returns from the test at once; the guard restores the variables on that
        // way out too, so later tests do not inherit them.
        const auto restore = qScopeGuard([&] {
            qputenv("PATH", path);
            hadInterpreter ? qputenv("QV4_FORCE_INTERPRETER", interpreter) : qunsetenv("QV4_FORCE_INTERPRETER");
            hadDataHome ? qputenv("XDG_DATA_HOME", dataHome) : qunsetenv("XDG_DATA_HOME");
        });
        // The script's folder comes first, so that it is found before an installed xdg-open.
        qputenv("PATH", QFile::encodeName(dir.path()) + ':' + path);
        // These two values are markers: the checks below look for them to tell the program's own
        // settings from values present at the start.
        qputenv("QV4_FORCE_INTERPRETER", "program's own");
        qputenv("XDG_DATA_HOME", "/data-root/appdata");

        QVERIFY(LinkOpener::instance().open(QUrl(QStringLiteral("https://brightpath.example/a b"))));
        // The script runs in a process of its own, so its record may come some time after open()
        // has returned.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        QFile opened(record);
        QVERIFY(opened.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = opened.readAll().split('\n');
        // value(0) gives an empty array for a missing line, and the blank in the link must arrive
        // as %20.
        QCOMPARE(lines.value(0), QByteArray("link https://brightpath.example/a%20b"));
        // Only the marker values are refused, not the variables themselves, since the start
        // environment may hold them too.
        for (const QByteArray &line : lines) {
            QVERIFY2(!line.startsWith("QV4_FORCE_INTERPRETER=program"), line.constData());
            QVERIFY2(!line.startsWith("XDG_DATA_HOME=/data-root"), line.constData());
        }
        // The child must see PATH as it was before the script's folder was put in front, although
        // the script was found through the changed one.
        QVERIFY(lines.contains("PATH=" + path));
    }
};

BP_TEST_GUILESS_MAIN(TestUrlLauncher)
#include "test_url_launcher.moc"
