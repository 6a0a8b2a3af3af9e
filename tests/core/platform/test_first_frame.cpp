// The program's first frame under a real X server (Xvfb, 1280 x 800): the window appears already
// drawn, showing the splash on the page background in the stored theme, light or dark. Set
// BP_SCREENSHOT_DIR to keep the pictures.
#include "screenshots.h"
#include "await_task.h"
#include "core/partners/partner_edition_info.h"
#include "core/partners/partner_params.h"
#include "core/platform/platform_folders.h"
#include "storage/packages/edition_folder.h"
#include "storage/prefs/pref_service.h"
#include "storage/storage_install.h"
#include "support/errors.h"
#include "test_registry.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

class TestFirstFrame : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    QProcess _xvfb;
    QString _display;

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("Xvfb is not installed (scripts/setup installs it)");
        _xvfb.start(QStringLiteral("Xvfb"),
                    { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        QVERIFY(_xvfb.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(_xvfb.canReadLine(), 10000);
        _display = QLatin1Char(':') + QString::fromLatin1(_xvfb.readLine().trimmed());
    }

    void cleanupTestCase()
    {
        _xvfb.terminate();
        _xvfb.waitForFinished(5000);
    }

    void splashInTheFirstFrame_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << "light" << false;
        QTest::newRow("dark") << "dark" << true;
    }

    void splashInTheFirstFrame()
    {
        QFETCH(QString, mode);
        QFETCH(bool, dark);
        // One data root: the stores of this process open it once.
        const QString root = _dir.filePath(QStringLiteral("data"));
        // The stored theme of a learner who chose it earlier.
        qputenv("BP_DATA_ROOT", root.toUtf8());
        PartnerParams::_partner = QStringLiteral("brightpath");
        PartnerEditionInfo::install();
        QVERIFY(PlatformFolders::applyDataRoot());
        installStorage();
        try {
            awaitTask(EditionFolder::initBoxStore());
            awaitTask(PrefService::instance().saveActiveTheme(dark ? ThemeMode::dark : ThemeMode::light));
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }

        const QString png = _dir.filePath(mode + QStringLiteral(".png"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BP_DATA_ROOT"), root);
        environment.insert(QStringLiteral("DISPLAY"), _display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        const QString runtime = _dir.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(
            QStringLiteral(BP_HOST_PROGRAM),
            { QStringLiteral("--screenshot"), png, QStringLiteral("--screenshot-delay"), QStringLiteral("0") });
        QVERIFY(program.waitForFinished(60000));
        QVERIFY2(program.exitCode() == 0, program.readAll().constData());

        const QImage image = QImage(png).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), QSize(1280, 720));
        // The splash's background fills the corners in the theme's lightness, never a blank white
        // window (the background is a gradient, so the corners differ).
        const QColor corner = image.pixelColor(2, 2);
        const QColor farCorner = image.pixelColor(1277, 717);
        QVERIFY2(corner != QColor(Qt::white), qPrintable(corner.name()));
        QCOMPARE(corner.lightness() < 80, dark);
        QCOMPARE(farCorner.lightness() < 80, dark);
        // The splash is drawn on it: the title's colour in the middle band.
        bool drawn = false;
        for (int x = 400; x < 880 && !drawn; ++x)
            drawn = image.pixelColor(x, 295) != corner;
        QVERIFY(drawn);

        screenshots::keep(png, QStringLiteral("first_frame_") + mode + QStringLiteral(".png"));
    }
};

BP_TEST_MAIN(TestFirstFrame)
#include "test_first_frame.moc"
