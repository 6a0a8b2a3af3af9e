// The desktop entry that makes the program the handler of "tutorella:" links.
#include "core/platform/desktop_entry.h"
#include "test_registry.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stands in for running the commands: it only records them, each joined with spaces, so the
// boundaries between arguments are not visible in the result.
struct Ran
{
    QStringList commands;
    // The returned function captures this, so the Ran object must stay alive and in place for as
    // long as the runner may be called.
    DesktopEntry::Runner runner()
    {
        return [this](const QList<QStringList> &run) {
            for (const QStringList &command : run)
                commands.append(command.join(QLatin1Char(' ')));
        };
    }
};

// A file that cannot be opened reads as an empty string, so a missing entry shows up as a failed
// content check.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}

class TestDesktopEntry : public QObject
{
    Q_OBJECT

private slots:
    void execValue_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/opt/bp/brightpath_utme"
                               << "/opt/bp/brightpath_utme %u";
        // The quotes enclose only the program path; %u stays outside them because it is a field
        // code, to be replaced by the link.
        QTest::newRow("space") << "/home/ada/My Apps/brightpath_utme"
                               << "\"/home/ada/My Apps/brightpath_utme\" %u";
        // Escaping happens twice: quoting turns $ into \$, then the string rules of desktop files
        // double the backslash, giving \\$ in the file. The quote mark likewise becomes \\".
        QTest::newRow("dollar and quote") << "/x/$a\"b/p"
                                          << "\"/x/\\\\$a\\\\\"b/p\" %u";
        // A single % would begin a field code, so a literal one is doubled.
        QTest::newRow("percent") << "/x/100%/p"
                                 << "/x/100%%/p %u";
    }

    void execValue()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(DesktopEntry::execValue(program), exec);
    }

    // The three ensure calls share one data directory, so their order matters: the first writes
    // the entry, the second finds it matching, and the third finds it naming another program.
    void writesOnlyWhenMissingOrNamingAnotherProgram()
    {
        QTemporaryDir dir;
        QFile icon(dir.filePath(QStringLiteral("icon.png")));
        QVERIFY(icon.open(QIODevice::WriteOnly));
        icon.write("png");
        icon.close();
        DesktopEntry::Setup setup { QStringLiteral("/opt/bp/brightpath_utme"), QStringLiteral("Brightpath 2027"),
                                    icon.fileName(), dir.filePath(QStringLiteral("data")) };
        const QString entry = setup.dataHome + QStringLiteral("/applications/brightpath_utme.desktop");

        Ran first;
        QVERIFY(DesktopEntry::ensure(setup, first.runner()));
        QCOMPARE(first.commands,
                 (QStringList { "update-desktop-database " + setup.dataHome + "/applications",
                                "xdg-mime default brightpath_utme.desktop x-scheme-handler/tutorella" }));
        const QString text = readAll(entry);
        QVERIFY(text.startsWith(QLatin1String("[Desktop Entry]\n")));
        // The newlines on both sides make the check match a whole line, not part of a longer one.
        QVERIFY(text.contains(QLatin1String("\nName=Brightpath 2027\n")));
        QVERIFY(text.contains(QLatin1String("\nExec=/opt/bp/brightpath_utme %u\n")));
        QVERIFY(text.contains(QLatin1String("\nMimeType=x-scheme-handler/tutorella;\n")));
        QVERIFY(QFile::exists(setup.dataHome + QStringLiteral("/icons/hicolor/256x256/apps/brightpath_utme.png")));

        // A fresh recorder keeps the commands of the first call out of this check.
        Ran again;
        QVERIFY(!DesktopEntry::ensure(setup, again.runner()));
        QCOMPARE(again.commands, QStringList());

        // The new path contains a space, so this step also shows that the quoted form reaches the
        // file.
        setup.program = QStringLiteral("/srv/other place/brightpath_utme");
        Ran moved;
        QVERIFY(DesktopEntry::ensure(setup, moved.runner()));
        QCOMPARE(moved.commands.size(), 2);
        QVERIFY(readAll(entry).contains(QLatin1String("\nExec=\"/srv/other place/brightpath_utme\" %u\n")));

        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // The skip comes last, so the checks above have already run when the tool is absent.
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed (scripts/setup installs it)");
        QProcess validate;
        // Merging the channels lets the empty-output check below catch complaints on standard
        // error too.
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, { entry });
        QVERIFY(validate.waitForFinished(10000));
        QCOMPARE(validate.readAll().trimmed(), QByteArray());
        QCOMPARE(validate.exitCode(), 0);
    }
};

BP_TEST_GUILESS_MAIN(TestDesktopEntry)
#include "test_desktop_entry.moc"
