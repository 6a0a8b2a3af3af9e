// The pictures that can come from a server, or from a file a server sent, are decoded at the size
// they are drawn, not at the size their files declare: a centre's logo on its card, a package's
// logo, and the centre's logo the edition shows as its own (the about page and the guidance, the
// profile tab, the side drawer and the splash).
#include "asset_folder_fixture.h"
#include "png_bytes.h"
#include "profile_fixture.h"
#include "qml_items.h"
#include "qml_view.h"
#include "core/custom/custom_param.h"
#include "core/partners/partner_params.h"
#include "model/learner/center.h"
#include "test_registry.h"

#include <QFile>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include <memory>

class TestPictureSizes : public QObject
{
    Q_OBJECT

    QTemporaryDir _folder;

private slots:
    void initTestCase()
    {
        QVERIFY(_folder.isValid());
        if (const QString build = qEnvironmentVariable("BP_BUILD_DIR"); !build.isEmpty())
            useAssetFolder(build + QStringLiteral("/data"));
        PartnerParams::_partner = QStringLiteral("brightpath");
    }

    // Each view of such a picture, given a logo of 1200 x 800 pixels (the centre's own, a file
    // as the logo download saves it): the picture is decoded with a side at most as long as that
    // of the box it is drawn in (in device pixels), as Qt reads a picture to fit a box with its
    // proportions kept; the picture's proportions still set the about logo's width. Also run on a
    // screen of twice the pixels (test_picture_sizes_at_twice_the_pixels).
    void decodedAtTheSizeDrawn_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("view");    // LOGO: the logo's file URL
        QTest::addColumn<QString>("picture"); // the objectName of the drawn picture
        QTest::addColumn<QSizeF>("drawn");
        QTest::newRow("centre card") << "BrightPath.Community"
                                     << "CenterCard { width: 400; index: 0; name: 'Centre'; logoUrl: 'LOGO';"
                                        " phone: ''; email: ''; address: ''; website: '' }"
                                     << "centerLogo" << QSizeF(70, 70);
        QTest::newRow("package logo") << "BrightPath.Content"
                                      << "PackageLogo { width: 300; height: 104; source: 'LOGO' }"
                                      << "packageLogoImage" << QSizeF(300, 104);
        QTest::newRow("about logo") << "BrightPath.Core"
                                    << "AppLogo { size: 88 }"
                                    << "appLogoPicture" << QSizeF(132, 88);
        QTest::newRow("profile tab") << "BrightPath.Core"
                                     << "UserProfileTab { width: 1000; height: 700 }"
                                     << "profileLogo" << QSizeF(36, 36);
        QTest::newRow("drawer and splash logo")
            << "BrightPath.Shell"
            << "CircleImage { width: 70; height: 70; source: CustomParam.logoSource }"
            << "circlePicture" << QSizeF(70, 70);
    }
    void decodedAtTheSizeDrawn()
    {
        QFETCH(QString, module);
        QFETCH(QString, view);
        QFETCH(QString, picture);
        QFETCH(QSizeF, drawn);
        const QString logo = _folder.filePath(QStringLiteral("custom_logo.jpg"));
        QFile file(logo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngBytes(QSize(1200, 800), Qt::blue));
        file.close();
        Center centre;
        centre.logo_file_path = logo;
        CustomParam branding(centre, PartnerParams::instance());
        CustomParam::setInstance(&branding);
        const auto restore = qScopeGuard([] { CustomParam::setInstance(nullptr); });
        ProfileFixture profiles;
        QFile source(_folder.filePath(QStringLiteral("View.qml")));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write(QStringLiteral("import QtQuick\nimport BrightPath.Core\nimport %1\nItem {\n%2\n}\n")
                         .arg(module, view.replace(QStringLiteral("LOGO"), QUrl::fromLocalFile(logo).toString()))
                         .toUtf8());
        source.close();

        QmlView shown;
        QVERIFY2(shown.load(QUrl::fromLocalFile(source.fileName()).toString()), qPrintable(shown.errors()));
        QQuickItem *image = itemNamed(shown.root(), picture);
        QVERIFY(image);
        QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
        QCOMPARE(QSizeF(image->width(), image->height()), drawn);
        // Qt gives an image's implicit size in the item's units: the picture's own pixels divided
        // by the window's pixel ratio.
        const qreal ratio = shown.window().effectiveDevicePixelRatio();
        const QSize decoded(qRound(image->implicitWidth() * ratio), qRound(image->implicitHeight() * ratio));
        QVERIFY2(decoded.width() <= qCeil(drawn.width() * ratio) || decoded.height() <= qCeil(drawn.height() * ratio),
                 qPrintable(QStringLiteral("decoded at %1 x %2").arg(decoded.width()).arg(decoded.height())));
    }
};

BP_TEST_MAIN(TestPictureSizes)
#include "test_picture_sizes.moc"
