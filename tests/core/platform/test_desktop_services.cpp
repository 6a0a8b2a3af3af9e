// Links leave the program through the desktop's opener (xdg-open): with a stand-in recording in its
// place, only web, mail and phone links arrive.
#include "core/links/url_launcher.h"
#include "test_registry.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

class TestDesktopServices : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    QByteArray _path;

    QString record() const { return _dir.filePath(QStringLiteral("opened.txt")); }
    QStringList arrivedLinks() const
    {
        QFile file(record());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    // The desktop's opener is a stand-in that writes down each link it is given.
    void initTestCase()
    {
        QVERIFY(_dir.isValid());
        QFile opener(_dir.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\necho \"$1\" >> '" + record().toUtf8() + "'\n");
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        _path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(_dir.path()) + ':' + _path);
    }
    void cleanupTestCase() { qputenv("PATH", _path); }
    void init() { QFile::remove(record()); }

    void launch_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://127.0.0.1/syllabus" << true;
        QTest::newRow("http") << "http://127.0.0.1/" << true;
        QTest::newRow("mailto") << "mailto:help@example.com?subject=&body=" << true;
        QTest::newRow("tel") << "tel:+2348012345678" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("own scheme") << "tutorella://exam/R" << false;
        QTest::newRow("https without host") << "https:///path" << false;
    }

    void launch()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        UrlLauncherAll::instance().launchUrl(link);
        // A link handed straight to the opener after it marks the end of what the launcher sent.
        const QString end = QStringLiteral("https://127.0.0.1/end");
        QVERIFY(LinkOpener::instance().open(QUrl(end)));
        const QString sent = QString::fromUtf8(QUrl(link).toEncoded());
        QTRY_VERIFY_WITH_TIMEOUT(arrivedLinks().contains(end) && (!opened || arrivedLinks().contains(sent)), 10000);
        QStringList arrived = arrivedLinks();
        arrived.removeAll(end);
        QCOMPARE(arrived, opened ? QStringList { sent } : QStringList {});
    }
};

BP_TEST_MAIN(TestDesktopServices)
#include "test_desktop_services.moc"
