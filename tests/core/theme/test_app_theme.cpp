#include "core/partners/partner_params.h"
#include "core/theme/app_theme.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

QColor rgb(quint32 value) { return QColor::fromRgb(QRgb(0xFF000000u | value)); }

bool sameSizes(const ThemeData &a, const ThemeData &b)
{
    return a.buttonMinWidth == b.buttonMinWidth && a.buttonMinHeight == b.buttonMinHeight
        && a.buttonRadius == b.buttonRadius && a.fieldRadius == b.fieldRadius
        && a.fieldFocusedBorderWidth == b.fieldFocusedBorderWidth && a.cardElevation == b.cardElevation
        && a.cardMarginVertical == b.cardMarginVertical && a.cardMarginHorizontal == b.cardMarginHorizontal
        && a.cardRadius == b.cardRadius && a.chipRadius == b.chipRadius && a.dialogRadius == b.dialogRadius
        && a.dialogTitleSize == b.dialogTitleSize && a.dialogTitleWeight == b.dialogTitleWeight
        && a.fontFamily == b.fontFamily;
}

}

class TestAppTheme : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        AppMotion::setReducedMotionSource({});
        setSystemDarkSource({});
    }

    void schemeTakesTheBrandColoursOverTheSeed()
    {
        const auto edition = PartnerParams::make(QStringLiteral("brightpath"));
        for (bool dark : { false, true }) {
            const ThemeData theme = ThemeData::build(*edition, dark);
            QCOMPARE(theme.scheme.primary, rgb(0x0596E6));
            QCOMPARE(theme.scheme.secondary, rgb(0xC12426));
            QCOMPARE(theme.scheme.tertiary, rgb(0xFF9B28));
            QCOMPARE(theme.dark, dark);
        }
    }

    void twoEditionsDifferOnlyInTheirSchemeColours()
    {
        const auto lumora = PartnerParams::make(QStringLiteral("brightpath"));
        const auto velora = PartnerParams::make(QStringLiteral("velora"));
        for (bool dark : { false, true }) {
            const ThemeData a = ThemeData::build(*lumora, dark);
            const ThemeData b = ThemeData::build(*velora, dark);
            QVERIFY(a.scheme != b.scheme);
            QVERIFY(a.scheme.primaryContainer != b.scheme.primaryContainer);
            QVERIFY(a.scheme.surface != b.scheme.surface); // neutrals carry the seed's hue
            QVERIFY(sameSizes(a, b));
            QCOMPARE(a.appBarBackground, b.appBarBackground);
            QCOMPARE(a.appBarForeground, b.appBarForeground);
            QCOMPARE(a.scaffoldBackground, b.scaffoldBackground);
            AppSemanticColors sa = a.semantic, sb = b.semantic;
            if (!dark)
                QVERIFY(sa.surfaceLow != sb.surfaceLow);
            sb.surfaceLow = sa.surfaceLow;
            QCOMPARE(sa, sb);
        }
        // Editions with the same primary (Zentri copies the default edition) build the same theme.
        const auto tutorella = PartnerParams::make(QStringLiteral("tutorella"));
        const auto zentri = PartnerParams::make(QStringLiteral("zentri"));
        QCOMPARE(ThemeData::build(*tutorella, false).scheme, ThemeData::build(*zentri, false).scheme);
    }

    void lightAndDarkDifferAsSpecified()
    {
        const auto edition = PartnerParams::make(QStringLiteral("brightpath"));
        const ThemeData light = ThemeData::build(*edition, false);
        const ThemeData dark = ThemeData::build(*edition, true);

        QCOMPARE(dark.semantic, AppSemanticColors::dark());
        QCOMPARE(light.semantic.copyWith(AppSemanticColors::light().surfaceLow), AppSemanticColors::light());
        // 7 % of #0596E6 over #F7F8FA: the faint brand tint of the page background.
        QCOMPARE(light.semantic.surfaceLow, QColor(0xE6, 0xF1, 0xF9));
        QCOMPARE(light.scaffoldBackground, rgb(0xF7F8FA));
        QCOMPARE(dark.scaffoldBackground, rgb(0x101214));
        QCOMPARE(light.appBarBackground, rgb(0xFFFFFF));
        QCOMPARE(dark.appBarBackground, rgb(0x121212));
        QCOMPARE(light.appBarForeground, rgb(0x424242));
        QCOMPARE(dark.appBarForeground, rgb(0xDCDCDC));
        QVERIFY(toneOf(light.scheme.surface) > 90);
        QVERIFY(toneOf(dark.scheme.surface) < 10);
        QVERIFY(toneOf(light.scheme.onSurface) < 20);
        QVERIFY(toneOf(dark.scheme.onSurface) > 80);
        QVERIFY(toneOf(light.scheme.primaryContainer) > toneOf(dark.scheme.primaryContainer));
        QCOMPARE(light.cardColor, light.scheme.surface);
        QCOMPARE(light.fieldEnabledBorder, light.scheme.outlineVariant);
        QCOMPARE(dark.fieldFocusedBorder, rgb(0x0596E6));
        QCOMPARE(dark.chipSelected, dark.scheme.primaryContainer);
    }

    void tonesHitTheirLightness_data()
    {
        QTest::addColumn<QColor>("seed");
        QTest::newRow("teal") << rgb(0x009687);
        QTest::newRow("purple") << rgb(0x8615CA);
        QTest::newRow("grey") << rgb(0x808080);
    }

    void tonesHitTheirLightness()
    {
        QFETCH(QColor, seed);
        for (double tone : { 0.0, 10.0, 40.0, 80.0, 98.0, 100.0 })
            QVERIFY2(qAbs(toneOf(toneOf(seed, tone, 48)) - tone) < 1.0, qPrintable(QString::number(tone)));
        QCOMPARE(toneOf(seed, 100, 48), QColor(Qt::white));
        QCOMPARE(toneOf(seed, 0, 48), QColor(Qt::black));
    }

    void lerpAndCopyWith()
    {
        const auto light = AppSemanticColors::light();
        const auto dark = AppSemanticColors::dark();
        QCOMPARE(light.lerp(&dark, 0), light);
        QCOMPARE(light.lerp(&dark, 1), dark);
        QCOMPARE(light.lerp(nullptr, 0.5), light);
        QCOMPARE(light.lerp(&dark, 0.5).background, QColor(0x84, 0x85, 0x87));
        const auto copy = light.copyWith(Qt::red);
        QCOMPARE(copy.surfaceLow, QColor(Qt::red));
        QCOMPARE(copy.copyWith(light.surfaceLow), light);
    }

    void reducedMotionGivesZeroDurations()
    {
        AppMotion::setReducedMotionSource([] { return true; });
        QCOMPARE(AppMotion::accessible(160), 0);
        QCOMPARE(AppMotion::accessible(200), 0);
        AppMotion::setReducedMotionSource([] { return false; });
        QCOMPARE(AppMotion::accessible(160), 160);
    }

    void storedThemeNamesPickTheMode_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("desktopDark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << "light" << true << false;
        QTest::newRow("dark") << "dark" << false << true;
        QTest::newRow("system on a dark desktop") << "system" << true << true;
        QTest::newRow("system on a light desktop") << "system" << false << false;
        QTest::newRow("unknown name") << "Dark" << true << false;
        QTest::newRow("empty") << "" << true << false;
    }

    void storedThemeNamesPickTheMode()
    {
        QFETCH(QString, stored);
        QFETCH(bool, desktopDark);
        QFETCH(bool, dark);
        setSystemDarkSource([desktopDark] { return desktopDark; });
        Theme *theme = Theme::instance();
        theme->setModeName(QStringLiteral("light"));
        theme->setModeName(stored);
        theme->refresh();
        QCOMPARE(theme->dark(), dark);
        QCOMPARE(theme->background(), dark ? rgb(0x101214) : rgb(0xF7F8FA));
        QCOMPARE(theme->lightDark(1, 2).toInt(), dark ? 2 : 1);
        theme->setModeName(QStringLiteral("light"));
    }

    void systemModeDefaultsToLightWhereTheDesktopSaysNothing()
    {
        // The offscreen platform has a light palette.
        QVERIFY(!systemPrefersDark());
    }
};

QTEST_MAIN(TestAppTheme)
#include "test_app_theme.moc"
