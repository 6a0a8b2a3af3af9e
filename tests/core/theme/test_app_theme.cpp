/*
 * Checks the colours and sizes built for each edition, and the process-wide theme that switches
 * between light and dark. The build tests pass an edition's parameters and a brightness to
 * ThemeData::build and look only at the values returned, so they share nothing. The later tests go
 * through Theme::instance(), whose mode and blending setting outlive a test; those that change
 * them put the mode back to light and blending off at the end. FakeDesktopAppearance stands in for
 * the desktop wherever the outcome depends on its brightness or reduced motion.
 */
#include "core/partners/partner_params.h"
#include "core/theme/app_theme.h"
#include "contrast_ratio.h"
#include "fake_desktop_appearance.h"
#include "test_registry.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// Callers write six hex digits and the mask fills in an opaque alpha byte: rgb(0x0596E6) gives red
// 0x05, green 0x96, blue 0xE6 and alpha 0xFF.
QColor rgb(quint32 value)
{
    return QColor::fromRgb(QRgb(0xFF000000u | value));
}

// Leaves the colours out, so two themes in different brand colours count as equal here. A size
// added to ThemeData has to be added to this comparison by hand, or a difference in it between
// editions goes unnoticed.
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
    // The expected colours are written as numbers and not read from the edition, so a change in
    // the edition's parameters shows up here as well as a change in how the scheme is built.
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
        const auto brightpath = PartnerParams::make(QStringLiteral("brightpath"));
        const auto velora = PartnerParams::make(QStringLiteral("velora"));
        for (bool dark : { false, true }) {
            const ThemeData a = ThemeData::build(*brightpath, dark);
            const ThemeData b = ThemeData::build(*velora, dark);
            QVERIFY(a.scheme != b.scheme);
            QVERIFY(a.scheme.primaryContainer != b.scheme.primaryContainer);
            QVERIFY(a.scheme.surface != b.scheme.surface); // neutrals carry the seed's hue
            QVERIFY(sameSizes(a, b));
            QCOMPARE(a.appBarBackground, b.appBarBackground);
            QCOMPARE(a.appBarForeground, b.appBarForeground);
            QCOMPARE(a.scaffoldBackground, b.scaffoldBackground);
            AppSemanticColors sa = a.semantic, sb = b.semantic;
            // Only the light set tints surfaceLow with the brand. The dark set is a fixed one,
            // which lightAndDarkDifferAsSpecified compares with AppSemanticColors::dark().
            if (!dark)
                QVERIFY(sa.surfaceLow != sb.surfaceLow);
            // Levelling the one colour that may differ lets a single comparison cover the rest of
            // the set.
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
        // copyWith replaces surfaceLow alone, so putting the untinted value back must give the
        // plain light set. That shows the tint to be the only thing the brand changes in it.
        QCOMPARE(light.semantic.copyWith(AppSemanticColors::light().surfaceLow), AppSemanticColors::light());
        // 7 % of #0596E6 over #F7F8FA: the faint brand tint of the page background.
        QCOMPARE(light.semantic.surfaceLow, QColor(0xE6, 0xF1, 0xF9));
        QCOMPARE(light.scaffoldBackground, rgb(0xF7F8FA));
        QCOMPARE(dark.scaffoldBackground, rgb(0x101214));
        QCOMPARE(light.appBarBackground, rgb(0xFFFFFF));
        QCOMPARE(dark.appBarBackground, rgb(0x121212));
        // Tones run from 0 for black to 100 for white. Bounds are used in place of exact colours,
        // so the scheme may be tuned as long as surfaces and the text on them stay at opposite
        // ends.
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

    // The app bars are drawn in the edition's colours: the desktop bar in primary 900 (black in dark
    // mode), the narrow bar in primary 700. Their titles are large bold text and their actions icons,
    // so the app-bar foreground needs a contrast of at least 3:1 on each, in every edition.
    void appBarForegroundStandsOutOnTheAppBars_data()
    {
        // One row per edition code, so a failure names its edition. An edition added later is
        // covered only once its code joins this list.
        QTest::addColumn<QString>("edition");
        for (const char *code :
             { "", "brightpath", "velora", "orvaneacademy", "zentri", "calyxo", "pemberly", "NORTHGATE" })
            QTest::newRow(*code ? code : "default") << QString::fromLatin1(code);
    }
    void appBarForegroundStandsOutOnTheAppBars()
    {
        QFETCH(QString, edition);
        const auto params = PartnerParams::make(edition);
        QVERIFY(params);
        for (const bool dark : { false, true }) {
            const QColor foreground = ThemeData::build(*params, dark).appBarForeground;
            // Both bar colours are worked out here from the edition's parameters, not read from
            // the theme, so they have to be kept in step with the bars. The narrow bar has the
            // same colour in both brightnesses and is measured against the foreground of each.
            const QColor desktop = dark ? QColor(Qt::black) : params->primary900();
            const QColor narrow = params->primary700();
            QVERIFY2(measuredContrast(foreground, desktop) >= 3.0,
                     qPrintable(QStringLiteral("%1 on %2 (dark: %3): %4")
                                    .arg(foreground.name(), desktop.name())
                                    .arg(dark)
                                    .arg(measuredContrast(foreground, desktop))));
            QVERIFY2(measuredContrast(foreground, narrow) >= 3.0,
                     qPrintable(QStringLiteral("%1 on %2 (dark: %3): %4")
                                    .arg(foreground.name(), narrow.name())
                                    .arg(dark)
                                    .arg(measuredContrast(foreground, narrow))));
        }
    }

    // Text on the filled brand buttons and the brand colour as text on the light and dark
    // containers read at 4.5:1 or more in every edition; the fills stay the brand's, and a colour
    // that already reads (white on a fill, the brand on the containers) is kept.
    void brandTextsReadOnTheirBackgrounds_data()
    {
        // These are the codes of appBarForegroundStandsOutOnTheAppBars_data listed a second time;
        // a new edition has to be added in both places.
        QTest::addColumn<QString>("edition");
        for (const char *code :
             { "", "brightpath", "velora", "orvaneacademy", "zentri", "calyxo", "pemberly", "NORTHGATE" })
            QTest::newRow(*code ? code : "default") << QString::fromLatin1(code);
    }
    void brandTextsReadOnTheirBackgrounds()
    {
        QFETCH(QString, edition);
        const auto params = PartnerParams::make(edition);
        for (const bool dark : { false, true }) {
            const ThemeData theme = ThemeData::build(*params, dark);
            // Each pair is an ink and the fill it lies on. The fills come from the edition and the
            // inks from the theme, so an ink cannot pass by having its fill altered to suit it.
            const QList<std::pair<QColor, QColor>> onFills { { theme.scheme.onPrimary, params->primary500() },
                                                             { theme.scheme.onSecondary, params->secondary500() },
                                                             { theme.scheme.onTertiary, params->accent500() } };
            for (const auto &[ink, fill] : onFills) {
                const QString what = QStringLiteral("%1 on %2 (dark: %3)").arg(ink.name(), fill.name()).arg(dark);
                QVERIFY2(measuredContrast(ink, fill) >= 4.5, qPrintable(what));
                // White is demanded only where it reaches 4.5:1 by itself. On a paler fill,
                // whatever ink passed the check above is accepted.
                if (measuredContrast(Qt::white, fill) >= 4.5)
                    QVERIFY2(ink == QColor(Qt::white), qPrintable(what));
            }
            QCOMPARE(theme.scheme.primary, params->primary500());
            QCOMPARE(theme.scheme.tertiary, params->accent500());
            // A single text colour serves all containers of a brightness, so the hardest one
            // decides: the darkest container in light mode and the lightest in dark mode.
            const QList<QColor> containers = dark
                ? QList<QColor> { rgb(0x424242), rgb(0x2B2B2B), rgb(0x191C1F), theme.scheme.surface }
                : QList<QColor> { Qt::white, params->primary50(), rgb(0xF7F8FA), theme.semantic.surfaceLow };
            bool brandReads = true;
            for (const QColor &container : containers) {
                QVERIFY2(measuredContrast(theme.primaryText, container) >= 4.5,
                         qPrintable(QStringLiteral("%1 on %2 (dark: %3)")
                                        .arg(theme.primaryText.name(), container.name())
                                        .arg(dark)));
                // Stays true only while the brand colour itself reaches 4.5:1 on the containers
                // seen so far. A single miss allows the theme to use another tone for its text.
                brandReads = brandReads && measuredContrast(params->primary500(), container) >= 4.5;
            }
            if (brandReads)
                QCOMPARE(theme.primaryText, params->primary500());
            // A tone of the brand, not grey: its hue stays near the brand's.
            const QColor brand = params->primary500().toHsv(), text = theme.primaryText.toHsv();
            // Hue says little about a nearly grey colour, so it is compared only above a
            // saturation of 40 on the scale of 0 to 255.
            if (text.hsvSaturation() > 40) {
                const int shift = qAbs(brand.hsvHue() - text.hsvHue());
                // Hue is a circle of 360 degrees, so the shorter way round counts: a brand at 355
                // and a text at 5 give a shift of 350, and 360 - 350 = 10 is within the 20
                // allowed.
                QVERIFY2(std::min(shift, 360 - shift) <= 20, qPrintable(theme.primaryText.name()));
            }
        }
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
        // Goes there and back: the inner call makes a colour of the wanted tone from the seed, and
        // the outer one measures the tone of that colour, which must come back within 1 of the one
        // asked for.
        for (double tone : { 0.0, 10.0, 40.0, 80.0, 98.0, 100.0 })
            QVERIFY2(qAbs(toneOf(toneOf(seed, tone, 48)) - tone) < 1.0, qPrintable(QString::number(tone)));
        // The two ends are held to exact white and black, where the loop above would let a near
        // miss pass.
        QCOMPARE(toneOf(seed, 100, 48), QColor(Qt::white));
        QCOMPARE(toneOf(seed, 0, 48), QColor(Qt::black));
    }

    void lerpAndCopyWith()
    {
        const auto light = AppSemanticColors::light();
        const auto dark = AppSemanticColors::dark();
        QCOMPARE(light.lerp(&dark, 0), light);
        QCOMPARE(light.lerp(&dark, 1), dark);
        // A null target is allowed and gives the set back unblended, here even at the halfway
        // point.
        QCOMPARE(light.lerp(nullptr, 0.5), light);
        // Halfway between #F7F8FA and #101214: red (247 + 16) / 2 = 131.5, rounded up to 132, or
        // 0x84; green (248 + 18) / 2 = 133, or 0x85; blue (250 + 20) / 2 = 135, or 0x87.
        QCOMPARE(light.lerp(&dark, 0.5).background, QColor(0x84, 0x85, 0x87));
        const auto copy = light.copyWith(Qt::red);
        QCOMPARE(copy.surfaceLow, QColor(Qt::red));
        QCOMPARE(copy.copyWith(light.surfaceLow), light);
    }

    void reducedMotionGivesZeroDurations()
    {
        FakeDesktopAppearance desktop(true);
        QCOMPARE(AppMotion::accessible(160), 0);
        QCOMPARE(AppMotion::accessible(200), 0);
        // The same 160 gives 0 before this line and 160 after it, so the setting has to be asked
        // for on each call and not remembered from the first.
        desktop.reducedMotionSetting = false;
        QCOMPARE(AppMotion::accessible(160), 160);
    }

    void storedThemeNamesPickTheMode_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("desktopDark");
        QTest::addColumn<bool>("dark");
        // The light and dark rows give the desktop the opposite brightness, so a theme that
        // followed the desktop in these modes would fail.
        QTest::newRow("light") << "light" << true << false;
        QTest::newRow("dark") << "dark" << false << true;
        QTest::newRow("system on a dark desktop") << "system" << true << true;
        QTest::newRow("system on a light desktop") << "system" << false << false;
        // Names are matched by case, and one that is not known falls back to light and not to the
        // system mode: the desktop is dark here, yet light is expected.
        QTest::newRow("unknown name") << "Dark" << true << false;
        QTest::newRow("empty") << "" << true << false;
    }

    void storedThemeNamesPickTheMode()
    {
        QFETCH(QString, stored);
        QFETCH(bool, desktopDark);
        QFETCH(bool, dark);
        // Has to be in place before the mode is set and the theme refreshed, because the system
        // rows depend on the brightness it reports.
        const FakeDesktopAppearance desktop(std::nullopt, desktopDark);
        Theme *theme = &Theme::instance();
        theme->setModeName(QStringLiteral("light"));
        theme->setModeName(stored);
        theme->refresh();
        QCOMPARE(theme->dark(), dark);
        QCOMPARE(theme->background(), dark ? rgb(0x101214) : rgb(0xF7F8FA));
        theme->setModeName(QStringLiteral("light"));
    }

    void aChangeOfBrightnessBlendsTheSemanticColours()
    {
        Theme *theme = &Theme::instance();
        // Light is set before the spy exists, so the signals counted below come from the change to
        // dark.
        theme->setMode(Theme::Light);
        theme->setAnimatesChanges(true);
        QSignalSpy blended(theme, &Theme::semanticChanged);
        theme->setMode(Theme::Dark);
        // The dark theme's other colours are in force at once; the semantic set starts from light.
        QVERIFY(theme->dark());
        QCOMPARE(theme->semantic().background, AppSemanticColors::light().background);
        // Runs the event loop until the blend is seen strictly between its ends. The fraction and
        // the colours are then read with no event handled in between, so both belong to the same
        // step.
        QTRY_VERIFY(theme->blend() > 0.0 && theme->blend() < 1.0);
        const double t = theme->blend();
        const AppSemanticColors middle = theme->semantic();
        QVERIFY(middle.background != AppSemanticColors::light().background);
        QVERIFY(middle.background != AppSemanticColors::dark().background);
        QTRY_COMPARE(theme->blend(), 1.0);
        QCOMPARE(theme->semantic(), AppSemanticColors::dark());
        // More than two signals mean that the colours moved in steps and did not jump from light
        // to dark.
        QVERIFY(blended.count() > 2);
        QVERIFY(t > 0.0);

        // Under reduced motion, and with blending off, the change is immediate.
        {
            // The block limits reduced motion to this one switch, so the immediate change to dark
            // after it is owed to setAnimatesChanges(false).
            const FakeDesktopAppearance desktop(true);
            theme->setMode(Theme::Light);
            QCOMPARE(theme->blend(), 1.0);
            QCOMPARE(theme->semantic().background, AppSemanticColors::light().background);
        }
        theme->setAnimatesChanges(false);
        theme->setMode(Theme::Dark);
        QCOMPARE(theme->semantic(), AppSemanticColors::dark());
        theme->setMode(Theme::Light);
    }

    void theThemeTextIsSetInLexend()
    {
        QVERIFY(loadThemeFonts());
        QVERIFY(QFontDatabase::hasFamily(QStringLiteral("Lexend")));
        QCOMPARE(Theme::instance().fontFamily(), QStringLiteral("Lexend"));
        // The family a text in the theme's font is actually drawn with.
        for (const int weight : { QFont::Light, QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold }) {
            QFont font(Theme::instance().fontFamily());
            font.setWeight(QFont::Weight(weight));
            // QFontInfo describes the font that was matched, not the one asked for, so a weight
            // that is not available would show up here as another family or weight.
            const QFontInfo drawn(font);
            QCOMPARE(drawn.family(), QStringLiteral("Lexend"));
            QCOMPARE(drawn.weight(), weight);
        }
    }

    // No fake desktop is alive here, so the answer comes from the platform itself, and the test
    // needs one with a light palette.
    void systemModeDefaultsToLightWhereTheDesktopSaysNothing()
    {
        // The offscreen platform has a light palette.
        QVERIFY(!systemPrefersDark());
    }
};

BP_TEST_MAIN(TestAppTheme)
#include "test_app_theme.moc"
