/*
 * Turns a learner's stored fields into the texts, rows and form choices that the profile views
 * show. Optional fields pass through fallback, on which titleCase builds, so an absent one reads
 * the same in both. The form choices pair the stored spelling with a display label through one
 * helper. A User is also wrapped in a QVariant for page navigation and unwrapped again here.
 * Nothing is kept between calls apart from constants built on first use.
 */
#include "user_profile_text.h"

#include "countries.h"
#include "core/util/text_format.h"
#include "model/learner/user.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace {

// The first user-perceived character of a text (a letter with its combining marks, an emoji, a
// flag), upper-cased.
QString firstCharacterUpper(const QString &word)
{
    // toNextBoundary returns -1 when no further boundary exists, as for an empty word; the whole
    // word is taken then. Upper-casing follows the cut and may lengthen the text: "ß" becomes
    // "SS".
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = finder.toNextBoundary();
    return word.left(end > 0 ? end : word.size()).toUpper();
}

QVariantList itemsOf(const QStringList &values, bool capitalised)
{
    QVariantList items;
    items.reserve(values.size());
    for (const QString &value : values) {
        // Only the label is ever capitalised; value keeps the stored spelling, so a choice can be
        // compared with the stored field.
        items.append(QVariantMap { { QStringLiteral("value"), value },
                                   { QStringLiteral("label"), capitalised ? TextFormat::ucfirst(value) : value } });
    }
    return items;
}

}

QVariant userArgument(const User &user)
{
    return QVariant::fromValue(user);
}

std::optional<User> userFromArgument(const QVariant &argument)
{
    // The exact type is compared first, so the static_cast reads constData as the User it really
    // is. The result is a copy, independent of the argument.
    if (argument.metaType() == QMetaType::fromType<User>())
        return *static_cast<const User *>(argument.constData());
    if (argument.metaType() == QMetaType::fromType<std::shared_ptr<User>>()) {
        // A null pointer of the right type falls through to nullopt.
        if (const auto user = argument.value<std::shared_ptr<User>>())
            return *user;
    }
    return std::nullopt;
}

QString UserProfileText::initials(const QString &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList parts = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("U");
    if (parts.size() == 1)
        return firstCharacterUpper(parts.first());
    // Middle words are skipped: "ada mary lovelace" gives "AL".
    return firstCharacterUpper(parts.first()) + firstCharacterUpper(parts.last());
}

QString UserProfileText::fallback(const std::optional<QString> &text)
{
    const QString trimmed = text ? text->trimmed() : QString();
    return trimmed.isEmpty() ? QStringLiteral("Not provided") : trimmed;
}

QString UserProfileText::titleCase(const std::optional<QString> &text)
{
    const QString value = fallback(text).replace(QLatin1Char('-'), QLatin1Char(' '));
    // Returned before the split, which would turn it into "Not Provided".
    if (value == QLatin1String("Not provided"))
        return value;
    QStringList words;
    for (const QString &part : value.split(QLatin1Char(' '))) {
        // Two hyphens or spaces in a row leave empty parts; dropping them keeps single spaces, so
        // "a--b" becomes "A B".
        if (!part.trimmed().isEmpty())
            words << TextFormat::ucfirst(part);
    }
    return words.join(QLatin1Char(' '));
}

QString UserProfileText::subjectCount(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" subject") : QStringLiteral(" subjects"));
}

QList<UserProfileDto> UserProfileText::getUserDetails(const User &user, const SubjectChoices &subjects)
{
    // Email, type and gender go through the fallback; name, username, phone and country are shown
    // as stored.
    QList<UserProfileDto> rows {
        { QStringLiteral("person"), QStringLiteral("Full name"), user.name },
        { QStringLiteral("alternate_email"), QStringLiteral("Username"), user.username },
        { QStringLiteral("phone"), QStringLiteral("Phone number"), user.phone },
        { QStringLiteral("email"), QStringLiteral("Email address"), fallback(user.email) },
        { QStringLiteral("badge"), QStringLiteral("Account type"), titleCase(user.type) },
        { QStringLiteral("wc"), QStringLiteral("Gender"), titleCase(user.gender) },
    };
    if (!subjects.empty()) {
        QStringList names;
        for (const auto &[id, title] : subjects)
            names << title;
        rows.append({ QStringLiteral("menu_book"), QStringLiteral("Subjects"), names.join(QStringLiteral(", ")) });
    }
    rows.append({ QStringLiteral("public"), QStringLiteral("Country"), user.country });
    return rows;
}

const QStringList &UserProfileText::accountTypes()
{
    static const QStringList types { QStringLiteral("student"),         QStringLiteral("school"),
                                     QStringLiteral("cybercafe-owner"), QStringLiteral("parent"),
                                     QStringLiteral("tutorial-center"), QStringLiteral("reseller"),
                                     QStringLiteral("agent"),           QStringLiteral("partner"),
                                     QStringLiteral("others") };
    return types;
}

const QStringList &UserProfileText::genders()
{
    static const QStringList values { QStringLiteral("male"), QStringLiteral("female") };
    return values;
}

QVariantList UserProfileText::countryItems()
{
    return itemsOf(countries(), false);
}

QVariantList UserProfileText::genderItems()
{
    return itemsOf(genders(), true);
}

// The labels go through ucfirst, without the hyphen replacement that titleCase does.
QVariantList UserProfileText::accountTypeItems()
{
    return itemsOf(accountTypes(), true);
}
