// Sharing on the desktop: text to the clipboard with its message, a file shown in its folder.
#include "core/platform/share_service.h"
#include "core/util/message_service.h"
#include "recording_link_opener.h"
#include "test_registry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestShareService : public QObject
{
    Q_OBJECT

private slots:
    void textGoesToTheClipboardAndSaysSo()
    {
        // The spy has to exist before shareText(), which emits the message during the call; that
        // is why the count is checked without waiting.
        QSignalSpy messages(&MessageService::instance(), &MessageService::messageRequested);
        ShareService::instance().shareText(QStringLiteral("I scored 72% in Brightpath"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("I scored 72% in Brightpath"));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first().toMap().value("message").toString(),
                 QStringLiteral("Copied to the clipboard"));
    }

    void fileIsShownInItsFolder()
    {
        // Passed to nobody: constructing it is enough to have opened links recorded, so it must
        // come before shareFile().
        RecordingLinkOpener opener;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("progress_report_20261214_101500.pdf"));
        // An empty file will do, but it has to exist, since sharing a missing one is refused
        // below.
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.close();
        QVERIFY(ShareService::instance().shareFile(file, QStringLiteral("Brightpath progress report")));
        // The link names the folder, not the PDF inside it.
        QCOMPARE(opener.opened, QList<QUrl> { QUrl::fromLocalFile(dir.path()) });
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Brightpath progress report"));

        // A missing file gives false and opens nothing, so the count stays at 1 from the first
        // share.
        QVERIFY(!ShareService::instance().shareFile(dir.filePath(QStringLiteral("missing.pdf"))));
        QCOMPARE(opener.opened.size(), 1);
    }
};

BP_TEST_MAIN(TestShareService)
#include "test_share_service.moc"
