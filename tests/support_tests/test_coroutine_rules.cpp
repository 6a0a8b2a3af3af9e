// g++ 12 mishandles "co_return co_await <expression>" on a temporary; every coroutine names the
// awaited value first and then returns it. This keeps the form out of the sources.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

class TestCoroutineRules : public QObject
{
    Q_OBJECT

private slots:
    void noReturnOfAnAwaitedTemporary_data()
    {
        QTest::addColumn<QString>("folder");
        for (const char *folder : { "app", "host", "tools", "tests" })
            QTest::newRow(folder) << QString::fromLatin1(folder);
    }

    void noReturnOfAnAwaitedTemporary()
    {
        QFETCH(QString, folder);
        const QString root = qEnvironmentVariable("BP_SOURCE_DIR");
        QVERIFY2(!root.isEmpty(), "BP_SOURCE_DIR names the source folder");
        // Outside comments; also split over two lines.
        static const QRegularExpression form(QStringLiteral("^[^/\\n]*\\bco_return\\s+co_await\\b"),
                                             QRegularExpression::MultilineOption);
        QStringList offenders;
        int files = 0;
        QDirIterator it(root + QLatin1Char('/') + folder, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            ++files;
            const QString text = QString::fromUtf8(file.readAll());
            auto matches = form.globalMatch(text);
            while (matches.hasNext()) {
                const auto match = matches.next();
                const int line = int(text.left(match.capturedStart()).count(QLatin1Char('\n'))) + 1;
                offenders << QStringLiteral("%1:%2").arg(path.mid(root.size() + 1)).arg(line);
            }
        }
        QVERIFY(files > 0 || folder == QLatin1String("host"));
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(QLatin1Char(' '))));
    }
};

QTEST_GUILESS_MAIN(TestCoroutineRules)
#include "test_coroutine_rules.moc"
