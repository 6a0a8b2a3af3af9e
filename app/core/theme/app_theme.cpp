#include "app_theme.h"

#include "core/core_log.h"
#include "core/partners/partner_params.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTimer>
#include <QGuiApplication>
#include <QPalette>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

ThemeData ThemeData::build(const PartnerParams &edition, bool dark)
{
    return build(edition.primary50(), edition.primary500(), edition.secondary500(), edition.accent500(), dark);
}

ThemeData ThemeData::build(const QColor &primary50, const QColor &primary500, const QColor &secondary500,
                           const QColor &accent500, bool dark)
{
    ThemeData theme;
    theme.dark = dark;
    theme.scheme = ColorScheme::fromSeed(primary500, dark);
    theme.scheme.primary = primary500;
    theme.scheme.secondary = secondary500;
    theme.scheme.tertiary = accent500;
    // Text and icons on the brand fills, which are the same in both brightnesses.
    theme.scheme.onPrimary = readableOn(primary500);
    theme.scheme.onSecondary = readableOn(secondary500);
    theme.scheme.onTertiary = readableOn(accent500);
    const ColorScheme &s = theme.scheme;

    theme.semantic = dark ? AppSemanticColors::dark()
                          : AppSemanticColors::light().copyWith(blendOver(primary500, 0.07, QColor(0xF7, 0xF8, 0xFA)));
    theme.scaffoldBackground = theme.semantic.background;
    theme.fontFamily = themeFontFamily();

    theme.fieldEnabledBorder = s.outlineVariant;
    theme.fieldFocusedBorder = s.primary;
    theme.cardColor = s.surface;
    theme.cardBorder = s.outlineVariant;
    theme.chipSelected = s.primaryContainer;
    theme.chipBorder = s.outlineVariant;
    theme.dialogBackground = s.surface;
    theme.dialogTitleColor = s.onSurface;
    // The plain toolkit bar's background. The app bars the pages show paint their own: the
    // edition's dark brand shades (primary 900, or black in dark mode, on the desktop; primary 700
    // when narrow), under white text and icons, so the app-bar foreground is white in both modes.
    theme.appBarBackground = dark ? QColor(0x12, 0x12, 0x12) : QColor(Qt::white);
    theme.appBarForeground = QColor(Qt::white);
    // Over the light surfaces, the page background and the dialogs' brand tint; over the dark
    // surfaces and the dialogs' grey (#424242, the lightest dark container).
    theme.primaryText = dark
        ? readableTone(primary500, { s.surface, theme.semantic.surface, QColor(0x42, 0x42, 0x42) }, true)
        : readableTone(
            primary500,
            { s.surface, QColor(Qt::white), theme.semantic.background, theme.semantic.surfaceLow, primary50 }, false);
    return theme;
}

int AppMotion::accessible(int durationMs)
{
    return reducedMotion() ? 0 : durationMs;
}

DesktopAppearance &DesktopAppearance::processDefault()
{
    static DesktopAppearance platform;
    return platform;
}

bool DesktopAppearance::reducedMotion() const
{
#ifdef Q_OS_WIN
    BOOL animate = TRUE;
    if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animate, 0))
        return !animate;
#endif
    return false;
}

bool DesktopAppearance::prefersDark() const
{
    // qGuiApp is set (and wrong) under a plain QCoreApplication too.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    // Qt 6.4 has no colour-scheme query; the platform palette follows the desktop where the
    // platform plugin reads it (Windows dark mode, desktop themes). A light palette, or none, is light.
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightnessF() < 0.5 && palette.color(QPalette::WindowText).lightnessF() > 0.5;
}

bool AppMotion::reducedMotion()
{
    return DesktopAppearance::instance().reducedMotion();
}

bool systemPrefersDark()
{
    return DesktopAppearance::instance().prefersDark();
}

namespace {
// Watches the application object for the event Qt sends it when the palette changes.
class PaletteChangeFilter : public QObject
{
public:
    PaletteChangeFilter(QObject *receiver, std::function<void()> changed)
        : QObject(receiver)
        , _changed(std::move(changed))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
            _changed();
        return false;
    }

private:
    std::function<void()> _changed;
};
} // namespace

void onDesktopPaletteChange(QObject *receiver, std::function<void()> changed)
{
    auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!gui)
        return;
    gui->installEventFilter(new PaletteChangeFilter(receiver, std::move(changed)));
}

bool loadThemeFonts()
{
    // The font database needs a GUI application (not a plain QCoreApplication).
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    static const bool loaded = [] {
        bool any = false;
        for (const int weight : { 300, 400, 500, 600, 700 }) {
            const QString file = QStringLiteral(":/fonts/lexend-%1.woff").arg(weight);
            if (QFontDatabase::addApplicationFont(file) >= 0)
                any = true;
            else
                qCWarning(lcCore) << "theme font not loaded:" << file;
        }
        // The typeface is also the application's font, where every Qt Quick Controls item that
        // inherits no font from a parent takes its own: popups, dialogs and drawers in the window's
        // overlay too (a plain window passes no font to them). The style's plugin reads it as it
        // loads, so this runs before the first Controls view.
        if (any && QFontDatabase::hasFamily(QStringLiteral("Lexend"))) {
            QFont font = QGuiApplication::font();
            font.setFamilies({ QStringLiteral("Lexend") });
            QGuiApplication::setFont(font);
        }
        return any;
    }();
    return loaded;
}

QString themeFontFamily()
{
    static const QString family = [] {
        loadThemeFonts();
        if (QFontDatabase::hasFamily(QStringLiteral("Lexend")))
            return QStringLiteral("Lexend");
        return QStringLiteral("DejaVu Sans");
    }();
    return family;
}

QString iconFontFamily()
{
    static const QString family = [] {
        const QString name = QStringLiteral("Material Icons");
        if (QFontDatabase::hasFamily(name))
            return name;
        for (const char *path : { "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf",
                                  "fonts/MaterialIcons-Regular.ttf" }) {
            const QString file = QString::fromLatin1(path);
            if (!QFile::exists(file))
                continue;
            const int id = QFontDatabase::addApplicationFont(file);
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                return families.first();
        }
        return name;
    }();
    return family;
}

namespace {
// Opens the face of faces[index], then the next ones, each in a later turn of the event loop.
void openFaceAndLater(QList<QFont> faces, qsizetype index)
{
    if (index >= faces.size())
        return;
    QFontMetricsF(faces.at(index)).horizontalAdvance(QLatin1Char('a'));
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [faces = std::move(faces), index] { openFaceAndLater(faces, index + 1); });
}
} // namespace

void openThemeFontFaces()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QFont regular(themeFontFamily());
    QFont bold(regular);
    bold.setBold(true);
    // One face per turn: what waits for this thread meanwhile (the engine's loader thread asks it
    // to set up each plugin it loads) goes between them.
    openFaceAndLater({ regular, bold, QFont(iconFontFamily()) }, 0);
}

namespace {
// How long a change between light and dark blends the semantic colours.
constexpr int themeBlendMs = 250;
}

Theme::Theme(QObject *parent)
    : QObject(parent)
{
    refresh();
    // The system mode follows the desktop when its colours change.
    onDesktopPaletteChange(this, [this] {
        if (_mode == System)
            refresh();
    });
}

void Theme::setMode(Mode mode)
{
    if (_mode == mode)
        return;
    _mode = mode;
    refresh();
}

Theme::Mode Theme::modeFromName(const QString &name)
{
    if (name == QLatin1String("system"))
        return System;
    if (name == QLatin1String("dark"))
        return Dark;
    return Light;
}

void Theme::setTextScale(double scale)
{
    if (!(scale > 0) || scale == _textScale)
        return;
    _textScale = scale;
    emit textScaleChanged();
}

void Theme::setModeName(const QString &name)
{
    setMode(modeFromName(name));
}

void Theme::setEdition(const PartnerParams &edition)
{
    _edition = &edition;
    refresh();
}

void Theme::refresh()
{
    const PartnerParams &edition = _edition ? *_edition : PartnerParams::instance();
    const bool dark = _mode == Dark || (_mode == System && systemPrefersDark());
    const AppSemanticColors shown = semantic();
    const bool brightnessChanged = dark != _data.dark;
    _data = ThemeData::build(edition, dark);
    const QColor brand[7] = { edition.primary50(), edition.primary500(),   edition.primary700(), edition.primary900(),
                              edition.accent200(), edition.secondary500(), edition.accent500() };
    std::copy(std::begin(brand), std::end(brand), std::begin(_brand));
    const int duration = AppMotion::accessible(themeBlendMs);
    if (_animatesChanges && brightnessChanged && duration > 0) {
        // From the colours on screen now (a change during a blend continues from where it is).
        _blendFrom = shown;
        if (!_blendAnimation) {
            _blendAnimation = new QVariantAnimation(this);
            _blendAnimation->setStartValue(0.0);
            _blendAnimation->setEndValue(1.0);
            _blendAnimation->setEasingCurve(QEasingCurve::InOutQuad);
            connect(_blendAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
                _blend = value.toDouble();
                emit semanticChanged();
            });
        }
        _blendAnimation->stop();
        _blendAnimation->setDuration(duration);
        _blend = 0.0;
        _blendAnimation->start();
    } else {
        if (_blendAnimation)
            _blendAnimation->stop();
        _blend = 1.0;
    }
    emit changed();
    emit semanticChanged();
}

AppSemanticColors Theme::semantic() const
{
    if (_blend >= 1.0)
        return _data.semantic;
    return _blendFrom.lerp(&_data.semantic, _blend);
}
