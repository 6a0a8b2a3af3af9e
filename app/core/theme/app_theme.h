#pragma once

#include "app_semantic_colors.h"
#include "color_scheme.h"
#include "support/qml_singleton.h"

#include "support/replaceable.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantAnimation>

#include <functional>

class PartnerParams;

// The theme of one brightness, built from the edition's brand colours.
struct ThemeData
{
    bool dark = false;
    ColorScheme scheme;
    AppSemanticColors semantic;
    QColor scaffoldBackground;
    QString fontFamily;

    // Buttons (filled and outlined: radius 10; text buttons: no radius of their own).
    int buttonMinWidth = 48, buttonMinHeight = 48, buttonRadius = 10;
    // Text fields: outlined, radius 10; enabled border in the outline variant, focused in primary at 2.
    int fieldRadius = 10, fieldFocusedBorderWidth = 2;
    QColor fieldEnabledBorder, fieldFocusedBorder;
    // Cards: surface, flat, 6 above and below, radius 12 with an outline-variant border.
    QColor cardColor, cardBorder;
    int cardElevation = 0, cardMarginVertical = 6, cardMarginHorizontal = 0, cardRadius = 12;
    // Chips: selected in the primary container, outline-variant border, radius 10.
    QColor chipSelected, chipBorder;
    int chipRadius = 10;
    // Dialogs: surface, radius 14, title 20 px bold (700) in on-surface.
    QColor dialogBackground, dialogTitleColor;
    int dialogRadius = 14, dialogTitleSize = 20, dialogTitleWeight = 700;
    // App bars.
    QColor appBarBackground, appBarForeground;
    // The primary brand colour as text and icons (text buttons, marks, chevrons) on the surfaces
    // and dialog containers of this brightness: a tone that reaches 4.5:1 against each.
    QColor primaryText;

    // The theme for a brightness from the edition's seed and brand colours.
    static ThemeData build(const PartnerParams &edition, bool dark);
    static ThemeData build(const QColor &primary50, const QColor &primary500, const QColor &secondary500,
                           const QColor &accent500, bool dark);
};

// What the desktop asks of the program's look: reduced motion and a dark colour scheme. The
// process default reads the platform; tests install their own.
class DesktopAppearance : public Replaceable<DesktopAppearance>
{
    friend Replaceable<DesktopAppearance>;
    // What instance() gives while nothing is installed: the platform's settings.
    static DesktopAppearance &processDefault();

public:
    virtual ~DesktopAppearance() = default;

    // Whether the platform asks for reduced motion, where it can be read; else false.
    virtual bool reducedMotion() const;
    // Whether the desktop prefers a dark colour scheme, where it can be read; else false (light).
    virtual bool prefersDark() const;
};

// The rule that lets animations respect the platform's reduced-motion setting.
class AppMotion
{
public:
    // Zero when the platform asks for reduced motion, else the given duration (milliseconds).
    static int accessible(int durationMs);
    static bool reducedMotion();
};

// Whether the desktop prefers a dark colour scheme (DesktopAppearance).
bool systemPrefersDark();

// Calls `changed` whenever the desktop's colours change (the application's palette changes),
// until `receiver` is destroyed. Does nothing without a GUI application.
void onDesktopPaletteChange(QObject *receiver, std::function<void()> changed);

// Registers the theme's typeface (Lexend, built into the program) with the font database, once;
// false when none of its files loaded.
bool loadThemeFonts();
// The font the theme uses: "Lexend" once registered, else DejaVu Sans.
QString themeFontFamily();
// The Material icons font family, loaded once from the system fonts.
QString iconFontFamily();
// Opens the faces of the theme's typeface and of the icons font for this thread (the icons font's
// file must be decompressed first), one per turn of its event loop from the call on, so that the
// first view's texts find them open.
void openThemeFontFaces();

// The theme in force, for QML: the edition's light or dark theme by the theme mode (system
// follows the desktop), with the brand colours, the semantic colours, the shapes and sizes, the
// fonts and the reduced-motion rule.
class Theme : public QObject, public QmlSingleton<Theme>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Mode { System, Light, Dark };
    Q_ENUM(Mode)

private:
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY changed)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamilyName CONSTANT)
    // Blends from the old set to the new one while a change of brightness animates.
    Q_PROPERTY(AppSemanticColors semantic READ semantic NOTIFY semanticChanged)
    // The size of one unit of text after the user's scaling (1.0: none); layouts that would crowd
    // enlarged text fall back to fewer columns.
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY textScaleChanged)

#define BP_THEME_COLOR(name, expr)                                                                                     \
    Q_PROPERTY(QColor name READ name NOTIFY changed)                                                                   \
public:                                                                                                                \
    QColor name() const                                                                                                \
    {                                                                                                                  \
        return expr;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
private:
    BP_THEME_COLOR(primary, _data.scheme.primary)
    BP_THEME_COLOR(onPrimary, _data.scheme.onPrimary)
    BP_THEME_COLOR(primaryContainer, _data.scheme.primaryContainer)
    BP_THEME_COLOR(onPrimaryContainer, _data.scheme.onPrimaryContainer)
    BP_THEME_COLOR(secondary, _data.scheme.secondary)
    BP_THEME_COLOR(onSecondary, _data.scheme.onSecondary)
    BP_THEME_COLOR(tertiary, _data.scheme.tertiary)
    BP_THEME_COLOR(onTertiary, _data.scheme.onTertiary)
    BP_THEME_COLOR(primaryText, _data.primaryText)
    BP_THEME_COLOR(error, _data.scheme.error)
    BP_THEME_COLOR(errorContainer, _data.scheme.errorContainer)
    BP_THEME_COLOR(onErrorContainer, _data.scheme.onErrorContainer)
    BP_THEME_COLOR(surface, _data.scheme.surface)
    BP_THEME_COLOR(onSurface, _data.scheme.onSurface)
    BP_THEME_COLOR(onSurfaceVariant, _data.scheme.onSurfaceVariant)
    BP_THEME_COLOR(surfaceContainerLow, _data.scheme.surfaceContainerLow)
    BP_THEME_COLOR(outline, _data.scheme.outline)
    BP_THEME_COLOR(outlineVariant, _data.scheme.outlineVariant)
    BP_THEME_COLOR(background, _data.scaffoldBackground)
    BP_THEME_COLOR(appBarBackground, _data.appBarBackground)
    BP_THEME_COLOR(appBarForeground, _data.appBarForeground)
    BP_THEME_COLOR(cardColor, _data.cardColor)
    BP_THEME_COLOR(cardBorder, _data.cardBorder)
    BP_THEME_COLOR(chipSelected, _data.chipSelected)
    BP_THEME_COLOR(dialogBackground, _data.dialogBackground)
    BP_THEME_COLOR(dialogTitleColor, _data.dialogTitleColor)
    BP_THEME_COLOR(fieldEnabledBorder, _data.fieldEnabledBorder)
    BP_THEME_COLOR(fieldFocusedBorder, _data.fieldFocusedBorder)
    // The edition's brand colours.
    BP_THEME_COLOR(primary50, _brand[0])
    BP_THEME_COLOR(primary500, _brand[1])
    BP_THEME_COLOR(primary700, _brand[2])
    BP_THEME_COLOR(primary900, _brand[3])
    BP_THEME_COLOR(accent200, _brand[4])
    BP_THEME_COLOR(secondary500, _brand[5])
    BP_THEME_COLOR(accent500, _brand[6])
#undef BP_THEME_COLOR

#define BP_THEME_INT(name, expr)                                                                                       \
    Q_PROPERTY(int name READ name CONSTANT)                                                                            \
public:                                                                                                                \
    int name() const                                                                                                   \
    {                                                                                                                  \
        return expr;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
private:
    BP_THEME_INT(buttonMinHeight, _data.buttonMinHeight)
    BP_THEME_INT(buttonRadius, _data.buttonRadius)
    BP_THEME_INT(fieldRadius, _data.fieldRadius)
    BP_THEME_INT(fieldFocusedBorderWidth, _data.fieldFocusedBorderWidth)
    BP_THEME_INT(cardRadius, _data.cardRadius)
    BP_THEME_INT(cardMarginVertical, _data.cardMarginVertical)
    BP_THEME_INT(chipRadius, _data.chipRadius)
    BP_THEME_INT(dialogRadius, _data.dialogRadius)
    BP_THEME_INT(dialogTitleSize, _data.dialogTitleSize)
    BP_THEME_INT(dialogTitleWeight, _data.dialogTitleWeight)
#undef BP_THEME_INT

public:
    Mode mode() const
    {
        return _mode;
    }
    void setMode(Mode mode);
    // The stored theme name ("system", "light", "dark"); any other text gives light.
    Q_INVOKABLE void setModeName(const QString &name);
    static Mode modeFromName(const QString &name);
    bool dark() const
    {
        return _data.dark;
    }
    bool reducedMotion() const
    {
        return AppMotion::reducedMotion();
    }
    QString fontFamily() const
    {
        return themeFontFamily();
    }
    QString iconFontFamilyName() const
    {
        return iconFontFamily();
    }
    AppSemanticColors semantic() const;
    // Whether a change between light and dark blends the semantic colours over a short animation
    // (the running program) or switches at once (the default).
    void setAnimatesChanges(bool animate)
    {
        _animatesChanges = animate;
    }
    // The blend's progress: 1 when no change is animating.
    double blend() const
    {
        return _blend;
    }
    double textScale() const
    {
        return _textScale;
    }
    void setTextScale(double scale);
    const ThemeData &data() const
    {
        return _data;
    }

    // The colour for text and icons on a fill: white, or a dark tone of the fill where white does
    // not reach 4.5:1.
    Q_INVOKABLE QColor readableOn(const QColor &fill) const
    {
        return ::readableOn(fill);
    }
    // Zero under reduced motion, else the duration.
    Q_INVOKABLE int accessible(int durationMs) const
    {
        return AppMotion::accessible(durationMs);
    }
    // Rebuilds from the edition and the mode (also after the desktop's colour scheme changed).
    Q_INVOKABLE void refresh();
    // Builds from another edition's colours (tests and tools).
    void setEdition(const PartnerParams &edition);

signals:
    void changed();
    void semanticChanged();
    void textScaleChanged();

private:
    friend QmlSingleton<Theme>;
    explicit Theme(QObject *parent = nullptr);
    const PartnerParams *_edition = nullptr;
    Mode _mode = Light;
    double _textScale = 1.0;
    ThemeData _data;
    QColor _brand[7];
    bool _animatesChanges = false;
    AppSemanticColors _blendFrom;
    double _blend = 1.0;
    QVariantAnimation *_blendAnimation = nullptr;
};
