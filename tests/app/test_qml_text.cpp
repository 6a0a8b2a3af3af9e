#include "qml_text_check.h"
#include "test_registry.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

QStringList qmlFilesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, { QStringLiteral("*.qml") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

QStringList findingLines(const QList<QmlTextFinding> &findings)
{
    QStringList lines;
    for (const QmlTextFinding &finding : findings)
        lines.append(QStringLiteral("%1:%2").arg(QFileInfo(finding.file).fileName()).arg(finding.line));
    return lines;
}

}

// Every text of the views that is not a literal of the source is drawn as plain text, so that
// markup from a server or a content package is shown as written and fetches nothing.
class TestQmlText : public QObject
{
    Q_OBJECT

private slots:
    // The check reports exactly the lines of its fixture that end with "// reported": each way a
    // text reaches a view as markup, next to the forms that keep it plain.
    void reportsEachTextDrawnAsMarkup()
    {
        const QString folder = qEnvironmentVariable("BP_SOURCE_DIR") + QStringLiteral("/tests/app/qml_text_fixture");
        const QStringList files = qmlFilesUnder(folder);
        QVERIFY(!files.isEmpty());
        QStringList expected;
        for (const QString &file : files) {
            QFile source(file);
            QVERIFY(source.open(QIODevice::ReadOnly));
            const QList<QByteArray> lines = source.readAll().split('\n');
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (lines.at(i).trimmed().endsWith("// reported"))
                    expected.append(QStringLiteral("%1:%2").arg(QFileInfo(file).fileName()).arg(i + 1));
            }
        }
        const QmlTextCheck check = checkQmlTexts(files);
        QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
        QStringList found = findingLines(check.findings);
        found.sort();
        expected.sort();
        QCOMPARE(found, expected);
    }

    void everyViewDrawsOutsideTextPlain()
    {
        const QDir source(qEnvironmentVariable("BP_SOURCE_DIR"));
        QStringList files;
        for (const QString &file : qmlFilesUnder(source.filePath(QStringLiteral("app"))))
            files.append(source.relativeFilePath(file));
        QVERIFY(!files.isEmpty());
        QDir::setCurrent(source.path());
        const QmlTextCheck check = checkQmlTexts(files);
        QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
        for (const QmlTextFinding &finding : check.findings)
            qWarning().noquote() << finding.toString();
        QVERIFY2(check.findings.isEmpty(),
                 qPrintable(QStringLiteral("%1 texts may be drawn as markup (above)").arg(check.findings.size())));
    }
};

BP_TEST_GUILESS_MAIN(TestQmlText)
#include "test_qml_text.moc"
