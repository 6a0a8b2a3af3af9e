/*
 * Finds a subject's icon by one lookup of its whole name in a fixed table, with a general icon for
 * names the table lacks. Several subjects may share an icon, as English, French and geography do.
 */
#include "subject_icons.h"

#include <QHash>

// The table is built on the first call and only read afterwards; C++ initialises such a local
// static once, even when threads arrive together.
QString SubjectIcons::forSubject(const QString &subjectName)
{
    // Material icon names; the font has one style, so the outlined ones use the regular glyph.
    static const QHash<QString, QString> icons {
        { QStringLiteral("mathematics"), QStringLiteral("calculate") },
        { QStringLiteral("english"), QStringLiteral("language") },
        { QStringLiteral("french"), QStringLiteral("language") },
        { QStringLiteral("geography"), QStringLiteral("language") },
        { QStringLiteral("chemistry"), QStringLiteral("science") },
        { QStringLiteral("biology"), QStringLiteral("biotech") },
        { QStringLiteral("physics"), QStringLiteral("construction") },
        { QStringLiteral("economics"), QStringLiteral("stacked_bar_chart") },
        { QStringLiteral("literature"), QStringLiteral("menu") },
        { QStringLiteral("government"), QStringLiteral("account_balance") },
        { QStringLiteral("commerce"), QStringLiteral("shopping_cart") },
        { QStringLiteral("crk"), QStringLiteral("church") },
        { QStringLiteral("crs"), QStringLiteral("church") },
        { QStringLiteral("irk"), QStringLiteral("mosque") },
        { QStringLiteral("irs"), QStringLiteral("mosque") },
        { QStringLiteral("fine arts"), QStringLiteral("art_track") },
        { QStringLiteral("fine art"), QStringLiteral("art_track") },
        { QStringLiteral("account"), QStringLiteral("euro") },
        { QStringLiteral("igbo"), QStringLiteral("local_library") },
        { QStringLiteral("arabic"), QStringLiteral("emoji_symbols") },
        { QStringLiteral("hausa"), QStringLiteral("assignment") },
        { QStringLiteral("yoruba"), QStringLiteral("newspaper") },
        { QStringLiteral("agric sc"), QStringLiteral("agriculture") },
        { QStringLiteral("computer studies"), QStringLiteral("computer") },
        { QStringLiteral("phe"), QStringLiteral("sports_kabaddi") },
        { QStringLiteral("home economics"), QStringLiteral("food_bank") },
        { QStringLiteral("history"), QStringLiteral("history") },
        { QStringLiteral("the life changer"), QStringLiteral("book") },
        { QStringLiteral("lekki headmaster"), QStringLiteral("library_books") },
        { QStringLiteral("music"), QStringLiteral("music_note") },
    };
    // Only the name is lower-cased here, so a new key must be written in lower case or it would
    // not be found. "CRK" becomes "crk" and gives "church". Blanks and spelling count: " Physics"
    // with a leading blank gets the fallback, and "fine art" and "fine arts" each need their own
    // entry.
    return icons.value(subjectName.toLower(), QStringLiteral("menu_book"));
}
