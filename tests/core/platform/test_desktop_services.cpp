// Links leave the program through Qt's desktop services: with URL handlers recording in place of
// the desktop's programs, only web, mail and phone links arrive.
#include "core/links/url_launcher.h"
#include "test_registry.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QTest>

class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

class TestDesktopServices : public QObject
{
    Q_OBJECT

    UrlRecorder _recorder;
    const QStringList _schemes { "http", "https", "mailto", "tel", "file", "javascript", "tutorella" };

private slots:
    void initTestCase()
    {
        for (const QString &scheme : _schemes)
            QDesktopServices::setUrlHandler(scheme, &_recorder, "open");
    }
    void cleanupTestCase()
    {
        for (const QString &scheme : _schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    void init() { _recorder.opened.clear(); }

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
        QCOMPARE(_recorder.opened.size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(_recorder.opened.first(), QUrl(link));
    }
};

BP_TEST_MAIN(TestDesktopServices)
#include "test_desktop_services.moc"
